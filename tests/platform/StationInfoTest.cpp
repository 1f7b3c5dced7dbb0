#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Files.h"
#include "platform/StationInfo.h"
#include "support/StandingFiles.h"
#include "support/TempFolder.h"

using testing::MatchesRegex;
using vexa::platform::TFuncoesEstacao;

namespace {

constexpr const char* kGuidPattern = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";

TEST(StationInfoTest, TheMachineIdIsKeyedAndNeverSentRaw) {
  const vexa::test::TempFolder folder;
  const auto machineId = folder.Path() / "machine-id";
  std::ofstream(machineId) << "4f1e0c2bd39a4a7c9e5b8a61d2c3b4a5\n";
  const std::string guid = TFuncoesEstacao::MachineGuidFrom(machineId, folder.Path() / "user-id");
  EXPECT_THAT(guid, MatchesRegex(kGuidPattern));
  EXPECT_EQ(guid, TFuncoesEstacao::MachineGuidFrom(machineId, folder.Path() / "user-id"));
  std::string hex = guid;
  std::erase(hex, '-');
  EXPECT_NE(hex, "4f1e0c2bd39a4a7c9e5b8a61d2c3b4a5");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "user-id"));

  std::ofstream(machineId) << "5f1e0c2bd39a4a7c9e5b8a61d2c3b4a5\n";
  EXPECT_NE(TFuncoesEstacao::MachineGuidFrom(machineId, folder.Path() / "user-id"), guid);
}

TEST(StationInfoTest, WithoutAMachineIdAPerUserIdentifierStaysTheSame) {
  const vexa::test::TempFolder folder;
  const auto userId = folder.Path() / "data" / "station-id";
  const std::string first = TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none", userId);
  EXPECT_THAT(first, MatchesRegex(kGuidPattern));
  EXPECT_TRUE(std::filesystem::exists(userId));
  EXPECT_EQ(TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none", userId), first);
}

// The identifier's file is the program's own: a link or a FIFO at its name, or at the name of
// a temporary file beside it, is neither read nor written through; the identifier made up
// replaces what stands at the file's name.
TEST(StationInfoTest, ThePerUserIdentifierReplacesWhatStandsAtItsName) {
  using vexa::test::TStanding;
  struct TCase {
    const char* Name;
    TStanding Standing;
  };
  const TCase cases[] = {
      {"station-id", TStanding::LinkToFile},
      {"station-id", TStanding::LinkToNoFile},
      {"station-id", TStanding::Fifo},
      {"station-id.tmp", TStanding::LinkToFile},
  };
  const std::string usersLine = "00000000-0000-4000-8000-000000000000\n";
  for (const TCase& each : cases) {
    SCOPED_TRACE(std::string(vexa::test::NameOf(each.Standing)) + " at " + each.Name);
    const vexa::test::TempFolder folder;
    const auto userId = folder.Path() / "station-id";
    const auto usersFile = folder.Path() / "do-usuario.txt";
    std::ofstream(usersFile) << usersLine;
    vexa::test::PutAt(
        folder.Path() / each.Name, each.Standing,
        each.Standing == TStanding::LinkToFile ? usersFile : folder.Path() / "nenhum");
    const std::string guid = TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none", userId);
    EXPECT_THAT(guid, MatchesRegex(kGuidPattern));
    EXPECT_NE(guid + "\n", usersLine) << "not the linked file's line";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(userId)));
    EXPECT_EQ(vexa::platform::ReadRegularFile(userId), guid + "\n");
    EXPECT_EQ(vexa::platform::ReadRegularFile(usersFile), usersLine);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "nenhum"));
    EXPECT_EQ(TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none", userId), guid);
  }
}

TEST(StationInfoTest, NoIdentifierAnywhereRaises) {
  const vexa::test::TempFolder folder;
  std::ofstream(folder.Path() / "file") << "x";
  // The per-user file would have to go below a plain file.
  EXPECT_THROW(TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none",
                                                folder.Path() / "file" / "station-id"),
               std::runtime_error);
}

TEST(StationInfoTest, TheOtherValuesHaveTheirForms) {
  EXPECT_FALSE(TFuncoesEstacao::Hostname().empty());
  EXPECT_FALSE(TFuncoesEstacao::SOUsername().empty());
  EXPECT_THAT(TFuncoesEstacao::SerialHD(), MatchesRegex("[0-9]+"));
  EXPECT_LE(std::stoull(TFuncoesEstacao::SerialHD()), 4294967295ULL);
  EXPECT_THAT(TFuncoesEstacao::SO(), MatchesRegex(".*, (32|64)-bit Edition"));
  const std::string ip = TFuncoesEstacao::IP();
  if (!ip.empty()) {
    EXPECT_THAT(ip, MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+"));
    EXPECT_NE(ip.rfind("127.", 0), 0u) << "not the loopback";
  }
}

}  // namespace
