#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/PlantedLinks.h"
#include "support/StandardParser.h"
#include "support/TempFolder.h"
#include "support/TextEdits.h"
#include "support/ToolRun.h"
#include "tiss_conversion/ConversionTestSupport.h"
#include "xml/XmlTextReading.h"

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

  // The bytes that tiss-convert -o writes at out, source converted to version, which it ends with
  // exit 0 and nothing on standard error: their hash tiss-check finds valid in ISO-8859-1, and
  // so does the MD5 of the texts libxml2 reads.
  std::string ConvertedUnderAValidHash(const fs::path& source, const fs::path& out,
                                       const std::string& version) {
    const vexa::test::TToolRun run =
        RunTool(ZEZ_TISS_CONVERT, {"-o", out.string(), source.string(), version});
    EXPECT_EQ(run.Status, 0) << run.Errors;
    EXPECT_EQ(run.Errors, "");
    const vexa::test::TToolRun check =
        RunTool(ZEZ_TISS_CHECK, {"--schemas", ZEZ_SCHEMA_DIR, "--format", "tsv", out.string()});
    EXPECT_NE(check.Output.find("\ttiss.mensagem.hash\t\t\tO hash informado no arquivo está "
                                "válido e de acordo com a codificação padronizada pelo TISS/ANS"),
              std::string::npos)
        << check.Output;
    const std::string written = ReadBytes(out);
    EXPECT_EQ(vexa::test::ReadAsStandardParser(written, "hash").Values,
              std::vector<std::string>{
                  vexa::test::StandardHash(written, vexa::test::TDigestEncoding::Iso88591)});
    return written;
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

// --in-place converts the file itself; an earlier version of the span converts down.
TEST_F(TissConvertToolTest, InPlaceTheFileItselfIsConverted) {
  const fs::path file = Write("odonto.xml", FixtureText("4.01.00", "odonto"));
  const vexa::test::TToolRun run =
      RunTool(ZEZ_TISS_CONVERT, {"--in-place", file.string(), "4.00.00"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(ReadBytes(file)))->Versao(), "4.00.00");
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder.Path()), fs::directory_iterator()), 1);
}

// "-o -" writes the converted file on standard output, nothing else there.
TEST_F(TissConvertToolTest, ADashAsOutputIsStandardOutput) {
  const std::string text = FixtureText("4.01.00", "odonto");
  const fs::path file = Write("odonto.xml", text);
  const vexa::test::TToolRun run =
      RunTool(ZEZ_TISS_CONVERT, {"-o", "-", file.string(), "4.00.00"}, FFolder.Path());
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "");
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(run.Output))->Versao(), "4.00.00");
  EXPECT_EQ(ReadBytes(file), vexa::platform::windows1252::FromUtf8(text));
  EXPECT_FALSE(fs::exists(FFolder.Path() / "-"));
}

