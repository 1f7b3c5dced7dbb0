#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/ToolRun.h"
#include "tiss_conversion/ConversionTestSupport.h"

// tiss-convert end to end: its result, checked by tiss-check.
namespace conversion_test {
namespace {

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

class TissConvertToolTest : public testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& utf8) {
    const fs::path file = FFolder.Path() / name;
    std::ofstream(file, std::ios::binary) << vexa::platform::windows1252::FromUtf8(utf8);
    return file;
  }

  vexa::test::TToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments,
                               const fs::path& workingFolder = {}) {
    fs::create_directories(FDataHome.Path());
    return vexa::test::RunTool(tool, arguments, {FDataHome.Path(), workingFolder});
  }

  vexa::test::TempFolder FFolder;
  vexa::test::TempFolder FDataHome;
};

// The result is valid against its version's schema and carries the hash of its texts in
// Windows-1252, which tiss-check finds valid (with the note that UTF-8 would give another).
TEST_F(TissConvertToolTest, TheConvertedFileHasItsVersionAndAValidHash) {
  const fs::path source = Write("consulta.xml", FixtureText("3.02.02", "consulta"));
  const fs::path out = FFolder.Path() / "convertido.xml";
  const vexa::test::TToolRun convert =
      RunTool(ZEZ_TISS_CONVERT, {source.string(), "3.04.00", "-o", out.string()});
  ASSERT_EQ(convert.Status, 0) << convert.Errors;
  EXPECT_EQ(convert.Output, "");
  EXPECT_EQ(convert.Errors, "");

  const std::string bytes = ReadBytes(out);
  EXPECT_NE(bytes.find("Jos\xE9 Ara\xFAjo"), std::string::npos);
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(bytes))->Versao(), "3.04.00");

  const vexa::test::TToolRun check =
      RunTool(ZEZ_TISS_CHECK, {"--schemas", ZEZ_SCHEMA_DIR, "--format", "tsv", out.string()});
  const std::string prefix = out.string() + "\t";
  EXPECT_NE(check.Output.find(prefix + "success\t0\t0\ttiss.mensagem.namespace\t"),
            std::string::npos)
      << check.Output;
  EXPECT_NE(check.Output.find(prefix + "success\t0\t0\ttiss.mensagem.schema\t\t\tO XML está de "
                                       "acordo com o schema XSD da versão 3.04.00"),
            std::string::npos)
      << check.Output;
  EXPECT_NE(check.Output.find("\ttiss.mensagem.hash\t\t\tO hash informado no arquivo está válido "
                              "e de acordo com a codificação padronizada pelo TISS/ANS"),
            std::string::npos)
      << check.Output;
  EXPECT_EQ(ReadBytes(source),
            vexa::platform::windows1252::FromUtf8(FixtureText("3.02.02", "consulta")));
}

// Without -o the file itself is converted; an earlier version of the span converts down.
TEST_F(TissConvertToolTest, WithoutOutputTheFileItselfIsConverted) {
  const fs::path file = Write("odonto.xml", FixtureText("4.01.00", "odonto"));
  const vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, {file.string(), "4.00.00"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(ReadBytes(file)))->Versao(), "4.00.00");
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder.Path()), fs::directory_iterator()), 1);
}

// A conversion the chain refuses changes nothing.
TEST_F(TissConvertToolTest, AFileThatCannotBeConvertedIsLeftAlone) {
  const std::string text = FixtureText("4.00.00", "spsadt");
  const fs::path file = Write("spsadt.xml", text);
  const vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, {file.string(), "3.05.00"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Errors, "tiss-convert: " + file.string() +
                            ": Conversão não suportada da versão 4.00.00 para a versão 3.05.00.\n");
  EXPECT_EQ(ReadBytes(file), vexa::platform::windows1252::FromUtf8(text));
}

TEST_F(TissConvertToolTest, BadUsageAndUnreadableFilesExitWithTwo) {
  const fs::path file = Write("consulta.xml", FixtureText("3.04.00", "consulta"));
  const std::string usage = "usage: tiss-convert [-o OUT] [--] FILE VERSION\n";
  const struct {
    std::vector<std::string> Arguments;
    std::string Reason;
  } cases[] = {
      {{}, "expected FILE VERSION"},
      {{file.string()}, "expected FILE VERSION"},
      {{file.string(), "3.05.00", "extra"}, "expected FILE VERSION"},
      {{file.string(), "3.05.00", "-o"}, "option -o needs OUT"},
      {{"--quiet", file.string(), "3.05.00"}, "unknown option --quiet"},
      {{"-o", "a.xml", "-o", "b.xml", file.string(), "3.05.00"}, "option -o given twice"},
  };
  for (const auto& c : cases) {
    const vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, "tiss-convert: " + c.Reason + "\n" + usage);
  }
  const fs::path missing = FFolder.Path() / "nao-existe.xml";
  const vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, {missing.string(), "3.05.00"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors,
            "tiss-convert: cannot read " + missing.string() + ": No such file or directory\n");
  const vexa::test::TToolRun folder =
      RunTool(ZEZ_TISS_CONVERT, {FFolder.Path().string(), "3.05.00"});
  EXPECT_EQ(folder.Status, 2);
  EXPECT_EQ(folder.Errors,
            "tiss-convert: cannot read " + FFolder.Path().string() + ": Is a directory\n");
}

TEST_F(TissConvertToolTest, HelpShowsEveryOptionAndTheExitStatuses) {
  for (const char* help : {"--help", "-h"}) {
    const vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, {help});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Output.starts_with("usage: tiss-convert [-o OUT] [--] FILE VERSION\n"));
    EXPECT_NE(run.Output.find("\n  -o OUT "), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("\nExit status:\n  0  "), std::string::npos) << run.Output;
    EXPECT_EQ(run.Errors, "");
  }
}

