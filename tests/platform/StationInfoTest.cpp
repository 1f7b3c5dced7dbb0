/*
 * Checks the values that identify a workstation, above all the GUID-shaped identifier.
 * MachineGuidFrom takes a machine id file and a per-user file: the first, when usable, determines
 * the result, and otherwise an identifier is made up and kept in the second. The tests point both
 * paths into temporary folders and call it repeatedly, since the result has to stay the same from
 * call to call. The remaining values come from the real machine, so only their form is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/StationInfo.h"
#include "support/StandingFiles.h"
#include "support/TempFolder.h"

using testing::MatchesRegex;
using vexa::platform::TFuncoesEstacao;

namespace {

// MatchesRegex needs the whole string to match, so upper-case digits or a trailing newline would
// fail.
constexpr const char* kGuidPattern = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";

TEST(StationInfoTest, TheMachineIdIsKeyedAndNeverSentRaw) {
  const vexa::test::TempFolder folder;
  const auto machineId = folder.Path() / "machine-id";
  // The temporary stream closes at the end of the statement, so the line is on disk before the
  // file is read.
  std::ofstream(machineId) << "4f1e0c2bd39a4a7c9e5b8a61d2c3b4a5\n";
  const std::string guid = TFuncoesEstacao::MachineGuidFrom(machineId, folder.Path() / "user-id");
  EXPECT_THAT(guid, MatchesRegex(kGuidPattern));
  EXPECT_EQ(guid, TFuncoesEstacao::MachineGuidFrom(machineId, folder.Path() / "user-id"));
  // Without its dashes the GUID has 32 hex digits like the machine id, so the comparison would
  // catch an id that was merely regrouped.
  std::string hex = guid;
  std::erase(hex, '-');
  EXPECT_NE(hex, "4f1e0c2bd39a4a7c9e5b8a61d2c3b4a5");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "user-id"));

  // Reopening truncates the file; only the first digit changes, from 4 to 5, and that must be
  // enough to give another GUID.
  std::ofstream(machineId) << "5f1e0c2bd39a4a7c9e5b8a61d2c3b4a5\n";
  EXPECT_NE(TFuncoesEstacao::MachineGuidFrom(machineId, folder.Path() / "user-id"), guid);
}

TEST(StationInfoTest, WithoutAMachineIdAPerUserIdentifierStaysTheSame) {
  const vexa::test::TempFolder folder;
  // The "data" folder does not exist yet, so the call has to create it along with the file.
  const auto userId = folder.Path() / "data" / "station-id";
  const std::string first = TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none", userId);
  EXPECT_THAT(first, MatchesRegex(kGuidPattern));
  EXPECT_TRUE(std::filesystem::exists(userId));
  EXPECT_EQ(TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none", userId), first);
}

// The identifier's file is the program's own among the user's: what stands at its name (a link,
// a FIFO, a folder with files) is neither read, nor written through, nor replaced, and the
// identifier made up goes to the next name, where it is found again, even once the name is
// free. A link at the name of a temporary file beside it is not written through either.
TEST(StationInfoTest, WhatStandsAtTheIdentifiersNameStaysAndTheIdentifierTakesTheNext) {
  using vexa::test::TStanding;
  struct TCase {
    const char* Name;
    TStanding Standing;
    const char* Written;
  };
  std::vector<TCase> cases;
  for (const TStanding standing : vexa::test::kEveryStanding) {
    cases.push_back({"station-id", standing, "station-id-2"});
  }
  // Here the identifier's own name is free and only the temporary name is taken, so the identifier
  // still lands in "station-id".
  cases.push_back({"station-id.tmp", TStanding::LinkToFile, "station-id"});
  const std::string usersLine = "00000000-0000-4000-8000-000000000000\n";
  for (const TCase& each : cases) {
    SCOPED_TRACE(std::string(vexa::test::NameOf(each.Standing)) + " at " + each.Name);
    const vexa::test::TempFolder folder;
    const auto userId = folder.Path() / "station-id";
    const auto usersFile = folder.Path() / "do-usuario.txt";
    const auto standing = folder.Path() / each.Name;
    // Only LinkToFile gets an existing target. The other kinds get "nenhum", which is never
    // created here, so its absence at the end shows that nothing was written through a link.
    const auto linked =
        each.Standing == TStanding::LinkToFile ? usersFile : folder.Path() / "nenhum";
    std::ofstream(usersFile) << usersLine;
    vexa::test::PutAt(standing, each.Standing, linked);
    const std::string guid = TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none", userId);
    EXPECT_THAT(guid, MatchesRegex(kGuidPattern));
    // The user's line is itself a well-formed GUID, so the pattern check alone would not notice
    // that it had been read as the identifier.
    EXPECT_NE(guid + "\n", usersLine) << "not the linked file's line";
    EXPECT_TRUE(vexa::test::StandsAsPut(standing, each.Standing, linked));
    EXPECT_EQ(vexa::platform::ReadRegularFile(folder.Path() / each.Written), guid + "\n");
    EXPECT_EQ(vexa::platform::ReadRegularFile(usersFile), usersLine);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "nenhum"));
    EXPECT_EQ(TFuncoesEstacao::MachineGuidFrom(folder.Path() / "none", userId), guid);
    // Removes the obstacle itself, not what a link points to. With "station-id" free again, the
    // lookup must still find the identifier in "station-id-2" rather than make up a new one.
    std::filesystem::remove_all(standing);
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
  // The serial is a decimal number that fits 32 unsigned bits: 4294967295 is 2^32 - 1.
  EXPECT_LE(std::stoull(TFuncoesEstacao::SerialHD()), 4294967295ULL);
  EXPECT_THAT(TFuncoesEstacao::SO(), MatchesRegex(".*, (32|64)-bit Edition"));
  const std::string ip = TFuncoesEstacao::IP();
  // An empty address is accepted, so the test also passes where none is found.
  if (!ip.empty()) {
    EXPECT_THAT(ip, MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+"));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address begins with "127.".
    EXPECT_NE(ip.rfind("127.", 0), 0u) << "not the loopback";
  }
}

}  // namespace
