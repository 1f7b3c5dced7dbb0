/*
 * Builds the guide edit dialog out of what FEdicao answers about the guide, and carries texts
 * between its boxes and FEdicao. The constructor makes just the groups and boxes that apply and
 * leaves the pointers of the others null, then Preencher puts the guide's values in. On saving,
 * Valores gathers the boxes into one TValoresGuia and Gravar checks and writes it, so no widget
 * code touches the guide itself. The null pointers are the shared state to respect: code that
 * reads or fills an optional box tests its pointer, or that of a box made along with it.
 */
#include "app/ui/guide/GuiaTiss.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/DialogUtils.h"

namespace zelvano::ui {

namespace {

using guide::TCampoGuia;

// Besides being the limit of the ordinary text boxes, this is the threshold in Texto above which a
// box is made wider.
constexpr int kTamanhoTexto = 20;
constexpr int kTamanhoNome = 70;
constexpr int kLarguraCaixa = 260;

std::string TextOf(const QLineEdit* box) {
  return box->text().toStdString();
}

// A date box holds only its separators while empty.
std::string DateOf(const QLineEdit* box) {
  // The box is read a second time for the result because remove changes this copy. An empty box
  // gives "//", which is left empty and becomes no date; a part-filled "12//" leaves "12" and is
  // returned whole, so that the check sees it.
  QString text = box->text();
  if (text.remove(QLatin1Char('/')).trimmed().isEmpty()) return {};
  return box->text().toStdString();
}

}  // namespace

TFGuiaTiss::TFGuiaTiss(const std::string& VersaoTiss, const vexa::tiss::binding::IGuiaTissPtr& Guia,
                       QWidget* parent)
    : QDialog(parent), FEdicao(VersaoTiss, Guia) {
  setWindowTitle(QStringLiteral("Edição de Guia"));
  auto* layout = new QVBoxLayout(this);
  // Grupo points this at the rows of the group it has just made, so a box lands in the group
  // created last before it. Moving a Texto or Data call past a Grupo call moves its box to another
  // group.
  QFormLayout* form = nullptr;

  layout->addWidget(Grupo(QStringLiteral("Dados da Guia"), QStringLiteral("grpGuia"), form));
  edNumeroGuiaPrestador =
      Texto(form, QStringLiteral("Número da Guia:"), QStringLiteral("edNumeroGuiaPrestador"),
            kTamanhoTexto, TCampoGuia::NumeroGuiaPrestador);

  layout->addWidget(
      Grupo(QStringLiteral("Dados do Benefiário"), QStringLiteral("grpBeneficiario"), form));
  edBeneficiarioCarteira =
      Texto(form, QStringLiteral("Número da Carteira:"), QStringLiteral("edBeneficiarioCarteira"),
            kTamanhoTexto, TCampoGuia::BeneficiarioCarteira);
  // When the item is not shown the pointer stays null, and both Preencher and Valores skip the
  // name.
  if (FEdicao.NomeVisivel()) {
    edBeneficiarioNome = Texto(form, QStringLiteral("Nome:"), QStringLiteral("edBeneficiarioNome"),
                               kTamanhoNome, TCampoGuia::BeneficiarioNome);
  }

  if (FEdicao.AutorizacaoVisivel()) {
    layout->addWidget(
        Grupo(QStringLiteral("Dados da Autorização"), QStringLiteral("grpAutorizacao"), form));
    // The four authorisation boxes are made together or not at all; Valores relies on this and
    // tests the pointer of this one for all four.
    edAutorizacaoNumeroGuiaOperadora =
        Texto(form, QStringLiteral("Número Guia Operadora:"),
              QStringLiteral("edAutorizacaoNumeroGuiaOperadora"), kTamanhoTexto,
              TCampoGuia::AutorizacaoNumeroGuiaOperadora);
    edAutorizacaoData = Data(form, QStringLiteral("Data Autorização:"),
                             QStringLiteral("edAutorizacaoData"), TCampoGuia::AutorizacaoData);
    edAutorizacaoSenha = Texto(form, QStringLiteral("Senha:"), QStringLiteral("edAutorizacaoSenha"),
                               kTamanhoTexto, TCampoGuia::AutorizacaoSenha);
    edAutorizacaoValidadeSenha =
        Data(form, QStringLiteral("Validade Senha:"), QStringLiteral("edAutorizacaoValidadeSenha"),
             TCampoGuia::AutorizacaoValidadeSenha);
  }

  if (FEdicao.AtendimentoVisivel()) {
    layout->addWidget(
        Grupo(QStringLiteral("Dados do Atendimento"), QStringLiteral("grpAtendimento"), form));
    cbRegimeAtendimento = new QComboBox;
    cbRegimeAtendimento->setObjectName(QStringLiteral("cbRegimeAtendimento"));
    // The order of the items is the data: the position in the list, counted from 1, is the value
    // kept in TValoresGuia.
    for (const char* item : guide::ItensRegimeAtendimento()) {
      cbRegimeAtendimento->addItem(QString::fromUtf8(item));
    }
    cbRegimeAtendimento->setMinimumWidth(kLarguraCaixa);
    form->addRow(QStringLiteral("Regime de Atendimento:"), cbRegimeAtendimento);
    Habilitar(cbRegimeAtendimento, TCampoGuia::RegimeAtendimento);
  }

  auto* salvar = new QPushButton(QStringLiteral("Salvar"));
  salvar->setObjectName(QStringLiteral("btSalvar"));
  salvar->setDefault(true);
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
  cancelar->setObjectName(QStringLiteral("btCancelar"));
  connect(salvar, &QPushButton::clicked, this, &TFGuiaTiss::Salvar);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(salvar);
  buttons->addWidget(cancelar);
  layout->addLayout(buttons);
  // Holds the dialog at the size its layout asks for, which differs with the groups shown; the
  // user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Has to come after the last group is added, since it looks for the forms among the dialog's
  // descendants.
  AlinharRotulos();

  Preencher();
}

// Returns the group without a parent; adding it to the dialog's layout gives it one. The reference
// parameter form is replaced by the new group's own form, ready for its rows.
QGroupBox* TFGuiaTiss::Grupo(const QString& caption, const QString& name, QFormLayout*& form) {
  auto* group = new QGroupBox(caption);
  group->setObjectName(name);
  form = new QFormLayout(group);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return group;
}

QLineEdit* TFGuiaTiss::Texto(QFormLayout* form, const QString& caption, const QString& name,
                             int length, TCampoGuia campo) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  box->setMaxLength(length);
  // The name, with 70 characters, is over the threshold of 20 and gets 260 * 3 / 2 = 390 pixels; a
  // box of 20 gets 260.
  box->setMinimumWidth(length > kTamanhoTexto ? kLarguraCaixa * 3 / 2 : kLarguraCaixa);
  form->addRow(caption, box);
  Habilitar(box, campo);
  return box;
}

