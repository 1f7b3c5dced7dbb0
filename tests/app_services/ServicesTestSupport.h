#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/services/database/Database.h"
#include "app/services/web/WebSettings.h"
#include "platform/Windows1252.h"

namespace vexa::test {

// Serves the application's events (the network's, the executor's continuations) until done()
// holds or timeout has passed; whether it held.
template <class TPredicate>
bool ServeUntil(TPredicate done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!done() && std::chrono::steady_clock::now() < until) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

inline std::string FixtureBytes(const std::string& relativePath) {
  std::ifstream file(std::filesystem::path(ZEZ_FIXTURES_DIR) / relativePath, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture " + relativePath);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A TISS fixture as the program holds its text: read as Windows-1252, kept as UTF-8.
inline std::string FixtureText(const std::string& relativePath) {
  return platform::windows1252::ToUtf8(FixtureBytes(relativePath));
}

// The fixtures of the services are UTF-8 already.
inline std::string ServicesFixtureText(const std::string& name) {
  return FixtureBytes("services/" + name);
}

// Every test starts without zezoveduroz.db and without web settings.
class ServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    RemoveDatabase();
    zelvano::SetWebSettingsSource(nullptr);
  }
  void TearDown() override { zelvano::SetWebSettingsSource(nullptr); }

  static void RemoveDatabase() {
    const std::filesystem::path file = zelvano::TDatabase::DatabaseFileName();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(file.string() + suffix);
    }
  }

  // The rows of a query, each column as text.
  static std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    SQLite::Database connection(zelvano::TDatabase::DatabaseFileName().string());
    SQLite::Statement query(connection, sql);
    std::vector<std::vector<std::string>> rows;
    while (query.executeStep()) {
      std::vector<std::string> row;
      for (int i = 0; i < query.getColumnCount(); ++i)
        row.push_back(query.getColumn(i).getString());
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // One row of a table as column name -> text.
  static std::map<std::string, std::string> RowAsMap(const std::string& sql) {
    SQLite::Database connection(zelvano::TDatabase::DatabaseFileName().string());
    SQLite::Statement query(connection, sql);
    std::map<std::string, std::string> row;
    if (query.executeStep()) {
      for (int i = 0; i < query.getColumnCount(); ++i) {
        row[query.getColumnName(i)] = query.getColumn(i).getString();
      }
    }
    return row;
  }
};

}  // namespace vexa::test