// A name that starts with "-" is a file after "--".
TEST_F(TissConvertToolTest, FileNamesStartingWithADashFollowTheEndOfOptions) {
  Write("-odonto.xml", FixtureText("4.01.00", "odonto"));
  const vexa::test::TToolRun run =
      RunTool(ZEZ_TISS_CONVERT, {"--", "-odonto.xml", "4.00.00"}, FFolder.Path());
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(ReadBytes(FFolder.Path() / "-odonto.xml")))
                ->Versao(),
            "4.00.00");
}

// The output named as an existing folder: nothing is written, and the run says why.
TEST_F(TissConvertToolTest, AnOutputThatCannotBeWrittenIsAnErrorWithItsReason) {
  const fs::path source = Write("odonto.xml", FixtureText("4.01.00", "odonto"));
  fs::create_directory(FFolder.Path() / "pasta");
  const vexa::test::TToolRun run = RunTool(
      ZEZ_TISS_CONVERT, {source.string(), "4.00.00", "-o", (FFolder.Path() / "pasta").string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors, "tiss-convert: cannot write " + (FFolder.Path() / "pasta").string() +
                            ": Is a directory\n");
  EXPECT_TRUE(fs::is_empty(FFolder.Path() / "pasta"));
}

// A write that the file-size limit stops: the run says why and ends with 2, the file as it was
// and nothing left beside it.
TEST_F(TissConvertToolTest, AWriteStoppedByTheFileSizeLimitFailsWithItsReason) {
  const std::string bytes = vexa::platform::windows1252::FromUtf8(FixtureText("4.01.00", "odonto"));
  const fs::path file = Write("odonto.xml", FixtureText("4.01.00", "odonto"));
  ASSERT_GT(bytes.size(), 2048u);
  // ulimit -f counts blocks of 512 bytes in the POSIX shell.
  const vexa::test::TToolRun run = RunTool("sh", {"-c", "ulimit -f 2 && exec \"$0\" \"$@\"",
                                                  ZEZ_TISS_CONVERT, file.string(), "4.00.00"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors, "tiss-convert: cannot write " + file.string() + ": File too large\n");
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder.Path()), fs::directory_iterator()), 1);
}

// A file that its owner made read-only, in a folder the owner may write: refused, not replaced.
// (The super-user may write any file, so the tool runs as another user there.)
TEST_F(TissConvertToolTest, AReadOnlyFileIsRefusedWithItsReason) {
  const fs::path folder = FFolder.Path() / "lotes";
  fs::create_directory(folder);
  const fs::path file = Write("lotes/odonto.xml", FixtureText("4.01.00", "odonto"));
  const std::string bytes = ReadBytes(file);
  ::chmod(folder.c_str(), 0777);
  ::chmod(file.c_str(), 0444);
  std::vector<std::string> arguments;
  fs::path tool = ZEZ_TISS_CONVERT;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    tool = vexa::test::CopyForEveryUser(tool, FFolder.Path() / "ferramenta");
    arguments = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  arguments.insert(arguments.end(), {tool.string(), file.string(), "4.00.00"});
  const vexa::test::TToolRun run = RunTool("env", arguments);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors, "tiss-convert: cannot write " + file.string() + ": Permission denied\n");
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// In place through a symbolic link: the link stays a link, the patient file keeps its mode 0600,
// and a FILE.tmp of the user's is left alone. Another hard link keeps the old content.
TEST_F(TissConvertToolTest, AnInPlaceConversionKeepsLinksModeAndTheUsersFiles) {
  const std::string text = FixtureText("4.01.00", "odonto");
  fs::create_directory(FFolder.Path() / "dados");
  const fs::path real = Write("dados/odonto.xml", text);
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, FFolder.Path() / "elo.xml");
  fs::create_hard_link(real, FFolder.Path() / "copia.xml");
  std::ofstream(FFolder.Path() / "elo.xml.tmp") << "do usuário";
  std::ofstream(FFolder.Path() / "dados" / "odonto.xml.tmp") << "do usuário";

  const vexa::test::TToolRun run =
      RunTool(ZEZ_TISS_CONVERT, {(FFolder.Path() / "elo.xml").string(), "4.00.00"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_TRUE(fs::is_symlink(FFolder.Path() / "elo.xml"));
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(ReadBytes(real)))->Versao(), "4.00.00");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadBytes(FFolder.Path() / "elo.xml.tmp"), "do usuário");
  EXPECT_EQ(ReadBytes(FFolder.Path() / "dados" / "odonto.xml.tmp"), "do usuário");
  EXPECT_EQ(ReadBytes(FFolder.Path() / "copia.xml"), vexa::platform::windows1252::FromUtf8(text));
  EXPECT_EQ(
      std::distance(fs::directory_iterator(FFolder.Path() / "dados"), fs::directory_iterator()), 2);
}

// To 4.00.00 a consultation gets an empty regime of attendance: the file is written, each schema
// error is printed with its position, and the run ends with 1.
TEST_F(TissConvertToolTest, AResultThatIsNotValidAgainstItsSchemaIsWrittenAndReported) {
  const fs::path file = Write("consulta.xml", FixtureText("3.04.00", "consulta"));
  const vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, {file.string(), "4.00.00"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(ReadBytes(file)))->Versao(), "4.00.00");
  EXPECT_TRUE(run.Output.starts_with(file.string() + ":48:60: error: Elemento '{")) << run.Output;
  EXPECT_NE(run.Output.find("regimeAtendimento"), std::string::npos);
  EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1);
  EXPECT_EQ(run.Errors, "tiss-convert: " + file.string() +
                            " was written but is not valid against the schema of 4.00.00\n");
}

}  // namespace
}  // namespace conversion_test
