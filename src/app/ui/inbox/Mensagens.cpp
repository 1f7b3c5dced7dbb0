/*
 * Lists the stored notices in a grid and shows the selected one below it. The first show event
 * loads the list through FManager and shows its first notice; after that a change of row leads to
 * ExibirMensagem, which marks the notice as read and fills the panel. Row n of the grid is element
 * n of FMensagens, so the two must be filled together. FPodeMarcarMensagem is false until the list
 * is loaded and while rows are being rewritten, and row changes are ignored meanwhile. Links from
 * the body and from the button both go through AbrirLink.
 */
#include "app/ui/inbox/Mensagens.h"

#include <QDateTime>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/services/database/MensagensManager.h"
#include "app/services/log/LogManager.h"
#include "app/ui/DialogUtils.h"
#include "app/ui/Icons.h"

namespace zelvano::ui {

namespace {

// The grid's column numbers. Loops run from cLida to cData, so a new column belongs between these
// two and needs a header and a higher column count in the constructor.
enum TColuna { cLida, cRemetente, cAssunto, cData };

QString Shown(const std::string& text) {
  return QString::fromStdString(text);
}

// "10/12/2026 14:30" for the service's "2026-12-10T14:30:00"; another text as it came.
QString DataHoraTexto(const std::string& dataHora) {
  const QDateTime value = QDateTime::fromString(Shown(dataHora), Qt::ISODate);
  return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : Shown(dataHora);
}

// The body as plain text, every character escaped, with each address in it made a link.
QString CorpoComLinks(const QString& texto) {
  static const QRegularExpression address(
      QStringLiteral(R"((?:[A-Za-z][A-Za-z0-9+.\-]*://|www\.)[^\s<>"']+)"));
  // The style keeps the line breaks and repeated spaces of the text, which HTML would otherwise
  // fold together.
  QString html = QStringLiteral("<div style=\"white-space: pre-wrap\">");
  qsizetype from = 0;
  for (auto match = address.globalMatch(texto); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    // Escapes the stretch between the previous address and this one. For a first match that starts
    // at 5 and ends before 12, the characters 0 to 4 are added here and from then becomes 12.
    html += texto.mid(from, found.capturedStart() - from).toHtmlEscaped();
    const QString escaped = found.captured().toHtmlEscaped();
    // The address stands escaped both as target and as label, so a "&" or a quote cannot break the
    // tag.
    html += QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped);
    from = found.capturedEnd();
  }
  html += texto.mid(from).toHtmlEscaped();
  return html + QStringLiteral("</div>");
}

}  // namespace

TFMensagens::TFMensagens(QWidget* parent)
    : QDialog(parent), FManager(std::make_unique<TMensagensManager>()) {
  setWindowTitle(QStringLiteral("Mensagens"));
  setWindowIcon(Icon(TIcon::Mensagens));

  FGrid = new QTableWidget(0, 4);
  FGrid->setObjectName(QStringLiteral("gridMensagens"));
  FGrid->setHorizontalHeaderLabels(
      {QString(), QStringLiteral("Remetente"), QStringLiteral("Assunto"), QStringLiteral("Data")});
  FGrid->horizontalHeader()->setSectionResizeMode(cLida, QHeaderView::ResizeToContents);
  FGrid->horizontalHeader()->setSectionResizeMode(cRemetente, QHeaderView::Interactive);
  FGrid->horizontalHeader()->setSectionResizeMode(cAssunto, QHeaderView::Stretch);
  FGrid->horizontalHeader()->setSectionResizeMode(cData, QHeaderView::ResizeToContents);
  FGrid->setColumnWidth(cRemetente, 170);
  FGrid->verticalHeader()->hide();
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setAlternatingRowColors(true);
  FGrid->setShowGrid(false);
  FGrid->setWordWrap(false);
  // The row is -1 when the grid loses its current cell, and the flag is false while the list is
  // being filled; in neither case is there a notice to show.
  connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (FPodeMarcarMensagem && !FMensagens.empty() && row >= 0) ExibirMensagem(row);
  });