// A conversion the chain refuses changes nothing.
TEST_F(TissConvertToolTest, AFileThatCannotBeConvertedIsLeftAlone) {
  const std::string text = FixtureText("4.00.00", "spsadt");
  const fs::path file = Write("spsadt.xml", text);
  const vexa::test::TToolRun run =
      RunTool(ZEZ_TISS_CONVERT, {"--in-place", file.string(), "3.05.00"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Errors, "tiss-convert: " + file.string() +
                            ": Conversão não suportada da versão 4.00.00 para a versão 3.05.00.\n");
  EXPECT_EQ(ReadBytes(file), vexa::platform::windows1252::FromUtf8(text));
}

// A file that does not parse, and an empty one, get the reason at its place, as tiss-check
// gives it.
TEST_F(TissConvertToolTest, ABrokenFileIsToldAtItsLineAndColumnInTissChecksWords) {
  std::string text = FixtureText("3.02.02", "consulta");
  text.replace(text.find("</ans:CBOS>"), 11, "</ans:CBOX>");
  const fs::path broken = Write("quebrado.xml", text);
  const fs::path empty = Write("vazio.xml", "");
  const std::pair<fs::path, std::string> cases[] = {
      {broken,
       ":46:31: error: A marca de fechamento </ans:CBOX> não corresponde ao elemento "
       "aberto <ans:CBOS>.\n"},
      {empty, ":0:0: error: Xml is empty\n"},
  };
  for (const auto& [file, line] : cases) {
    SCOPED_TRACE(file.filename().string());
    const vexa::test::TToolRun run = RunTool(
        ZEZ_TISS_CONVERT, {file.string(), "3.04.00", "-o", (FFolder.Path() / "o.xml").string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Errors.substr(0, run.Errors.find('\n') + 1), file.string() + line);
    const vexa::test::TToolRun check =
        RunTool(ZEZ_TISS_CHECK, {"--schemas", ZEZ_SCHEMA_DIR, "--quiet", file.string()});
    EXPECT_EQ(run.Errors, check.Output);
    EXPECT_FALSE(fs::exists(FFolder.Path() / "o.xml"));
  }
}

TEST_F(TissConvertToolTest, BadUsageAndUnreadableFilesExitWithTwo) {
  const fs::path file = Write("consulta.xml", FixtureText("3.04.00", "consulta"));
  const std::string usage =
      "usage: tiss-convert (-o OUT | --in-place) [--regime CODE] [--] FILE VERSION\n";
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
      {{file.string(), "4.01.00"}, "give -o OUT or --in-place"},
      {{"-o", "a.xml", "--in-place", file.string(), "4.01.00"},
       "give -o OUT or --in-place, not both"},
      {{"--in-place", "-", "4.01.00"}, "--in-place needs a FILE, not standard input"},
      {{"--in-place", "--regime", "06", file.string(), "4.01.00"},
       "--regime 06: not a regime of attendance of version 4.01.00 (01, 02, 03, 04, 05)"},
      {{"--in-place", "--regime=1", file.string(), "4.00.00"},
       "--regime 1: not a regime of attendance of version 4.00.00 (01, 02, 03, 04, 05)"},
      {{"--in-place", "--regime", "01", file.string(), "3.05.00"},
       "--regime: version 3.05.00 has no regime of attendance"},
  };
  for (const auto& c : cases) {
    const vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, "tiss-convert: " + c.Reason + "\n" + usage);
    EXPECT_EQ(ReadBytes(file),
              vexa::platform::windows1252::FromUtf8(FixtureText("3.04.00", "consulta")));
  }
  const fs::path missing = FFolder.Path() / "nao-existe.xml";
  const vexa::test::TToolRun run =
      RunTool(ZEZ_TISS_CONVERT, {"--in-place", missing.string(), "3.05.00"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors,
            "tiss-convert: cannot read " + missing.string() + ": No such file or directory\n");
  const vexa::test::TToolRun folder =
      RunTool(ZEZ_TISS_CONVERT, {"--in-place", FFolder.Path().string(), "3.05.00"});
  EXPECT_EQ(folder.Status, 2);
  EXPECT_EQ(folder.Errors,
            "tiss-convert: cannot read " + FFolder.Path().string() + ": Is a directory\n");
}

TEST_F(TissConvertToolTest, HelpShowsEveryOptionAndTheExitStatuses) {
  for (const char* help : {"--help", "-h"}) {
    const vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, {help});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Output.starts_with(
        "usage: tiss-convert (-o OUT | --in-place) [--regime CODE] [--] FILE VERSION\n"));
    for (const char* option : {"\n  -o OUT ", "\n  --in-place ", "\n  --regime CODE "}) {
      EXPECT_NE(run.Output.find(option), std::string::npos) << option;
    }
    EXPECT_NE(run.Output.find("\nExit status:\n  0  "), std::string::npos) << run.Output;
    EXPECT_EQ(run.Errors, "");
  }
}

