/*
 * Lets the user choose how the program reaches the internet: directly, through a detected proxy,
 * or through a server and port typed in. The constructor builds the controls, and the first show
 * fills them from the stored settings. Picking an option enables or disables the manual fields. OK
 * checks those fields in manual mode, copies the controls into the settings object and saves it
 * before closing; Cancel closes without touching it.
 */
#include "app/ui/ProxySettingsDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/DialogUtils.h"

namespace zelvano::ui {

namespace {

// The highest TCP port, as port numbers have 16 bits.
constexpr int kPortaMaxima = 65535;

}  // namespace

TFProxySettings::TFProxySettings(QWidget* parent)
    : QDialog(parent),
      FProxySettings(std::make_unique<TProxySettings>()),
      FConexaoDireta(new QRadioButton(QStringLiteral("Conexão direta com a internet"))),
      FAutomatico(
          new QRadioButton(QStringLiteral("Detecção automática das configurações de proxy"))),
      FManual(new QRadioButton(QStringLiteral("Configuração de proxy manual"))),
      FServidorLabel(new QLabel(QStringLiteral("Servidor:"))),
      FServidor(new QLineEdit),
      FPortaLabel(new QLabel(QStringLiteral("Porta:"))),
      FPorta(new QLineEdit) {
  setWindowTitle(QStringLiteral("Configurações de Proxy"));
  FConexaoDireta->setObjectName(QStringLiteral("rbConexaoDireta"));
  FAutomatico->setObjectName(QStringLiteral("rbAutomatico"));
  FManual->setObjectName(QStringLiteral("rbManual"));
  FServidor->setObjectName(QStringLiteral("edServidor"));
  FPorta->setObjectName(QStringLiteral("edPorta"));
  // No blank in a host name; digits only in the port.
  FServidor->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]*")), FServidor));
  // This limits the characters, not the value: an empty text or "70000" still passes, so Confirmar
  // checks the range.
  FPorta->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), FPorta));

  // Options are exclusive only while one is checked: an unknown mode shows none.
  auto* options = new QButtonGroup(this);
  for (QRadioButton* option : {FConexaoDireta, FAutomatico, FManual}) {
    options->addButton(option);
    // The clicked signal comes from the user's action and not from setChecked, which is why
    // showEvent calls HabilitarManual itself.
    connect(option, &QRadioButton::clicked, this, &TFProxySettings::HabilitarManual);
  }
  auto* group = new QGroupBox(QStringLiteral("Configuração de proxy para acesso à internet"));
  auto* grid = new QGridLayout(group);
  grid->addWidget(FConexaoDireta, 0, 0, 1, 2);
  grid->addWidget(FAutomatico, 1, 0, 1, 2);
  grid->addWidget(FManual, 2, 0, 1, 2);
  grid->addWidget(FServidorLabel, 3, 0);
  grid->addWidget(FServidor, 3, 1);
  grid->addWidget(FPortaLabel, 4, 0);
  grid->addWidget(FPorta, 4, 1);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("btnOK"));
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("btnCancelar"));
  // OK goes to Confirmar instead of accept, so that a refused entry keeps the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &TFProxySettings::Confirmar);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  // Ties the dialog to its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFProxySettings::~TFProxySettings() = default;

void TFProxySettings::showEvent(QShowEvent* event) {
  // A dialog can be shown more than once, for instance after being hidden; loading only the first
  // time keeps what the user has typed.
  if (!FShown) {
    FShown = true;
    switch (FProxySettings->ProxyMode()) {
      case pmDireto:
        FConexaoDireta->setChecked(true);
        break;
      case pmAutomatico:
        FAutomatico->setChecked(true);
        break;
      case pmManual:
        FManual->setChecked(true);
        break;
      // With no option checked, Confirmar calls no SetProxyMode and the stored mode stays as it
      // was.
      default:
        break;
    }
    FServidor->setText(QString::fromStdString(FProxySettings->Server()));
    // Port 0 means none and is shown as a blank field, which Confirmar turns back into 0.
    if (FProxySettings->Port() > 0) FPorta->setText(QString::number(FProxySettings->Port()));
    HabilitarManual();
  }
  QDialog::showEvent(event);
}

void TFProxySettings::HabilitarManual() {
  const bool manual = FManual->isChecked();
  // The list's type is spelled out because labels and line edits have different pointer types,
  // from which a bare braced list could not deduce one.
  for (QWidget* control :
       std::initializer_list<QWidget*>{FServidorLabel, FServidor, FPortaLabel, FPorta}) {
    control->setEnabled(manual);
  }
}

void TFProxySettings::Confirmar() {
  bool portaInteira = false;
  // On an empty text or a number too large for an int, toInt returns 0 and sets the flag to false.
  const int porta = FPorta->text().toInt(&portaInteira);
  if (FManual->isChecked()) {
    if (FServidor->text().trimmed().isEmpty()) {
      TDialogUtils::ShowMessage(QStringLiteral("Preencha o endereço do servidor."),
                                TMsgDlgType::Warning);
      FServidor->setFocus();
      return;
    }
    // An empty field fails the first test, "0" the second and "70000" the third; 1 and 65535 are
    // both accepted.
    if (!portaInteira || porta < 1 || porta > kPortaMaxima) {
      TDialogUtils::ShowMessage(QStringLiteral("Informe um número de porta válido."),
                                TMsgDlgType::Warning);
      FPorta->setFocus();
      return;
    }
  }
  if (FConexaoDireta->isChecked()) FProxySettings->SetProxyMode(pmDireto);
  if (FAutomatico->isChecked()) FProxySettings->SetProxyMode(pmAutomatico);
  if (FManual->isChecked()) FProxySettings->SetProxyMode(pmManual);
  // Server and port are stored in every mode, so a manual setup survives a switch to a direct
  // connection and reappears, disabled, the next time.
  FProxySettings->SetServer(FServidor->text().toStdString());
  FProxySettings->SetPort(portaInteira ? porta : 0);
  FProxySettings->Save();  // a failure reaches the application's handler; the dialog stays
  accept();
}

}  // namespace zelvano::ui
