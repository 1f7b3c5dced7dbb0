#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using vexa::test::TToolRun;

TEST(TussBuildToolTest, OptionsAreNeverTakenForTheFolder) {
  vexa::test::TempFolder folder;
  const auto run = [&](const std::vector<std::string>& arguments) {
    return vexa::test::RunTool(ZEZ_TUSS_BUILD, arguments, {folder.Path(), folder.Path()});
  };
  const std::string usage = "usage: tuss-build [--sample] [--] CSV_FOLDER OUTPUT.db\n";
  TToolRun result = run({"--bogus", "x"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Errors, "tuss-build: unknown option --bogus\n" + usage);
  EXPECT_FALSE(fs::exists(folder.Path() / "x"));

  result = run({"--help"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_TRUE(result.Output.starts_with(usage));
  EXPECT_NE(result.Output.find("\nExit status:\n"), std::string::npos);

  fs::copy(ZEZ_FIXTURES_DIR "/tuss", folder.Path() / "-tabelas");
  result = run({"--", "-tabelas", "-tuss.db"});
  EXPECT_EQ(result.Status, 0) << result.Errors;
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "-tuss.db"));

  result = run({"--", "-tabelas", "-tabelas/tabela_22.csv"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors,
            "tuss-build: -tabelas/tabela_22.csv: is one of the input tables; choose another "
            "output\n");
}

// A table saved without its header row, or with other columns, is refused with its name, line
// 1 and the columns expected, and no database is written: its first term is not lost in
// silence. A cell of two lines is one term.
TEST(TussBuildToolTest, ATableWithoutItsHeaderIsRefusedAndACellMayHoldALineBreak) {
  vexa::test::TempFolder folder;
  const auto run = [&](const std::vector<std::string>& arguments) {
    return vexa::test::RunTool(ZEZ_TUSS_BUILD, arguments, {folder.Path(), folder.Path()});
  };
  const fs::path tables = folder.Path() / "tabelas";
  const fs::path table = tables / "tabela_22.csv";
  const std::string expected =
      "expected: Código do termo;Termo;Data de início de vigência;Data de fim de vigência;Data "
      "de fim de implantação\n";
  struct TCase {
    const char* Name;
    std::string FirstLine;
    std::string Error;
  };
  const TCase cases[] = {
      {"no header", "",
       "tuss-build: tabelas/tabela_22.csv:1: the header row (\"10101012;\"Consulta em "
       "consultório; horár...\" (75 bytes)) is missing or names other columns; " +
           expected},
      {"other columns", "x;y;z;w;v\r\n",
       "tuss-build: tabelas/tabela_22.csv:1: the header row (\"x;y;z;w;v\") is missing or names "
       "other columns; " +
           expected},
  };
  const std::string original =
      vexa::platform::ReadRegularFile(ZEZ_FIXTURES_DIR "/tuss/tabela_22.csv");
  const std::string rows = original.substr(original.find('\n') + 1);
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.Name);
    fs::remove_all(tables);
    fs::copy(ZEZ_FIXTURES_DIR "/tuss", tables);
    vexa::platform::WriteFileSafely(table, each.FirstLine + rows);
    const TToolRun result = run({"tabelas", "tuss.db"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Errors, each.Error);
    EXPECT_FALSE(fs::exists(folder.Path() / "tuss.db"));
  }

  fs::remove_all(tables);
  fs::copy(ZEZ_FIXTURES_DIR "/tuss", tables);
  const std::size_t cell = original.find("\"Consulta em consult");
  ASSERT_NE(cell, std::string::npos);
  std::string twoLines = original;
  twoLines.replace(twoLines.find("; ", cell), 2, ";\r\n");
  // The table's eight lines are nine now: the row after them starts on line 10.
  vexa::platform::WriteFileSafely(table, twoLines + "30101010;Teste;01/01/2020;;31/02/2020\r\n");
  TToolRun result = run({"tabelas", "tuss.db"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors,
            "tuss-build: tabelas/tabela_22.csv:10: column 5 (DATA_FIM_IMPLANTACAO) \"31/02/2020\" "
            "is not a date dd/mm/yyyy\n");
  vexa::platform::WriteFileSafely(table, twoLines);
  result = run({"tabelas", "tuss.db"});
  EXPECT_EQ(result.Status, 0) << result.Errors;
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "tuss.db"));
}

}  // namespace