// A name that starts with "-" is a file after "--".
TEST_F(TissConvertToolTest, FileNamesStartingWithADashFollowTheEndOfOptions) {
  Write("-odonto.xml", FixtureText("4.01.00", "odonto"));
  const vexa::test::TToolRun run =
      RunTool(ZEZ_TISS_CONVERT, {"--in-place", "--", "-odonto.xml", "4.00.00"}, FFolder.Path());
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

// An output name where another user planted a link in a shared folder is refused with one line,
// the file it names untouched and nothing left beside it; the user's own link there, and in his
// own folder, is followed.
TEST_F(TissConvertToolTest, ALinkPlantedInASharedFolderIsNotFollowed) {
  const fs::path source = Write("odonto.xml", FixtureText("4.01.00", "odonto"));
  const fs::path shared = FFolder.Path() / "comum";
  vexa::test::MakeSharedFolder(shared);
  const fs::path victim = Write("vitima.txt", "do usuário");
  const fs::path planted = shared / "saida.xml";
  if (const std::string why = vexa::test::PlantForeignLink(victim, planted); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const vexa::test::TToolRun run =
      RunTool(ZEZ_TISS_CONVERT, {"-o", planted.string(), source.string(), "4.00.00"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors, "tiss-convert: cannot write " + planted.string() +
                            ": a link made by another user in a shared folder; not followed\n");
  EXPECT_EQ(vexa::platform::windows1252::ToUtf8(ReadBytes(victim)), "do usuário");
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);

  for (const fs::path& own : {shared / "meu.xml", FFolder.Path() / "meu.xml"}) {
    SCOPED_TRACE(own.string());
    const fs::path target = FFolder.Path() / ("alvo-" + own.parent_path().filename().string());
    fs::create_symlink(target, own);
    const vexa::test::TToolRun followed =
        RunTool(ZEZ_TISS_CONVERT, {"-o", own.string(), source.string(), "4.00.00"});
    ASSERT_EQ(followed.Status, 0) << followed.Errors;
    EXPECT_TRUE(fs::is_symlink(own));
    const std::string written = ReadBytes(target);
    EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(written))->Versao(), "4.00.00");
    EXPECT_EQ(vexa::test::ReadAsStandardParser(written, "Padrao").Values,
              std::vector<std::string>{"4.00.00"});
  }
}

// A write that the file-size limit stops: the run says why and ends with 2, the file as it was
// and nothing left beside it; so does the unpacking of the schemas that the check needs, before
// anything is written.
TEST_F(TissConvertToolTest, AWriteStoppedByTheFileSizeLimitFailsWithItsReason) {
  const std::string bytes = vexa::platform::windows1252::FromUtf8(FixtureText("4.01.00", "odonto"));
  const fs::path file = Write("odonto.xml", FixtureText("4.01.00", "odonto"));
  ASSERT_GT(bytes.size(), 2048u);
  // ulimit -f counts blocks of 512 bytes in the POSIX shell.
  const auto limited = [&] {
    return RunTool("sh", {"-c", "ulimit -f 2 && exec \"$0\" \"$@\"", ZEZ_TISS_CONVERT, "--in-place",
                          file.string(), "4.00.00"});
  };
  vexa::test::TToolRun run = limited();
  EXPECT_EQ(run.Status, 2);
  EXPECT_TRUE(run.Errors.starts_with("tiss-convert: cannot write ")) << run.Errors;
  EXPECT_TRUE(run.Errors.ends_with(".xsd: File too large\n")) << run.Errors;
  EXPECT_EQ(ReadBytes(file), bytes);

  // With the schemas unpacked by a run before, the file's own write is what the limit stops.
  ASSERT_EQ(RunTool(ZEZ_TISS_CONVERT, {"-o", "-", file.string(), "4.00.00"}).Status, 0);
  run = limited();
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Errors, "tiss-convert: cannot write " + file.string() + ": File too large\n");
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder.Path()), fs::directory_iterator()), 1);
}

