// The questions of the toolkit's own dialogs, which the preview of tiss-report shows as the
// program does: a save dialog's question before it replaces a file, and its buttons.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

#include "platform/qt/ToolkitTranslation.h"

namespace vexa::platform::qt {
namespace {

TEST(ToolkitTranslationTest, TheToolkitsDialogsAskInPortugueseWithSimAndNao) {
  UseToolkitInPortuguese(*QCoreApplication::instance());
  const QString translated =
      QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
          .arg(QStringLiteral("old.pdf"));
  EXPECT_TRUE(translated.startsWith(QStringLiteral("old.pdf já existe.")))
      << translated.toStdString();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Não"));
}

}  // namespace
}  // namespace vexa::platform::qt
