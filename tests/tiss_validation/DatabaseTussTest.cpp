/*
 * Checks how the TUSS terminology database is found and opened. Opening must fail on a missing
 * file instead of creating an empty database, and an open connection must refuse writes. The
 * look-up of the file name is tested with XDG_DATA_HOME pointed at a temporary folder, so the
 * result does not depend on the user's own data.
 */
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"
#include "tiss/validation/DatabaseTuss.h"

namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

TEST(DatabaseTussTest, MissingFileFailsWithoutCreatingIt) {
  const fs::path missing =
      fs::temp_directory_path() / ("tuss-missing-" + std::to_string(::getpid()) + ".db");
  // EXPECT_THROW compares only the exception's type, so the inner handler checks the text and
  // throws again for the macro to see.
  EXPECT_THROW(
      {
        try {
          TDatabaseTuss::CreateConnection(missing);
        } catch (const SQLite::Exception& e) {
          EXPECT_EQ(std::string(e.what()),
                    "cannot read " + missing.string() + ": No such file or directory");
          throw;
        }
      },
      SQLite::Exception);
  EXPECT_FALSE(fs::exists(missing));
}

TEST(DatabaseTussTest, ConnectionIsReadOnly) {
  auto connection = TDatabaseTuss::CreateConnection(ZEZ_TUSS_DB);
  EXPECT_EQ(connection.execAndGet("SELECT count(*) FROM TB_CIDADE").getInt(), 2);
  EXPECT_THROW(connection.exec("DELETE FROM TB_CIDADE"), SQLite::Exception);
}

// The per-user data folder's tuss.db comes first; beside the executable is the fallback; with
// neither, the per-user one is named, where the complete database goes. Looking makes no
// folder.
TEST(DatabaseTussTest, TheUsersDatabaseComesBeforeTheOneBesideTheExecutable) {
  const test::TempFolder folder;
  const test::ScopedEnv data("XDG_DATA_HOME", (folder.Path() / "data").string());
  const fs::path user = folder.Path() / "data" / "MorvessaTISS" / "ZezovedUROZ" / "tuss.db";
  EXPECT_EQ(TDatabaseTuss::UserDatabaseFileName(), user);
  const fs::path beside = fs::canonical("/proc/self/exe").parent_path() / "tuss.db";
  // A tuss.db may or may not lie beside the test executable, so the expected fallback is worked
  // out at run time.
  EXPECT_EQ(TDatabaseTuss::DatabaseFileName(), fs::exists(beside) ? beside : user);
  EXPECT_FALSE(fs::exists(folder.Path() / "data")) << "the look-up writes nothing";
  fs::create_directories(user.parent_path());
  // An empty file is enough, since the look-up goes by existence and does not open the database.
  std::ofstream{user};
  EXPECT_EQ(TDatabaseTuss::DatabaseFileName(), user);
}

}  // namespace
}  // namespace vexa::tiss::validation
