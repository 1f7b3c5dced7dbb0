/*
 * Checks that the schema archive built into the program unpacks to the same files as the source
 * folder, and that a schema folder is brought up to date without harm to what else stands there.
 * The SchemaArchiveTest fixture unpacks once into a temporary folder that its tests only read;
 * tests that change files make a folder of their own. UpdateSchemaFolder throws when it cannot
 * update a place, whereas TSchemaFolder then turns to a private folder that is removed when the
 * object ends. ReadBytes, RelativeFiles and ExpectEverySchema do the comparing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "support/StandingFiles.h"
#include "support/TempFolder.h"
#include "tiss/model/TissExceptions.h"
#include "tiss/schemas/SchemaArchive.h"
#include "tiss/schemas/SchemaFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace vexa::tiss::schemas;
using vexa::test::ScopedEnv;
using vexa::test::TempFolder;

// The schemas as they stand in the source tree, fixed when the test is compiled; the unpacked
// files are measured against them.
const fs::path kSourceFolder = ZEZ_SCHEMA_DIR;

// Opens in binary mode so that line ends are compared as they are. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Gives paths with forward slashes, relative to the folder, so that sets from two places can be
// compared. Folders are not listed, hence an empty one goes unnoticed.
std::set<std::string> RelativeFiles(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
  return files;
}

// A zip of the given (name, content) entries, built with libzip exactly as named.
std::vector<unsigned char> MakeArchive(
    const std::vector<std::pair<std::string, std::string>>& entries) {
  TempFolder temp;
  const fs::path file = temp.Path() / "archive.zip";
  int error = 0;
  zip_t* archive = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, content] : entries) {
    // With the last argument 0 libzip neither copies nor frees the content. It has to stay alive
    // until zip_close, which it does because the loop refers into the caller's entries.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  // libzip writes the file at this point, so the bytes can be read only afterwards.
  EXPECT_EQ(zip_close(archive), 0);
  const std::string bytes = ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}

class SchemaArchiveTest : public testing::Test {
 protected:
  // Runs once before the first test of the suite, sparing each test an unpacking of its own. The
  // tests share the result and must not change it.
  static void SetUpTestSuite() {
    FUnpacked = new TempFolder;
    UnpackSchemaArchive(EmbeddedSchemaArchive(), FUnpacked->Path());
  }
  static void TearDownTestSuite() {
    delete FUnpacked;
    // The suite may be set up again in one process, for example with repeated runs; the pointer is
    // not left aiming at the deleted folder.
    FUnpacked = nullptr;
  }
  static const fs::path& Unpacked() { return FUnpacked->Path(); }

 private:
  static TempFolder* FUnpacked;
};
TempFolder* SchemaArchiveTest::FUnpacked = nullptr;

// The folder holds every schema of every version folder, byte for byte, and no other file.
void ExpectEverySchema(const fs::path& folder) {
  // Collects what the source has while comparing contents, then compares the two lists. The
  // function returns void because ASSERT_TRUE requires it, and a failed ASSERT_TRUE leaves this
  // function, not the calling test.
  std::set<std::string> expected;
  for (const auto& version : fs::directory_iterator(kSourceFolder)) {
    // Checked separately, since a version folder without any schema would not show in a list of
    // files.
    ASSERT_TRUE(fs::is_directory(folder / version.path().filename())) << version.path().filename();
    for (const auto& file : fs::directory_iterator(version.path())) {
      // Other files of the source folder are not expected in the archive; if one were unpacked,
      // the comparison of the sets below would fail.
      if (file.path().extension() != ".xsd") continue;
      const auto relative = fs::relative(file.path(), kSourceFolder);
      expected.insert(relative.generic_string());
      EXPECT_EQ(ReadBytes(folder / relative), ReadBytes(file.path())) << relative;
    }
  }
  // Equality of the sets also finds files too many. A folder that holds a digest file or something
  // of the user's fails here until those are taken out.
  EXPECT_EQ(RelativeFiles(folder), expected);
}

TEST_F(SchemaArchiveTest, EveryVersionFolderIsUnpackedByteForByte) {
  ExpectEverySchema(Unpacked());
}

// Two versions carry different files under the same name; each folder keeps its own.
TEST_F(SchemaArchiveTest, EachVersionKeepsItsOwnSignatureSchema) {
  const std::string name = "tissAssinaturaDigital_v1.01.xsd";
  const std::string older = ReadBytes(Unpacked() / "3.02.00" / name);
  const std::string newer = ReadBytes(Unpacked() / "4.01.00" / name);
  EXPECT_NE(older, newer);
  // Each file is known by a text of its own, so two folders with their files swapped would fail
  // although the contents differ.
  EXPECT_NE(older.find("assinaturaDigital"), std::string::npos);
  EXPECT_NE(newer.find("name=\"Signature\""), std::string::npos);
}

TEST(SchemaArchiveUnpackTest, ReplacesFilesThatExist) {
  TempFolder temp;
  UnpackSchemaArchive(EmbeddedSchemaArchive(), temp.Path());
  const fs::path changed = temp.Path() / "4.01.00" / "tissV4_01_00.xsd";
  const fs::path removed = temp.Path() / "monitoramento-1.00.00" / "tissMonitoramentoV1_00_00.xsd";
  // The temporary stream closes at the end of this statement, so the damage is on disk before the
  // second unpacking.
  std::ofstream(changed, std::ios::binary | std::ios::trunc) << "damaged";
  fs::remove(removed);

  UnpackSchemaArchive(EmbeddedSchemaArchive(), temp.Path());
  EXPECT_EQ(ReadBytes(changed), ReadBytes(kSourceFolder / "4.01.00" / "tissV4_01_00.xsd"));
  EXPECT_TRUE(fs::is_regular_file(removed));
  // Any name that does not end in .xsd, such as that of a temporary file used while replacing,
  // would be reported here.
  for (const auto& file : RelativeFiles(temp.Path()))
    EXPECT_TRUE(file.ends_with(".xsd")) << "left behind: " << file;
}

TEST(SchemaArchiveUnpackTest, RefusesEntriesThatLeaveTheFolder) {
  // Names with parent steps at the start or further in, absolute paths, backslashes as separators,
  // and drive letters with and without a slash: forms that must be refused on whatever platform
  // the program runs.
  const char* hostileNames[] = {
      "../evil.xsd",         "4.01.00/../../evil.xsd",
      "/tmp/evil.xsd",       "..",
      "a\\..\\..\\evil.xsd", "\\evil.xsd",
      "C:/evil.xsd",         "C:evil.xsd",
  };
  for (const char* hostile : hostileNames) {
    TempFolder temp;
    // One level below the temporary folder, so that a file written by "../evil.xsd" would land
    // beside it and be seen by the check at the end.
    const fs::path target = temp.Path() / "inside";
    // The harmless entry comes first: nothing at all may be written.
    const auto archive = MakeArchive({{"4.01.00/ok.xsd", "ok"}, {hostile, "evil"}});
    try {
      UnpackSchemaArchive(archive, target);
      ADD_FAILURE() << "accepted " << hostile;
    } catch (const ESchemaArchiveError& e) {
      // The message has to quote the entry's name as it is in the archive.
      EXPECT_NE(std::string(e.what()).find(hostile), std::string::npos) << e.what();
    }
    EXPECT_TRUE(RelativeFiles(temp.Path()).empty()) << hostile;
  }
}

TEST(SchemaArchiveUnpackTest, AcceptsFolderEntriesAndNestedFiles) {
  TempFolder temp;
  // Two dots inside a name are no parent step, so v/a..b.xsd is accepted; the single dot in
  // w/./c.xsd is dropped, giving w/c.xsd; the entry v/ makes a folder and no file.
  UnpackSchemaArchive(MakeArchive({{"v/", ""}, {"v/a..b.xsd", "x"}, {"w/./c.xsd", "y"}}),
                      temp.Path());
  EXPECT_EQ(RelativeFiles(temp.Path()), (std::set<std::string>{"v/a..b.xsd", "w/c.xsd"}));
}

TEST(SchemaArchiveUnpackTest, RefusesBytesThatAreNoArchive) {
  TempFolder temp;
  const std::string text = "not a zip archive";
  const std::vector<unsigned char> bytes(text.begin(), text.end());
  EXPECT_THROW(UnpackSchemaArchive(bytes, temp.Path()), ESchemaArchiveError);
  // The refusal has to come before anything is written.
  EXPECT_TRUE(RelativeFiles(temp.Path()).empty());
}

TEST(SchemaArchiveUnpackTest, StartUnpacksIntoThePerUserSchemaFolder) {
  TempFolder temp;
  // ExtrairSchemasTiss takes no path and finds the user's data folder through this variable, so it
  // must be set before the call.
  ScopedEnv xdg("XDG_DATA_HOME", temp.Path().string());
  ExtrairSchemasTiss();
  const fs::path schema =
      temp.Path() / "MorvessaTISS/ZezovedUROZ/schemas/tiss/4.01.00/tissV4_01_00.xsd";
  EXPECT_EQ(ReadBytes(schema), ReadBytes(kSourceFolder / "4.01.00" / "tissV4_01_00.xsd"));
}

TEST_F(SchemaArchiveTest, SchemaFileOfKindAndVersion) {
  // Dots of the version become underscores in the file name. Monitoring schemas of the 3.x
  // versions lie in the version's folder, while 1.04.01 has a folder with a prefix:
  // monitoramento-1.04.01/tissMonitoramentoV1_04_01.xsd.
  const struct {
    TSchemaKind kind;
    const char* versao;
    const char* expected;
  } cases[] = {
      {TSchemaKind::Mensagem, "4.01.00", "4.01.00/tissV4_01_00.xsd"},
      {TSchemaKind::Mensagem, "2.01.03", "2.01.03/tissV2_01_03.xsd"},
      {TSchemaKind::Monitoramento, "3.02.00", "3.02.00/tissMonitoramentoV3_02_00.xsd"},
      {TSchemaKind::Monitoramento, "3.03.00", "3.03.00/tissMonitoramentoV3_03_00.xsd"},
      {TSchemaKind::Monitoramento, "1.04.01",
       "monitoramento-1.04.01/tissMonitoramentoV1_04_01.xsd"},
      {TSchemaKind::MonitoramentoQualidade, "3.03.01",
       "3.03.01/tissMonitoramentoQualidadeV3_03_01.xsd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SchemaFile(Unpacked(), c.kind, c.versao), Unpacked() / c.expected) << c.expected;
  }
}

TEST_F(SchemaArchiveTest, VersionWithoutSchemaIsReportedWithItsPath) {
  // The lookup depends on the kind as well as the version: 3.02.00 has a monitoring schema in the
  // test above but none for quality monitoring.
  const struct {
    TSchemaKind kind;
    const char* versao;
    const char* missing;
  } cases[] = {
      {TSchemaKind::Mensagem, "3.00.00", "3.00.00/tissV3_00_00.xsd"},
      {TSchemaKind::Mensagem, "3.03.00", "3.03.00/tissV3_03_00.xsd"},
      {TSchemaKind::MonitoramentoQualidade, "3.02.00",
       "3.02.00/tissMonitoramentoQualidadeV3_02_00.xsd"},
      {TSchemaKind::Monitoramento, "1.03.00",
       "monitoramento-1.03.00/tissMonitoramentoV1_03_00.xsd"},
  };
  for (const auto& c : cases) {
    try {
      // The path is not used; the call has to throw, and the message must hold the full path that
      // was looked for.
      SchemaFile(Unpacked(), c.kind, c.versao);
      ADD_FAILURE() << "found " << c.missing;
    } catch (const vexa::tiss::ESchemaNotFound& e) {
      EXPECT_EQ(std::string(e.what()),
                "Schema file " + (Unpacked() / c.missing).string() + " not found");
    }
  }
}

}  // namespace

namespace {

TEST(SchemaFolderTest, AFolderThatCannotBeWrittenGivesAPrivateOneRemovedAtTheEnd) {
  TempFolder temp;
  std::ofstream(temp.Path() / "arquivo") << "x";
  fs::path privateFolder;
  {
    // Below a file no folder can be made, whoever runs.
    const TSchemaFolder folder(temp.Path() / "arquivo" / "schemas");
    EXPECT_TRUE(folder.IsPrivate());
    // Kept outside the block, as the folder object is gone when its removal is checked.
    privateFolder = folder.Path();
    EXPECT_EQ(ReadBytes(privateFolder / "4.01.00" / "tissV4_01_00.xsd"),
              ReadBytes(kSourceFolder / "4.01.00" / "tissV4_01_00.xsd"));
    // Exactly mode 0700: the owner may read, write and enter, and group and others have no
    // permission bit.
    EXPECT_EQ(fs::status(privateFolder).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  EXPECT_FALSE(fs::exists(privateFolder));
}

TEST(SchemaFolderTest, AWritableFolderIsBroughtUpToDateAndKept) {
  TempFolder temp;
  // The folder does not exist yet, so the constructor has to create it as well as fill it.
  const fs::path place = temp.Path() / "schemas";
  {
    const TSchemaFolder folder(place);
    EXPECT_FALSE(folder.IsPrivate());
    EXPECT_EQ(folder.Path(), place);
  }
  // Read after the object has ended: a folder that is not private stays, along with the digest of
  // the archive it was filled from.
  EXPECT_EQ(ReadBytes(place / std::string(kDigestFileName)),
            std::string(EmbeddedSchemaArchiveDigest()));
  EXPECT_TRUE(fs::is_regular_file(place / "4.01.00" / "tissV4_01_00.xsd"));
}

// Whoever may plant a link in the schema folder must not get the schemas written through it,
// nor anything of the user's removed: what stands at a name of the folder that the program
// does not put there (a link, a FIFO, a folder with files in a schema's or the digest's place; a
// link, a FIFO or a file in a version folder's place) stays as it is, the update is refused
// naming it, and the schemas come whole from a private folder.
TEST(SchemaFolderTest, WhatStandsAtTheFoldersNamesStaysAndTheSchemasComeFromAPrivateFolder) {
  using vexa::test::TStanding;
  struct TCase {
    const char* Name;
    TStanding Standing;
  };
  std::vector<TCase> cases;
  for (const TStanding standing : vexa::test::kEveryStanding) {
    cases.push_back({"4.01.00/tissV4_01_00.xsd", standing});
    cases.push_back({"schemas.sha256", standing});
    // A folder at a version's name is left out because it is a normal state, which the next test
    // covers. A plain file there is an obstacle and is added after the loop.
    if (standing != TStanding::Folder) cases.push_back({"3.05.00", standing});
  }
  cases.push_back({"3.05.00", TStanding::File});
  for (const TCase& each : cases) {
    SCOPED_TRACE(std::string(vexa::test::NameOf(each.Standing)) + " at " + each.Name);
    TempFolder temp;
    // Sends the private folder into this case's temporary folder instead of the system's.
    ScopedEnv tmpdir("TMPDIR", temp.Path().string());
    const fs::path place = temp.Path() / "schemas";
    const fs::path name = place / each.Name;
    const fs::path usersFile = temp.Path() / "alheio.txt";
    // A link to a file points at the user's existing file; otherwise the target is a name where
    // nothing exists. The checks at the end show that the first kept its text and that the second
    // was not created.
    const fs::path linked =
        each.Standing == TStanding::LinkToFile ? usersFile : temp.Path() / "nenhum";
    std::ofstream(usersFile) << "de outro programa";
    // Makes the path up to the tested name but not the name itself: 4.01.00 for a schema, just the
    // schema folder for the digest or 3.05.00.
    fs::create_directories(name.parent_path());
    vexa::test::PutAt(name, each.Standing, linked);
    try {
      // Called directly first, because TSchemaFolder does not pass the refusal on and the name in
      // the error could not be checked through it.
      UpdateSchemaFolder(place);
      ADD_FAILURE() << "updated";
    } catch (const vexa::platform::EFileError& e) {
      EXPECT_EQ(e.File(), name) << e.what();
    }
    fs::path privateFolder;
    {
      // The same place again, now through the class that falls back instead of throwing.
      const TSchemaFolder folder(place);
      EXPECT_TRUE(folder.IsPrivate());
      privateFolder = folder.Path();
      ExpectEverySchema(privateFolder);
    }
    EXPECT_FALSE(fs::exists(privateFolder));
    // Checked after both attempts, so neither the refused update nor the removal of the private
    // folder may have touched it.
    EXPECT_TRUE(vexa::test::StandsAsPut(name, each.Standing, linked));
    EXPECT_EQ(ReadBytes(usersFile), "de outro programa");
    EXPECT_FALSE(fs::exists(temp.Path() / "nenhum"));
  }
}

// A folder of the user's in a version folder's place is that version's folder: the schemas go
// in beside what it holds, which stays. A schema of the right size but other bytes is found and
// written again.
TEST(SchemaFolderTest, AVersionFolderKeepsWhatElseItHoldsAndADamagedSchemaIsWrittenAgain) {
  TempFolder temp;
  const fs::path place = temp.Path() / "schemas";
  fs::create_directory(place);
  // Puts a folder with a file of the user's where the version folder is to be.
  vexa::test::PutAt(place / "3.05.00", vexa::test::TStanding::Folder, {});
  UpdateSchemaFolder(place);
  std::string changed = ReadBytes(place / "4.00.00" / "tissV4_00_00.xsd");
  // Replaces the first character by a space, or by a tab if it is a space already, so the content
  // differs for certain while the size stays. The digest file is unchanged too, so neither the
  // size nor that file can reveal the damage.
  changed[0] = changed[0] == ' ' ? '\t' : ' ';
  std::ofstream(place / "4.00.00" / "tissV4_00_00.xsd", std::ios::binary) << changed;

  const TSchemaFolder folder(place);
  EXPECT_FALSE(folder.IsPrivate());
  EXPECT_EQ(ReadBytes(place / "3.05.00" / vexa::test::kFolderFile), vexa::test::kFolderFileText);
  // The user's file and the digest are no schemas, and ExpectEverySchema accepts nothing else;
  // they are removed once their part of the test is done.
  fs::remove(place / "3.05.00" / vexa::test::kFolderFile);
  fs::remove(place / std::string(kDigestFileName));
  ExpectEverySchema(place);
}

// The private folders that runs killed before their end left are removed by the next run; one
// still in use (locked) stays, and so does anything else in the temporary folder.
TEST(SchemaFolderTest, PrivateFoldersThatKilledRunsLeftAreRemovedByTheNextOne) {
  TempFolder temp;
  ScopedEnv tmpdir("TMPDIR", temp.Path().string());
  // The first two names have the prefix of the private folders and differ in the lock taken below;
  // the third has another prefix and must be left alone.
  const fs::path left = temp.Path() / "zezoveduroz-schemas-Ab12Cd";
  const fs::path inUse = temp.Path() / "zezoveduroz-schemas-Ef34Gh";
  const fs::path other = temp.Path() / "outro-programa-XyZ123";
  for (const fs::path& folder : {left, inUse, other}) {
    fs::create_directories(folder / "4.01.00");
    std::ofstream(folder / "4.01.00" / "a.xsd") << "x";
  }
  // An flock belongs to this open descriptor, so it also holds against another open of the folder
  // in the same process. That lets one test play both the running program and the next run.
  const int lock = ::open(inUse.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  std::ofstream(temp.Path() / "arquivo") << "x";
  {
    // The place lies below a plain file, which forces a private folder; making it is what removes
    // the abandoned ones.
    const TSchemaFolder folder(temp.Path() / "arquivo" / "schemas");
    EXPECT_TRUE(folder.IsPrivate());
    EXPECT_EQ(folder.Path().parent_path(), temp.Path());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(inUse / "4.01.00" / "a.xsd"));
    EXPECT_TRUE(fs::exists(other / "4.01.00" / "a.xsd"));
    // This run's own folder is in use too.
    const TSchemaFolder second(temp.Path() / "arquivo" / "schemas");
    // Making the second folder looked for abandoned ones again, with the first still alive; its
    // schemas have to be there afterwards.
    EXPECT_TRUE(fs::exists(folder.Path() / "4.01.00" / "tissV4_01_00.xsd"));
  }
  ::close(lock);
  // Giving up the lock removes nothing by itself, and the end of the two objects took away their
  // own folders, not this one.
  EXPECT_TRUE(fs::exists(inUse));
}

}  // namespace
