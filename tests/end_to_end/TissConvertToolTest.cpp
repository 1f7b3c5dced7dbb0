#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tiss_conversion/ConversionTestSupport.h"

// tiss-convert end to end: its result, checked by tiss-check.
namespace conversion_test {
namespace {

struct TRun {
  int Status = -1;
  std::string Output;
};

std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The tool with its arguments; standard error joins the output.
TRun RunTool(const std::string& tool, const std::vector<std::string>& arguments) {
  std::string command = Quoted(tool);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  TRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.Output.append(buffer, read);
  }
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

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

  vexa::test::TempFolder FFolder;
};

// The result is valid against its version's schema and carries the hash of its texts in
// Windows-1252, which tiss-check finds valid (with the note that UTF-8 would give another).
TEST_F(TissConvertToolTest, TheConvertedFileHasItsVersionAndAValidHash) {
  const fs::path source = Write("consulta.xml", FixtureText("3.02.02", "consulta"));
  const fs::path out = FFolder.Path() / "convertido.xml";
  const TRun convert = RunTool(ZEZ_TISS_CONVERT, {source.string(), "3.04.00", "-o", out.string()});
  ASSERT_EQ(convert.Status, 0) << convert.Output;
  EXPECT_EQ(convert.Output, "");

  const std::string bytes = ReadBytes(out);
  EXPECT_NE(bytes.find("Jos\xE9 Ara\xFAjo"), std::string::npos);
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(bytes))->Versao(), "3.04.00");

  const TRun check =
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
  const TRun run = RunTool(ZEZ_TISS_CONVERT, {file.string(), "4.00.00"});
  ASSERT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(Bind(vexa::platform::windows1252::ToUtf8(ReadBytes(file)))->Versao(), "4.00.00");
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder.Path()), fs::directory_iterator()), 1);
}

// A conversion the chain refuses changes nothing.
TEST_F(TissConvertToolTest, AFileThatCannotBeConvertedIsLeftAlone) {
  const std::string text = FixtureText("4.00.00", "spsadt");
  const fs::path file = Write("spsadt.xml", text);
  const TRun run = RunTool(ZEZ_TISS_CONVERT, {file.string(), "3.05.00"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Output, "tiss-convert: " + file.string() +
                            ": Conversão não suportada da versão 4.00.00 para a versão 3.05.00.\n");
  EXPECT_EQ(ReadBytes(file), vexa::platform::windows1252::FromUtf8(text));
}

TEST_F(TissConvertToolTest, BadUsageAndUnreadableFilesExitWithTwo) {
  const fs::path file = Write("consulta.xml", FixtureText("3.04.00", "consulta"));
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {file.string()},
                                             {file.string(), "3.05.00", "extra"},
                                             {file.string(), "3.05.00", "-o"},
                                             {"--quiet", file.string(), "3.05.00"}}) {
    const TRun run = RunTool(ZEZ_TISS_CONVERT, arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Output, "usage: tiss-convert FILE VERSION [-o OUT]\n");
  }
  const fs::path missing = FFolder.Path() / "nao-existe.xml";
  const TRun run = RunTool(ZEZ_TISS_CONVERT, {missing.string(), "3.05.00"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, "tiss-convert: cannot read " + missing.string() + "\n");
}

}  // namespace
}  // namespace conversion_test