  FPainelMensagem = new QWidget;
  FPainelMensagem->setObjectName(QStringLiteral("painelMensagem"));
  auto* cabecalho = new QGridLayout;
  const auto rotulo = [](const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
  };
  const auto valor = [](const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A label guesses by default whether its text is markup; this makes it show the service's
    // texts literally.
    label->setTextFormat(Qt::PlainText);
    return label;
  };
  FRemetente = valor("lbRemetente");
  FDataHora = valor("lbDataHora");
  FAssunto = valor("lbAssunto");
  cabecalho->addWidget(rotulo("Remetente:"), 0, 0);
  cabecalho->addWidget(FRemetente, 0, 1);
  cabecalho->addWidget(rotulo("Data/Hora:"), 1, 0);
  cabecalho->addWidget(FDataHora, 1, 1);
  cabecalho->addWidget(rotulo("Assunto:"), 2, 0);
  cabecalho->addWidget(FAssunto, 2, 1);
  cabecalho->setColumnStretch(1, 1);

  FConteudo = new QTextBrowser;
  FConteudo->setObjectName(QStringLiteral("memoConteudo"));
  // Without this the browser would try to load the clicked address in place of the body. The click
  // still arrives as a signal and goes to AbrirLink.
  FConteudo->setOpenLinks(false);
  FConteudo->setOpenExternalLinks(false);
  connect(FConteudo, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { AbrirLink(url.toString()); });

  FPainelLink = new QWidget;
  FPainelLink->setObjectName(QStringLiteral("painelLink"));
  auto* linkLayout = new QHBoxLayout(FPainelLink);
  linkLayout->setContentsMargins(0, 0, 0, 0);
  FLink = new QPushButton;
  FLink->setObjectName(QStringLiteral("btnLink"));
  // A button in a dialog otherwise answers to Enter pressed elsewhere in the window, which here
  // would open the link.
  FLink->setAutoDefault(false);
  linkLayout->addStretch();
  linkLayout->addWidget(FLink);
  connect(FLink, &QPushButton::clicked, this, [this] {
    // The address is looked up at the click, so the button follows the selection without being
    // connected again.
    if (const int row = Atual(); row >= 0) AbrirLink(Shown(FMensagens[row].FLinkUrl));
  });

  auto* painel = new QVBoxLayout(FPainelMensagem);
  painel->setContentsMargins(0, 6, 0, 0);
  painel->addLayout(cabecalho);
  painel->addWidget(FConteudo, 1);
  painel->addWidget(FPainelLink);

  FSplitter = new QSplitter(Qt::Vertical);
  FSplitter->addWidget(FGrid);
  FSplitter->addWidget(FPainelMensagem);
  FSplitter->setStretchFactor(0, 2);
  FSplitter->setStretchFactor(1, 3);
  FSplitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FSplitter);

  // Enter moves the focus on, as Tab does.
  for (QWidget* widget : {static_cast<QWidget*>(FGrid), static_cast<QWidget*>(FConteudo),
                          static_cast<QWidget*>(FLink)}) {
    widget->installEventFilter(this);
  }
  resize(760, 540);
  setMinimumSize(size());
}

// Defined here because the header only declares TMensagensManager, and deleting it through the
// unique_ptr needs the complete type.
TFMensagens::~TFMensagens() = default;

void TFMensagens::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The flag becomes true at the end of the first load, so showing the window again keeps the list
  // and the selection.
  if (FPodeMarcarMensagem) return;  // shown once: the list is loaded
  setWindowTitle(QStringLiteral("Mensagens"));
  CarregarMensagens();
  FGrid->setFocus();
  if (!FMensagens.empty()) {
    {
      // The first notice is shown once, below, not also by the move to its row.
      const QSignalBlocker quiet(FGrid);
      FGrid->setCurrentCell(0, cRemetente);
    }
    ExibirMensagem(0);
  }
}

// Replacing the list and resizing the grid can move the current cell, so the flag is lowered first
// and raised once rows and notices agree again.
void TFMensagens::CarregarMensagens() {
  FPodeMarcarMensagem = false;
  FMensagens = FManager->Mensagens();
  FGrid->setRowCount(static_cast<int>(FMensagens.size()));
  for (int row = 0; row < FGrid->rowCount(); ++row) {
    for (int column = cLida; column <= cData; ++column) {
      // The grid owns the items and deletes those they replace. All four must exist before
      // DescreverLinha, which sets a font on each.
      FGrid->setItem(row, column, new QTableWidgetItem);
    }
    const TMensagem& mensagem = FMensagens[static_cast<std::size_t>(row)];
    FGrid->item(row, cRemetente)->setText(Shown(mensagem.FRemetente));
    FGrid->item(row, cAssunto)->setText(Shown(mensagem.FAssunto));
    FGrid->item(row, cData)->setText(DataHoraTexto(mensagem.FDataHora));
    DescreverLinha(row);
  }
  FPodeMarcarMensagem = true;
  setWindowTitle(QStringLiteral("Mensagens"));
  if (FMensagens.empty()) EsconderPainelMensagem();
}

