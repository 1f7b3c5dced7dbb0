#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tiss/validation/DatabaseTuss.h"

namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

TEST(DatabaseTussTest, MissingFileFailsWithoutCreatingIt) {
  const fs::path missing =
      fs::temp_directory_path() / ("tuss-missing-" + std::to_string(::getpid()) + ".db");
  EXPECT_THROW(
      {
        try {
          TDatabaseTuss::CreateConnection(missing);
        } catch (const SQLite::Exception& e) {
          EXPECT_EQ(std::string(e.what()),
                    "Terminology database " + missing.string() + " not found");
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

TEST(DatabaseTussTest, DatabaseIsBesideTheExecutable) {
  EXPECT_EQ(TDatabaseTuss::DatabaseFileName(),
            fs::canonical("/proc/self/exe").parent_path() / "tuss.db");
}

}  // namespace
}  // namespace vexa::tiss::validation