// A file that its owner made read-only, in a folder the owner may write: refused, not replaced.
// (The super-user may write any file, so the tool runs as another user there.)
TEST_F(TissConvertToolTest, AReadOnlyFileIsRefusedWithItsReason) {
  if (const std::string why = vexa::test::WhyNoOtherUserReaches(FFolder.Path()); !why.empty()) {
    GTEST_SKIP() << why;
  }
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
    // Its schemas are unpacked under a temporary folder it may write.
    arguments = {"TMPDIR=" + vexa::test::TemporaryFolderForEveryUser(FFolder.Path()).string(),
                 "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  arguments.insert(arguments.end(), {tool.string(), "--in-place", file.string(), "4.00.00"});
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
      RunTool(ZEZ_TISS_CONVERT, {"--in-place", (FFolder.Path() / "elo.xml").string(), "4.00.00"});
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

// To 4.01.00 a consultation and an SP/SADT batch get an empty regime of attendance: with -o the
// result is written and each schema error printed with its position (the namespace left out);
// --in-place leaves the file as it was; --regime fills every guide's regime and the result is
// valid.
TEST_F(TissConvertToolTest, AResultThatFailsItsSchemaIsNeverWrittenInPlace) {
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
      ++found;
    }
    return found;
  };
  // The consultation batch with its guide written three times.
  std::string consultas = FixtureText("3.04.00", "consulta");
  const std::size_t begin = consultas.find("<ans:guiaConsulta>");
  const std::size_t end = consultas.find("</ans:guiaConsulta>") + 19;
  const std::string copy = consultas.substr(begin, end - begin);
  consultas.insert(end, copy + copy);
  const struct {
    std::string Kind;
    std::string Text;
    std::string Guide;
  } cases[] = {
      {"consulta", consultas, "<ans:guiaConsulta>"},
      {"spsadt", FixtureText("3.04.00", "spsadt"), "<ans:guiaSP-SADT>"},
  };
  for (const auto& [kind, text, guide] : cases) {
    SCOPED_TRACE(kind);
    const fs::path file = Write(kind + ".xml", text);
    const fs::path out = FFolder.Path() / (kind + "-4.xml");

    vexa::test::TToolRun run =
        RunTool(ZEZ_TISS_CONVERT, {"-o", out.string(), file.string(), "4.01.00"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(ReadBytes(out)))->Versao(), "4.01.00");
    EXPECT_TRUE(run.Errors.starts_with(out.string() + ":")) << run.Errors;
    EXPECT_NE(run.Errors.find(": error: Elemento 'regimeAtendimento'"), std::string::npos)
        << run.Errors;
    EXPECT_EQ(run.Errors.find("{http"), std::string::npos) << run.Errors;
    EXPECT_TRUE(run.Errors.ends_with("tiss-convert: " + out.string() +
                                     " was written but is not valid against the schema of "
                                     "4.01.00\n"))
        << run.Errors;

    run = RunTool(ZEZ_TISS_CONVERT, {"--in-place", file.string(), "4.01.00"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Errors.starts_with(file.string() + ":")) << run.Errors;
    EXPECT_TRUE(run.Errors.ends_with("tiss-convert: " + file.string() +
                                     " was left as it was: the result is not valid against the "
                                     "schema of 4.01.00\n"))
        << run.Errors;
    EXPECT_EQ(ReadBytes(file), vexa::platform::windows1252::FromUtf8(text));

    run = RunTool(ZEZ_TISS_CONVERT, {"--in-place", "--regime", "01", file.string(), "4.01.00"});
    ASSERT_EQ(run.Status, 0) << run.Errors;
    EXPECT_EQ(run.Errors, "");
    const std::string converted = vexa::platform::windows1252::ToUtf8(ReadBytes(file));
    EXPECT_EQ(Bind(converted)->Versao(), "4.01.00");
    EXPECT_EQ(count(converted, "<ans:regimeAtendimento>01</ans:regimeAtendimento>"),
              count(text, guide));
    EXPECT_EQ(count(converted, "<ans:regimeAtendimento"), count(text, guide));
    if (kind == "consulta") {
      EXPECT_EQ(count(text, guide), 3u);
    }
  }
}

// A document type declaration is refused with the validation's reason before its entities are
// expanded, as for a file that is no guide batch: nothing is written.
TEST_F(TissConvertToolTest, ADoctypeIsRefusedAndNothingIsWritten) {
  const fs::path file =
      fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "doctype" / "lote-odonto-entidade.xml";
  const fs::path out = FFolder.Path() / "convertido.xml";
  for (const std::string& target : {out.string(), std::string("-")}) {
    SCOPED_TRACE(target);
    const vexa::test::TToolRun run =
        RunTool(ZEZ_TISS_CONVERT, {"-o", target, file.string(), "4.00.00"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.Errors, file.string() +
                              ":2:1: error: O arquivo contém uma declaração de tipo de documento "
                              "(DOCTYPE), que um arquivo TISS não tem: ele não é validado.\n" +
                              file.string() +
                              ": 0 erros fatais, 1 erro, 0 avisos, 0 informações, 0 sucessos\n");
    EXPECT_FALSE(fs::exists(out));
  }
}

// An output that is the input, by its name, through a link or as standard input, is refused
// before anything is read or written: the input stays as it was.
TEST_F(TissConvertToolTest, AnOutputThatIsTheInputIsRefused) {
  const std::string text = FixtureText("4.01.00", "odonto");
  const fs::path file = Write("odonto.xml", text);
  const fs::path link = FFolder.Path() / "atalho.xml";
  fs::create_symlink(file, link);
  const fs::path hard = FFolder.Path() / "outro-nome.xml";
  fs::create_hard_link(file, hard);
  const struct {
    std::string Tool;
    std::vector<std::string> Arguments;
    fs::path Output;
  } cases[] = {
      {ZEZ_TISS_CONVERT, {"-o", file.string(), file.string(), "4.00.00"}, file},
      {ZEZ_TISS_CONVERT, {"-o", link.string(), file.string(), "4.00.00"}, link},
      {ZEZ_TISS_CONVERT, {"-o", file.string(), link.string(), "4.00.00"}, file},
      {ZEZ_TISS_CONVERT, {"-o", hard.string(), file.string(), "4.00.00"}, hard},
      {"sh",
       {"-c", "exec \"$0\" -o \"$1\" - 4.00.00 <\"$1\"", ZEZ_TISS_CONVERT, file.string()},
       file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments.front() + " " + c.Arguments[1]);
    const vexa::test::TToolRun run = RunTool(c.Tool, c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Errors, "tiss-convert: " + c.Output.string() +
                              ": is the input file; choose another output\n");
    EXPECT_EQ(ReadBytes(file), vexa::platform::windows1252::FromUtf8(text));
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
  }
}

// The converted file reads to another system, obeying its declaration, as the program reads
// the original: an accent written as a reference stays one (a raw byte would not be UTF-8, or
// would spell another character), the raw accents of a UTF-8 or an ISO-8859-1 file stay byte
// for byte, and a value that comments, processing instructions or CDATA sections split keeps
// all its text.
TEST_F(TissConvertToolTest, TheResultReadsTheSameToAParserObeyingItsDeclaration) {
  const fs::path folder = fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "encoding";
  const std::string references = ReadBytes(folder / "internacao-utf8-referencias.xml");
  const std::string undeclared = ReadBytes(folder / "internacao-sem-declaracao.xml");
  const std::string split = ReadBytes(folder / "internacao-valores-partidos.xml");
  const std::string referenced = "&#201;xerese de les&#227;o";
  const std::string utf8Bytes = "\xC3\x89xerese de les\xC3\xA3o";
  const std::string latin1Bytes = "\xC9xerese de les\xE3o";
  struct TCase {
    const char* Label;
    std::string Bytes;
    std::vector<std::string> Kept;
  };
  const TCase cases[] = {
      {"UTF-8, references", references, {referenced}},
      {"UTF-8, values split by markup", split, {referenced}},
      {"no declaration, references that spell UTF-8",
       undeclared,
       {referenced, "cobran&#195;&#167;a"}},
      {"UTF-8, its own bytes",
       vexa::test::Replaced(references, referenced, utf8Bytes),
       {utf8Bytes}},
      {"ISO-8859-1, raw accents",
       vexa::test::Replaced(vexa::test::Replaced(references, "UTF-8", "ISO-8859-1"), referenced,
                            latin1Bytes),
       {latin1Bytes}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const fs::path source = FFolder.Path() / "fonte.xml";
    std::ofstream(source, std::ios::binary) << c.Bytes;
    const fs::path out = FFolder.Path() / "convertido.xml";
    const vexa::test::TToolRun run =
        RunTool(ZEZ_TISS_CONVERT, {source.string(), "4.00.00", "-o", out.string()});
    ASSERT_EQ(run.Status, 0) << run.Errors;
    const std::string bytes = ReadBytes(out);
    for (const std::string& kept : c.Kept) EXPECT_NE(bytes.find(kept), std::string::npos) << kept;
    for (const char* element : {"descricaoProcedimento", "observacao", "numeroGuiaPrestador"}) {
      const vexa::test::TStandardReading before =
          vexa::test::ReadAsStandardParser(c.Bytes, element);
      const vexa::test::TStandardReading after = vexa::test::ReadAsStandardParser(bytes, element);
      ASSERT_TRUE(after.WellFormed) << after.Error;
      EXPECT_EQ(after.Values, before.Values) << element;
    }
    EXPECT_EQ(vexa::test::ReadAsStandardParser(bytes, "descricaoProcedimento").Values.front(),
              "\xC3\x89xerese de les\xC3\xA3o");
  }
}

// A result whose bytes a parser obeying its declaration refuses (an accent where no reference
// may stand under a US-ASCII declaration, or a byte Windows-1252 leaves unassigned under its
// declaration, a name that is no encoding the program knows, UTF-16
// over 8-bit bytes, a set that reads ASCII's signs as other letters) is an error at its place, on
// the line where xmllint finds it, and fails the run as a schema error does: -o writes it, to a
// file or to standard output; --in-place leaves the file byte for byte.
TEST_F(TissConvertToolTest, AResultThatContradictsItsDeclarationIsAnErrorAtItsPlace) {
  const std::string utf8 = ReadBytes(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "encoding" /
                                     "internacao-utf8-referencias.xml");
  const std::string ascii =
      vexa::test::Replaced(utf8, "encoding=\"UTF-8\"", "encoding=\"US-ASCII\"");
  const std::string cabecalho = "<ans:cabecalho>";
  struct TCase {
    const char* Label;
    std::string Bytes;
    int Line;
    std::optional<int> Column;
    std::string Reason;  // a part of it
    std::optional<int> ParserLine = std::nullopt;  // where xmllint refuses it, if not on Line
  };
  const TCase cases[] = {
      {"a comment", vexa::test::Replaced(ascii, cabecalho, cabecalho + "\n    <!-- Revis\xE3o -->"),
       4, 15,
       "O caractere \"ã\" está no comentário da linha 4, onde o programa não consegue gravá-lo "
       "em US-ASCII"},
      {"a byte Windows-1252 leaves unassigned, in a comment",
       vexa::test::Replaced(
           vexa::test::Replaced(utf8, "encoding=\"UTF-8\"", "encoding=\"windows-1252\""), cabecalho,
           cabecalho + "\n    <!-- Revis\x81o -->"),
       4, 15,
       "O caractere \"\xC2\x81\" está no comentário da linha 4, onde o programa não consegue "
       "gravá-lo em windows-1252"},
      {"a processing instruction",
       vexa::test::Replaced(ascii, cabecalho, cabecalho + "\n    <?nota Revis\xE3o?>"), 4, 17,
       "O caractere \"ã\" está na instrução de processamento (<?...?>) da linha 4"},
      {"a name", vexa::test::Replaced(ascii, "xmlns:ans=", "xmlns:an\xE7=\"urn:x\" xmlns:ans="), 2,
       std::nullopt, "O caractere \"ç\" está no nome de um elemento ou atributo da linha 2"},
      {"a name that is no encoding",
       vexa::test::Replaced(utf8, "encoding=\"UTF-8\"", "encoding=\"ANSI\""), 1, 31,
       "A codificação \"ANSI\""},
      {"UTF-16 over 8-bit bytes",
       vexa::test::Replaced(utf8, "encoding=\"UTF-8\"", "encoding=\"UTF-16\""), 1, 31,
       "\"UTF-16\""},
      {"a national 7-bit set over ASCII bytes, whose \"#\" is \"£\"",
       vexa::test::Replaced(utf8, "encoding=\"UTF-8\"", "encoding=\"ISO646-ES\""), 1, 31,
       "A codificação \"ISO646-ES\"", 75},
  };
  const std::string faults = "has bytes that do not agree with the encoding it declares\n";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const fs::path source = FFolder.Path() / "fonte.xml";
    std::ofstream(source, std::ios::binary) << c.Bytes;
    const fs::path out = FFolder.Path() / "convertido.xml";
    const auto expectError = [&](const vexa::test::TToolRun& run, const std::string& name) {
      EXPECT_EQ(run.Status, 1);
      const std::string place = fmt::format("{}:{}:", name, c.Line);
      EXPECT_TRUE(run.Errors.starts_with(place)) << run.Errors;
      if (c.Column) {
        EXPECT_TRUE(run.Errors.starts_with(fmt::format("{}{}: error: ", place, *c.Column)))
            << run.Errors;
      }
      EXPECT_NE(run.Errors.find(c.Reason), std::string::npos) << run.Errors;
    };

    vexa::test::TToolRun run =
        RunTool(ZEZ_TISS_CONVERT, {"-o", out.string(), source.string(), "4.00.00"});
    expectError(run, out.string());
    EXPECT_TRUE(
        run.Errors.ends_with("tiss-convert: " + out.string() + " was written but " + faults))
        << run.Errors;
    const std::string written = ReadBytes(out);
    EXPECT_FALSE(vexa::test::ReadAsStandardParser(written, "Padrao").WellFormed);
    const vexa::test::TToolRun xmllint = RunTool("xmllint", {"--noout", out.string()});
    EXPECT_NE(xmllint.Status, 0);
    // The first of its errors with a place: those of its decoders come without one.
    const std::size_t placed = xmllint.Errors.find(out.string() + ":");
    EXPECT_NE(placed, std::string::npos) << xmllint.Errors;
    EXPECT_EQ(placed, xmllint.Errors.find(fmt::format("{}:{}: parser error", out.string(),
                                                      c.ParserLine.value_or(c.Line))))
        << xmllint.Errors;

    run = RunTool(ZEZ_TISS_CONVERT, {"-o", "-", source.string(), "4.00.00"});
    expectError(run, "-");
    EXPECT_EQ(run.Output, written);

    run = RunTool(ZEZ_TISS_CONVERT, {"--in-place", source.string(), "4.00.00"});
    expectError(run, source.string());
    EXPECT_TRUE(run.Errors.ends_with("tiss-convert: " + source.string() +
                                     " was left as it was: the result " + faults))
        << run.Errors;
    EXPECT_EQ(ReadBytes(source), c.Bytes);
  }
}

// A UTF-8 batch with one stray Windows-1252 byte is converted as its writer meant it, wherever
// the byte stands (a value after accents, a comment, a processing instruction, a name): the
// stray byte's character is written in UTF-8, and the new hash, that of the text the written
// bytes read back as, is valid to tiss-check; a standard parser reads every value so.
TEST_F(TissConvertToolTest, AStrayByteIsConvertedAsItsCharacterUnderAHashItsTextConfirms) {
  const fs::path folder = fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "encoding";
  const std::string utf8 = ReadBytes(folder / "internacao-utf8-referencias.xml");
  const std::string cabecalho = "<ans:cabecalho>";
  const struct {
    const char* Label;
    std::string Bytes;
    std::string Stray;
    std::string Character;
  } cases[] = {
      {"a value after accents", ReadBytes(folder / "internacao-utf8-um-byte-e3-apos-acentos.xml"),
       "\xE3", "\xC3\xA3"},
      {"a comment", vexa::test::Replaced(utf8, cabecalho, cabecalho + "\n    <!-- Revis\xE3o -->"),
       "\xE3", "\xC3\xA3"},
      {"a processing instruction",
       vexa::test::Replaced(utf8, cabecalho, cabecalho + "\n    <?nota Revis\xE3o?>"), "\xE3",
       "\xC3\xA3"},
      {"a name", vexa::test::Replaced(utf8, "xmlns:ans=", "xmlns:an\xE7=\"urn:x\" xmlns:ans="),
       "\xE7", "\xC3\xA7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const fs::path source = FFolder.Path() / "fonte.xml";
    std::ofstream(source, std::ios::binary) << c.Bytes;
    const fs::path out = FFolder.Path() / "convertido.xml";
    const std::string written = ConvertedUnderAValidHash(source, out, "4.00.00");
    const std::string meant = vexa::test::Replaced(c.Bytes, c.Stray, c.Character);
    EXPECT_EQ(written.find(c.Stray), std::string::npos);
    for (const char* element : {"descricaoProcedimento", "nomeProf", "observacao"}) {
      const vexa::test::TStandardReading after = vexa::test::ReadAsStandardParser(written, element);
      ASSERT_TRUE(after.WellFormed) << after.Error;
      EXPECT_EQ(after.Values, vexa::test::ReadAsStandardParser(meant, element).Values) << element;
    }
    EXPECT_EQ(RunTool("xmllint", {"--noout", out.string()}).Status, 0);
  }
}

// A value on two lines is converted under the hash of the text as written: a file whose lines
// end in LF keeps them and the value's LF; one whose lines end in CR LF is written as before, its
// value's break a LF that the program reads as CR LF, as the file's. The program and libxml2
// read the value back, and tiss-check and the MD5 of the texts libxml2 reads confirm the hash.
TEST_F(TissConvertToolTest, AValueOnTwoLinesIsConvertedUnderAHashItsTextConfirms) {
  const fs::path fixture = fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "quebras-de-linha" /
                           "consulta-lf-observacao-em-duas-linhas.xml";
  // xmllint's verdict on a file against an ANS XSD.
  const auto schemaValid = [&](const fs::path& file, const std::string& xsd) {
    return RunTool("xmllint",
                   {"--noout", "--schema", std::string(ZEZ_SCHEMA_DIR) + "/" + xsd, file.string()})
               .Status == 0;
  };
  EXPECT_TRUE(schemaValid(fixture, "4.00.00/tissV4_00_00.xsd"));
  const std::string lf = ReadBytes(fixture);
  const std::string value = "Retorno em 30 dias.\nTrazer os exames e a prescri\xC3\xA7\xC3\xA3o.";
  const struct {
    const char* Label;
    std::string Bytes;
    std::string LineBreak;
  } cases[] = {
      {"lines ending in LF", lf, "\n"},
      {"lines ending in CR LF", vexa::test::ReplacedAll(lf, "\n", "\r\n"), "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const fs::path source = FFolder.Path() / "fonte.xml";
    std::ofstream(source, std::ios::binary) << c.Bytes;
    const fs::path out = FFolder.Path() / "convertido.xml";
    const std::string written = ConvertedUnderAValidHash(source, out, "4.01.00");
    const std::string element = "<ans:observacao>" + value + "</ans:observacao>";
    const std::string text = vexa::xml::ReadText(std::string(written)).Text;
    EXPECT_NE(text.find(element), std::string::npos);
    EXPECT_TRUE(schemaValid(out, "4.01.00/tissV4_01_00.xsd"));
    const std::string lines = vexa::test::Replaced(text, element, "");
    EXPECT_EQ(vexa::test::ReplacedAll(lines, c.LineBreak, "").find_first_of("\r\n"),
              std::string::npos);
    EXPECT_EQ(vexa::test::ReadAsStandardParser(written, "observacao").Values,
              std::vector<std::string>{value});
  }
}

// The result is checked as its bytes read back, its hash included. A value on two lines of a
// file whose lines end in LF was written under the hash of the value with CR LF, which the
// written file does not hold, and the check refused it; its hash is now that of the text as
// written, which every output confirms: -o to a file or to standard output, and --in-place,
// each writes the same bytes, whose hash tiss-check finds valid.
TEST_F(TissConvertToolTest, AHashTheResultReadBackConfirmsIsWrittenByEveryOutput) {
  const std::string bytes =
      vexa::test::Replaced(ReadBytes(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "encoding" /
                                     "internacao-utf8-referencias.xml"),
                           "<ans:observacao>Alta melhorado", "<ans:observacao>Alta\nmelhorado");
  const fs::path source = FFolder.Path() / "fonte.xml";
  std::ofstream(source, std::ios::binary) << bytes;
  const fs::path out = FFolder.Path() / "convertido.xml";

  const std::string written = ConvertedUnderAValidHash(source, out, "4.00.00");
  EXPECT_EQ(vexa::test::ReadAsStandardParser(written, "observacao").Values,
            std::vector<std::string>{"Alta\nmelhorado"});
  EXPECT_EQ(RunTool("xmllint", {"--noout", out.string()}).Status, 0);

  vexa::test::TToolRun run = RunTool(ZEZ_TISS_CONVERT, {"-o", "-", source.string(), "4.00.00"});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(run.Output, written);

  run = RunTool(ZEZ_TISS_CONVERT, {"--in-place", source.string(), "4.00.00"});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_EQ(ReadBytes(source), written);
}

}  // namespace
}  // namespace conversion_test
