#include <gtest/gtest.h>

#include "platform/DataFolders.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using vexa::platform::TConstantes;
using vexa::test::ScopedEnv;
using vexa::test::TempFolder;

TEST(DataFoldersTest, FoldersLieUnderXdgDataHomeAndAreCreated) {
  TempFolder temp;
  ScopedEnv xdg("XDG_DATA_HOME", temp.Path().string());

  const fs::path zelvano = TConstantes::ZelvanoDirectory();
  EXPECT_EQ(zelvano, temp.Path() / "MorvessaTISS" / "ZezovedUROZ");
  EXPECT_TRUE(fs::is_directory(zelvano));

  const fs::path schemas = TConstantes::SchemaTissDirectory();
  EXPECT_EQ(schemas, zelvano / "schemas" / "tiss");
  EXPECT_FALSE(fs::exists(schemas));
}

TEST(DataFoldersTest, DeletedFolderComesBackAtTheNextCall) {
  TempFolder temp;
  ScopedEnv xdg("XDG_DATA_HOME", temp.Path().string());
  fs::remove_all(TConstantes::BaseDirectory());
  EXPECT_TRUE(fs::is_directory(TConstantes::ZelvanoDirectory()));
}

TEST(DataFoldersTest, RelativeOrEmptyXdgDataHomeFallsBackToHome) {
  TempFolder temp;
  ScopedEnv home("HOME", temp.Path().string());
  for (const char* xdgValue : {"relative/share", ""}) {
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    EXPECT_EQ(TConstantes::BaseDirectory(), temp.Path() / ".local" / "share" / "MorvessaTISS")
        << "XDG_DATA_HOME=\"" << xdgValue << "\"";
  }
}

}  // namespace