QLineEdit* TFGuiaTiss::Data(QFormLayout* form, const QString& caption, const QString& name,
                            TCampoGuia campo) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  // The mask takes digits alone and keeps the slashes in place, so the text has the shape
  // "dd/mm/yyyy" but may still be incomplete or no real day.
  box->setInputMask(QStringLiteral("99/99/9999"));
  box->setMaximumWidth(120);
  form->addRow(caption, box);
  Habilitar(box, campo);
  return box;
}

void TFGuiaTiss::AlinharRotulos() {
  // One label column for every group, so that the boxes of all groups line up.
  QList<QWidget*> labels;
  // Two passes are needed, as the widest label is known only once every form has been measured.
  // With labels of 90 and 130 pixels both end with a minimum of 130.
  int width = 0;
  for (const QFormLayout* form : findChildren<QFormLayout*>()) {
    for (int row = 0; row < form->rowCount(); ++row) {
      if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
        labels << item->widget();
        width = std::max(width, item->widget()->sizeHint().width());
      }
    }
  }
  for (QWidget* label : labels) label->setMinimumWidth(width);
}

// A field that the version lacks stays visible but greyed out, with the reason as its hint.
// Preencher still fills such a box and Valores still reads it.
void TFGuiaTiss::Habilitar(QWidget* box, TCampoGuia campo) {
  if (FEdicao.Editavel(campo)) return;
  box->setEnabled(false);
  box->setToolTip(QStringLiteral("Campo inexistente nesta guia na versão %1 do TISS.")
                      .arg(QString::fromStdString(FEdicao.VersaoTiss())));
}

void TFGuiaTiss::Preencher() {
  const guide::TValoresGuia valores = FEdicao.Valores();
  // The null test lets one list of calls serve every combination of groups shown.
  const auto fill = [](QLineEdit* box, const std::string& value) {
    if (box != nullptr) box->setText(QString::fromStdString(value));
  };
  fill(edNumeroGuiaPrestador, valores.NumeroGuiaPrestador);
  fill(edBeneficiarioCarteira, valores.BeneficiarioCarteira);
  fill(edBeneficiarioNome, valores.BeneficiarioNome);
  fill(edAutorizacaoNumeroGuiaOperadora, valores.AutorizacaoNumeroGuiaOperadora);
  fill(edAutorizacaoData, valores.AutorizacaoData);
  fill(edAutorizacaoSenha, valores.AutorizacaoSenha);
  fill(edAutorizacaoValidadeSenha, valores.AutorizacaoValidadeSenha);
  if (cbRegimeAtendimento != nullptr) {
    // The list counts from 0 and the value from 1: value 3 selects index 2. Value 0 gives -1,
    // which clears the selection; without it the first item, selected when the list was filled,
    // would look like a choice.
    cbRegimeAtendimento->setCurrentIndex(valores.RegimeAtendimento - 1);
  }
}

guide::TValoresGuia TFGuiaTiss::Valores() const {
  guide::TValoresGuia valores;
  valores.NumeroGuiaPrestador = TextOf(edNumeroGuiaPrestador);
  valores.BeneficiarioCarteira = TextOf(edBeneficiarioCarteira);
  if (edBeneficiarioNome != nullptr) valores.BeneficiarioNome = TextOf(edBeneficiarioNome);
  if (edAutorizacaoNumeroGuiaOperadora != nullptr) {
    valores.AutorizacaoNumeroGuiaOperadora = TextOf(edAutorizacaoNumeroGuiaOperadora);
    valores.AutorizacaoData = DateOf(edAutorizacaoData);
    valores.AutorizacaoSenha = TextOf(edAutorizacaoSenha);
    valores.AutorizacaoValidadeSenha = DateOf(edAutorizacaoValidadeSenha);
  }
  if (cbRegimeAtendimento != nullptr) {
    // The reverse of the step in Preencher: index 2 gives 3, and no selection, -1, gives 0.
    valores.RegimeAtendimento = cbRegimeAtendimento->currentIndex() + 1;
  }
  return valores;
}

void TFGuiaTiss::Salvar() {
  // Gravar returns a text only on a refusal, when it has written nothing, so the dialog can stay
  // open with what the user typed.
  if (const auto recusa = FEdicao.Gravar(Valores())) {
    TDialogUtils::ShowMessage(QString::fromStdString(*recusa), TMsgDlgType::Warning);
    return;
  }
  accept();
}

}  // namespace zelvano::ui
