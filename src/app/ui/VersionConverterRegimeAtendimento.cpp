/*
 * Asks how the regime is to be filled: by hand, the option ticked at first, or with one code
 * picked from a list. Picking from the list, or just giving it the focus, ticks the automatic
 * option through signals and an event filter. On OK, accept refuses the automatic option without a
 * pick, so after an accepted dialog RegimeAtendimento gives a code exactly when that option is
 * ticked.
 */
#include "app/ui/VersionConverterRegimeAtendimento.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <span>
#include <string>

#include "app/ui/DialogParts.h"
#include "app/ui/DialogUtils.h"
#include "tiss/document/DocumentConversion.h"

namespace zelvano::ui {

namespace {

// The list is the same in every version that has the field.
std::span<const vexa::tiss::document::TRegimeAtendimento> Regimes() {
  return vexa::tiss::document::RegimesAtendimento("4.01.00");
}

}  // namespace

TFVersionConverterRegimeAtendimento::TFVersionConverterRegimeAtendimento(QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Regime de Atendimento"));
  auto* explicacao = new QLabel(
      QStringLiteral("Na versão 4 do Padrão TISS, no Componente de Representação de Conceitos "
                     "em Saúde, foi criada a terminologia de Regime de Atendimento (tabela 76). "
                     "O seu preenchimento é obrigatório nas guias de consulta e SP/SADT.\n\n"
                     "Assim, para poder prosseguir com a conversão, é necessário definir como o "
                     "Zelvano TISS irá preenchê-lo."),
      this);
  explicacao->setWordWrap(true);

  auto* opcoes = new QGroupBox(QStringLiteral("Opções:"), this);
  auto* opcoesLayout = new QGridLayout(opcoes);
  FNaoPreencher = new QRadioButton(
      QStringLiteral("Não preencher o campo automaticamente. Informarei manualmente o Regime de "
                     "Atendimento em cada guia."),
      opcoes);
  FNaoPreencher->setObjectName(QStringLiteral("rbNaoPreencher"));
  FNaoPreencher->setChecked(true);
  // As wide as the first option on one line; the text above wraps to that width.
  explicacao->setFixedWidth(FNaoPreencher->sizeHint().width() + 24);
  FPreencherAutomaticamente =
      new QRadioButton(QStringLiteral("Preencher automaticamente com:"), opcoes);
  FPreencherAutomaticamente->setObjectName(QStringLiteral("rbPreencherAutomaticamente"));
  FRegimeAtendimento = new QComboBox(opcoes);
  FRegimeAtendimento->setObjectName(QStringLiteral("cbRegimeAtendimento"));
  for (const auto& regime : Regimes()) {
    FRegimeAtendimento->addItem(
        QString::fromUtf8(std::string(regime.Codigo) + " - " + std::string(regime.Nome)));
  }
  // The first item added to an empty combo box becomes current, so the choice is taken back here.
  // This must come before the connections below, or the change of index would tick the automatic
  // option.
  FRegimeAtendimento->setCurrentIndex(-1);
  opcoesLayout->addWidget(FNaoPreencher, 0, 0, 1, 2);
  opcoesLayout->addWidget(FPreencherAutomaticamente, 1, 0);
  opcoesLayout->addWidget(FRegimeAtendimento, 1, 1);
  opcoesLayout->setColumnStretch(1, 1);
  // Touching the list means the automatic filling.
  const auto choose = [this] { FPreencherAutomaticamente->setChecked(true); };
  // Both signals are needed: activated also comes when the user picks the item that is already
  // current, while currentIndexChanged covers changes made without opening the list.
  connect(FRegimeAtendimento, &QComboBox::activated, this, choose);
  connect(FRegimeAtendimento, &QComboBox::currentIndexChanged, this, choose);
  FRegimeAtendimento->installEventFilter(this);

  QDialogButtonBox* buttons = OkCancelarButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(explicacao);
  layout->addWidget(opcoes);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<std::string> TFVersionConverterRegimeAtendimento::RegimeAtendimento() const {
  const int index = FRegimeAtendimento->currentIndex();
  // The index is tested as well because the automatic option can be ticked with nothing picked,
  // where it is -1. List and combo box share one order, so index 2 is the third regime of both.
  if (!FPreencherAutomaticamente->isChecked() || index < 0) return std::nullopt;
  return std::string(Regimes()[static_cast<std::size_t>(index)].Codigo);
}

void TFVersionConverterRegimeAtendimento::accept() {
  if (FPreencherAutomaticamente->isChecked() && FRegimeAtendimento->currentIndex() < 0) {
    TDialogUtils::ShowMessage(QStringLiteral("Informe o valor do Regime de Atendimento"),
                              TMsgDlgType::Warning);
    FRegimeAtendimento->setFocus();
    return;
  }
  QDialog::accept();
}

bool TFVersionConverterRegimeAtendimento::eventFilter(QObject* watched, QEvent* event) {
  // Reaching the list with Tab or a click is enough to tick the option. The event still goes on to
  // the base class, so the combo box takes the focus as usual.
  if (watched == FRegimeAtendimento && event->type() == QEvent::FocusIn) {
    FPreencherAutomaticamente->setChecked(true);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zelvano::ui
