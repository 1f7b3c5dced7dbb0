#include "app/ui/Principal.h"

#include <QTimer>
#include <exception>
#include <functional>

#include "app/settings/Config.h"
#include "app/ui/DialogUtils.h"
#include "tiss/schemas/SchemaArchive.h"

namespace zelvano::ui {

namespace {

constexpr const char* kCaption = "Zelvano TISS";

// Runs one start-up step; its failure becomes a notice for the user.
void RunStep(const char* what, const std::function<void()>& step, QStringList& notices) {
  try {
    step();
  } catch (const std::exception& e) {
    notices << QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(e.what()));
  }
}

}  // namespace

TFPrincipal::TFPrincipal(QWidget* parent) : QMainWindow(parent) {
  resize(1280, 720);
  FormCreate();
}

void TFPrincipal::FormCreate() {
  RunStep(
      "Configurações de validação",
      [this] {
        const TConfigAtStart config = LoadConfigAtStart();
        if (config.Notice) FStartupNotices << QString::fromStdString(*config.Notice);
      },
      FStartupNotices);
  RunStep(
      "Extração dos schemas TISS", [] { vexa::tiss::schemas::ExtrairSchemasTiss(); },
      FStartupNotices);
}

void TFPrincipal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TFPrincipal::FormShow() {
  setWindowTitle(QString::fromUtf8(kCaption));
  if (FStartupNotices.isEmpty()) return;
  // Told once, after the window is on screen.
  QTimer::singleShot(0, this, [notices = FStartupNotices] {
    TDialogUtils::ShowMessage(notices.join(QStringLiteral("\n\n")), TMsgDlgType::Warning);
  });
  FStartupNotices.clear();
}

}  // namespace zelvano::ui