// The row is also checked against the list, so a result other than -1 is a valid index into
// FMensagens.
int TFMensagens::Atual() const {
  const int row = FGrid->currentRow();
  return row >= 0 && static_cast<std::size_t>(row) < FMensagens.size() ? row : -1;
}

void TFMensagens::DescreverLinha(int row) {
  const bool lida = FMensagens[static_cast<std::size_t>(row)].FLida;
  FGrid->item(row, cLida)->setIcon(Icon(lida ? TIcon::MensagemLida : TIcon::MensagemNaoLida));
  FGrid->item(row, cLida)->setToolTip(lida ? QStringLiteral("Lida") : QStringLiteral("Não lida"));
  for (int column = cLida; column <= cData; ++column) {
    QFont font = FGrid->font();
    font.setBold(!lida);
    FGrid->item(row, column)->setFont(font);
    FGrid->item(row, column)->setForeground(Qt::black);
  }
}

// The row must be a valid one; the callers see to that. Marking an unread notice comes before the
// panel is filled and also redraws its row, from bold to normal.
void TFMensagens::ExibirMensagem(int row) {
  TMensagem& mensagem = FMensagens[static_cast<std::size_t>(row)];
  setWindowTitle(QStringLiteral("%1 - Mensagem").arg(Shown(mensagem.FAssunto)));
  if (!mensagem.FLida) MarcarLida(row, true);
  FAssunto->setText(Shown(mensagem.FAssunto));
  FRemetente->setText(Shown(mensagem.FRemetente));
  FDataHora->setText(DataHoraTexto(mensagem.FDataHora));
  // Plain text for every content type: markup from the service is shown, never rendered.
  FConteudo->setHtml(CorpoComLinks(Shown(mensagem.FConteudo)));
  // The button belongs to notices with a link of their own; addresses inside the body work without
  // it.
  FPainelLink->setVisible(!mensagem.FLinkUrl.empty());
  FLink->setText(mensagem.FLinkLabel.empty() ? QStringLiteral("Saiba mais...")
                                             : Shown(mensagem.FLinkLabel));
  TLogManager::Log("MENSAGEM", "LEITURA", mensagem.FId + ": " + mensagem.FAssunto);
}

// The store is written first: if that throws, the notice and its row keep their old state. The
// flag is lowered while the row is redrawn, so a signal from the grid cannot lead back into
// ExibirMensagem.
void TFMensagens::MarcarLida(int row, bool lida) {
  if (!FPodeMarcarMensagem) return;
  TMensagem& mensagem = FMensagens[static_cast<std::size_t>(row)];
  FManager->MarcarLida(mensagem.FId, lida);
  FPodeMarcarMensagem = false;
  mensagem.FLida = lida;
  DescreverLinha(row);
  FPodeMarcarMensagem = true;
}

void TFMensagens::AbrirLink(const QString& endereco) {
  const int row = Atual();
  if (row < 0) return;
  QString address = endereco.trimmed();
  if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
    address.prepend(QStringLiteral("http://"));
  }
  TLogManager::Log("MENSAGEM", "CLIQUE",
                   FMensagens[static_cast<std::size_t>(row)].FId + ": " + address.toStdString());
  TDialogUtils::AbrirEndereco(address);
}

// For an empty list the grid takes the whole window. From the minimum of 540 set in the
// constructor, the grid gets at least 540 and the window 540 + 70 = 610.
void TFMensagens::EsconderPainelMensagem() {
  FPainelMensagem->hide();
  FGrid->setMinimumHeight(minimumHeight());
  setMinimumHeight(FGrid->minimumHeight() + 70);
  resize(width(), FGrid->minimumHeight() + 70);
}

// Accepting and rejecting the dialog both end here, so a current notice that is still unread is
// marked before the window closes.
void TFMensagens::done(int result) {
  if (const int row = Atual(); row >= 0 && !FMensagens[static_cast<std::size_t>(row)].FLida) {
    MarcarLida(row, true);
  }
  QDialog::done(result);
}

bool TFMensagens::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The key is consumed, so the grid, the body or the button does not act on it as well. With a
    // modifier held it goes through unchanged.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers() == Qt::NoModifier) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zelvano::ui
