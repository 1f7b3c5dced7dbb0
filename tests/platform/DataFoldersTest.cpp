/*
 * Checks where TConstantes puts the program's per-user folders and when they are created. The
 * tests set XDG_DATA_HOME or HOME through ScopedEnv and then ask for the paths, so they hold only
 * while each call reads the environment anew. The last test checks the environment that the test
 * programs themselves start with.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/DataFolders.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using vexa::platform::TConstantes;
using vexa::test::ScopedEnv;
using vexa::test::TempFolder;

// Asking for the Zelvano folder creates it, while the schema folder is only named: its path comes
// back but nothing is made there.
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

// Removing the base folder takes the Zelvano folder inside it too, so the second call must create
// the whole path again and not rely on having done it before.
TEST(DataFoldersTest, DeletedFolderComesBackAtTheNextCall) {
  TempFolder temp;
  ScopedEnv xdg("XDG_DATA_HOME", temp.Path().string());
  fs::remove_all(TConstantes::BaseDirectory());
  EXPECT_TRUE(fs::is_directory(TConstantes::ZelvanoDirectory()));
}

// The fallback is .local/share under HOME, which is set to the temporary folder for both values.
TEST(DataFoldersTest, RelativeOrEmptyXdgDataHomeFallsBackToHome) {
  TempFolder temp;
  ScopedEnv home("HOME", temp.Path().string());
  for (const char* xdgValue : {"relative/share", ""}) {
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    EXPECT_EQ(TConstantes::BaseDirectory(), temp.Path() / ".local" / "share" / "MorvessaTISS")
        << "XDG_DATA_HOME=\"" << xdgValue << "\"";
  }
}

// The test programs run in a home of their own: the per-user folders of the program and the
// tools it starts lie there, never in the home of whoever runs the tests.
TEST(DataFoldersTest, TheTestsRunInAPrivateHome) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  // The user database gives the real home whatever HOME says.
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  // Both paths are resolved first, so a symbolic link to the real home would not pass as another
  // folder.
  EXPECT_NE(fs::weakly_canonical(home), fs::weakly_canonical(user->pw_dir));
  EXPECT_EQ(fs::path(home).parent_path(), fs::temp_directory_path());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                           "XDG_RUNTIME_DIR"}) {
    const char* folder = std::getenv(name);
    ASSERT_NE(folder, nullptr) << name;
    // Searching backwards from position 0 can match only at the start, so 0 means that the
    // folder's path begins with the home's.
    EXPECT_EQ(fs::path(folder).string().rfind(home, 0), 0u) << name << "=" << folder;
  }
  EXPECT_EQ(TConstantes::ConfigDirectory().string().rfind(home, 0), 0u);
  EXPECT_EQ(TConstantes::ZelvanoDirectory().string().rfind(home, 0), 0u);
}

}  // namespace
