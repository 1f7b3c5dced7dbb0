#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "support/EndedWhileWriting.h"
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
  // It says what a clerk needs, not where the code is.
  EXPECT_NE(result.Output.find("optionally, termos_inativados.csv"), std::string::npos);
  EXPECT_EQ(result.Output.find("src/"), std::string::npos);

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
// 1, the encoding and separator it was read with, the headings missing and the ones found, and no
// database is written: its first term is not lost in silence. A cell of two lines is one term.
TEST(TussBuildToolTest, ATableWithoutItsHeaderIsRefusedAndACellMayHoldALineBreak) {
  vexa::test::TempFolder folder;
  const auto run = [&](const std::vector<std::string>& arguments) {
    return vexa::test::RunTool(ZEZ_TUSS_BUILD, arguments, {folder.Path(), folder.Path()});
  };
  const fs::path tables = folder.Path() / "tabelas";
  const fs::path table = tables / "tabela_22.csv";
  const std::string lacks =
      ", read as Windows-1252 with a \";\" between cells, lacks the headings \"Código do termo\", "
      "\"Data de início de vigência\", \"Data de fim de vigência\", \"Data de fim de "
      "implantação\"; the headings found are ";
  const std::string mustBe =
      ". The header row must be one of the first 20 lines, as ANS publishes the table\n";
  struct TCase {
    const char* Name;
    std::string FirstLine;
    std::string Error;
  };
  const TCase cases[] = {
      {"no header", "",
       "tuss-build: tabelas/tabela_22.csv:1: the header row \"10101012;\"Consulta em "
       "consultório; horário normal\";01/01/2020;;31/12/2020\"" +
           lacks +
           "\"10101012\", \"Consulta em consultório; horário normal\", \"01/01/2020\", \"\", "
           "\"31/12/2020\"" +
           mustBe},
      {"other columns", "x;y;z;w;v\r\n",
       "tuss-build: tabelas/tabela_22.csv:1: the header row \"x;y;z;w;v\"" + lacks +
           "\"x\", \"y\", \"z\", \"w\", \"v\"" + mustBe},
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
  // The table's ten lines are eleven now: the row after them starts on line 12.
  vexa::platform::WriteFileSafely(table, twoLines + "30101010;Teste;01/01/2020;;31/02/2020\r\n");
  TToolRun result = run({"tabelas", "tuss.db"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors,
            "tuss-build: tabelas/tabela_22.csv:12: column 5 (DATA_FIM_IMPLANTACAO) \"31/02/2020\" "
            "is not a date dd/mm/yyyy\n");
  vexa::platform::WriteFileSafely(table, twoLines);
  result = run({"tabelas", "tuss.db"});
  EXPECT_EQ(result.Status, 0) << result.Errors;
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "tuss.db"));
}

// The tables as ANS publishes them (tests/fixtures/tuss_ans: table 22 in UTF-8 with a byte-order
// mark and an empty last column, table 20 in Windows-1252 with ANS's extra columns between and
// after the ones read), over the other fixture tables, built as a clerk builds them.
class TussAnsTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(ZEZ_FIXTURES_DIR "/tuss", Tables);
    for (const auto& file : fs::directory_iterator(ZEZ_FIXTURES_DIR "/tuss_ans")) {
      if (file.is_regular_file()) {
        fs::copy(file.path(), Tables / file.path().filename(),
                 fs::copy_options::overwrite_existing);
      }
    }
  }

  TToolRun Build(const std::string& output) {
    return vexa::test::RunTool(ZEZ_TUSS_BUILD, {"tabelas", output}, {Folder.Path(), Folder.Path()});
  }

  vexa::test::TempFolder Folder;
  const fs::path Tables = Folder.Path() / "tabelas";
};

// One guide of tiss-check's batch fixture, its procedure (table 22) or expense (table 20) code
// and every date of execution replaced, and what tiss-check says of that code.
struct TDatedCase {
  const char* Tabela;
  const char* Codigo;
  const char* DataExecucao;
  // Empty when the code is valid, else the end of the look-up's message.
  std::string Expected = "";
  // What a database built without termos_inativados.csv says, when that differs.
  std::optional<std::string> WithoutList = std::nullopt;
};

const std::string kInativado = "foi inativado em ";
const std::string kNaoIniciado = "entrará em vigência somente em ";
const std::string kNaoLocalizado =
    "não foi localizado no componente de representação de conceitos em saúde do padrão TISS.";

// clang-format off
const TDatedCase kDatedCases[] = {
    {"22", "10101012", "2021-03-02", ""},
    // Renamed: two rows that follow each other, the later one in force.
    {"22", "30304156", "2017-12-31", kNaoIniciado + "01/01/2018."},
    {"22", "30304156", "2018-01-01", ""},
    {"22", "30304156", "2019-02-28", ""},
    {"22", "30304156", "2019-03-01", ""},
    {"22", "30304156", "2019-11-29", ""},
    // Re-issued, the earlier row left without an end.
    {"22", "30101018", "2016-12-31", kNaoIniciado + "01/01/2017."},
    {"22", "30101018", "2018-06-30", ""},
    {"22", "30101018", "2018-07-01", ""},
    {"22", "30101018", "2030-01-01", ""},
    // Out of force between its rows for three years, then in force again.
    {"22", "30201012", "2010-01-01", ""},
    {"22", "30201012", "2011-12-31", ""},
    {"22", "30201012", "2012-01-01", kInativado + "31/12/2011."},
    {"22", "30201012", "2014-12-31", kInativado + "31/12/2011."},
    {"22", "30201012", "2015-01-01", ""},
    // A gap and an end: the end is held, the gap is answered valid (the build warns).
    {"22", "30401010", "2011-12-31", ""},
    {"22", "30401010", "2013-06-01", ""},
    {"22", "30401010", "2016-12-31", ""},
    {"22", "30401010", "2017-01-01", kInativado + "31/12/2016."},
    // One ended row, the end listed in termos_inativados.csv too or not at all.
    {"22", "20102111", "2016-01-14", ""},
    {"22", "20102111", "2016-01-15", kInativado + "14/01/2016."},
    {"22", "20102111", "2019-06-01", kInativado + "14/01/2016."},
    // In termos_inativados.csv only.
    {"22", "40101010", "2019-12-31", "", kNaoLocalizado},
    {"22", "40101010", "2020-01-01", kInativado + "31/12/2019.", kNaoLocalizado},
    {"22", "99999999", "2021-03-02", kNaoLocalizado},
    // In force from its first row, which has no end, whatever its later row's end says (the
    // build warns): valid before, inside and after the later row.
    {"22", "40314251", "2009-02-12", kNaoIniciado + "13/02/2009."},
    {"22", "40314251", "2010-09-08", ""},
    {"22", "40314251", "2012-06-01", ""},
    {"22", "40314251", "2014-09-01", ""},
    {"22", "40314251", "2030-01-01", ""},
    // Table 20 with ANS's extra columns.
    {"20", "90000010", "2021-03-02", ""},
    {"20", "90000029", "2021-06-30", ""},
    {"20", "90000029", "2021-07-01", kInativado + "30/06/2021."},
    {"20", "90000029", "2019-12-31", ""},
};
// clang-format on

// tiss-check's line about the case's code: that it is valid, or the look-up's message.
std::string ExpectedLine(const std::string& file, const TDatedCase& c,
                         const std::string& expected) {
  const bool procedure = std::string(c.Tabela) == "22";
  const std::string position = procedure ? "39\t17\ttiss.mensagem.loteguias.spsadt.procedimento"
                                         : "66\t17\ttiss.mensagem.loteguias.spsadt.despesa";
  const std::string what = procedure ? "O código do procedimento" : "O código da despesa";
  if (expected.empty()) {
    // The two rules' own texts: only the procedure's ends in a blank.
    return fmt::format("{}\tsuccess\t{}.codigo\tS-77\t\t{} está válido.{}\n", file, position, what,
                       procedure ? " " : "");
  }
  return fmt::format(
      "{}\terror\t{}.codigo\tS-77\t\t{} está inválido. O termo de código {} da "
      "tabela {} da TUSS {}\n",
      file, position, what, c.Codigo, c.Tabela, expected);
}

// Every case through tiss-check with the database, in one run over one guide per case.
void ExpectCases(const fs::path& folder, const std::string& database,
                 std::span<const TDatedCase> cases, bool withList) {
  const std::string batch =
      vexa::platform::ReadRegularFile(ZEZ_FIXTURES_DIR "/validation/lote_guias_erros.xml");
  std::vector<std::string> arguments = {"--tuss",       database,   "--schemas",
                                        ZEZ_SCHEMA_DIR, "--format", "tsv"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TDatedCase& c = cases[i];
    std::string guide = batch;
    const std::string replaced = std::string(c.Tabela) == "22" ? "10101012" : "90000010";
    guide.replace(guide.find(">" + replaced + "<"), replaced.size() + 2,
                  ">" + std::string(c.Codigo) + "<");
    for (std::size_t at = 0; (at = guide.find("2021-03-02", at)) != std::string::npos; at += 10) {
      guide.replace(at, 10, c.DataExecucao);
    }
    const std::string file = fmt::format("guia-{}.xml", i);
    vexa::platform::WriteFileSafely(folder / file, guide);
    arguments.push_back(file);
  }
  const TToolRun run = vexa::test::RunTool(ZEZ_TISS_CHECK, arguments, {folder, folder});
  ASSERT_EQ(run.Errors, "");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TDatedCase& c = cases[i];
    SCOPED_TRACE(fmt::format("{} {} {}", c.Tabela, c.Codigo, c.DataExecucao));
    const std::string expected = !withList && c.WithoutList ? *c.WithoutList : c.Expected;
    EXPECT_NE(run.Output.find(ExpectedLine(fmt::format("guia-{}.xml", i), c, expected)),
              std::string::npos);
  }
}

void ExpectDatedCases(const fs::path& folder, const std::string& database, bool withList) {
  ExpectCases(folder, database, kDatedCases, withList);
}

// What tuss-build says of the ANS tables: the dates the database cannot hold, and the rows that
// disagree on an end.
const std::string kAnsTablesWarnings =
    "tuss-build: warning: tabelas/tabela_22.csv: the term 30401010 is out of force from "
    "01/01/2012 to 31/12/2014, between its rows on lines 9 and 10, but tuss.db holds one start "
    "and one inactivation per term: a guide of those dates gets \"válido\"\n"
    "tuss-build: warning: tabelas/tabela_22.csv: the term 40314251 has no end on line 12, but its "
    "row on line 13, which starts later, ends on 31/08/2014: tuss.db keeps the term in force, as "
    "line 12 says, and a guide after 31/08/2014 gets \"válido\"\n";

TEST_F(TussAnsTablesTest, TheTablesAsPublishedAnswerAsTheirRowsSayAtEveryDate) {
  TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Errors, kAnsTablesWarnings);
  ExpectDatedCases(Folder.Path(), "tuss.db", true);

  // The ends come from the tables themselves: the list of inactivated terms may be left out, or
  // saved empty.
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "left out" : "empty");
    if (left) {
      fs::remove(Tables / "termos_inativados.csv");
    } else {
      vexa::platform::WriteFileSafely(Tables / "termos_inativados.csv", "");
    }
    fs::remove(Folder.Path() / "sem-lista.db");
    result = Build("sem-lista.db");
    EXPECT_EQ(result.Status, 0) << result.Errors;
    EXPECT_EQ(result.Errors, kAnsTablesWarnings);
    ExpectDatedCases(Folder.Path(), "sem-lista.db", false);
  }
}

// An older spreadsheet program ends its lines with a CR alone: the tables answer alike.
TEST_F(TussAnsTablesTest, TheTablesSavedWithCrLineEndsAnswerAlike) {
  for (const auto& file : fs::directory_iterator(Tables)) {
    std::string text = vexa::platform::ReadRegularFile(file.path());
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) {
      text.erase(at + 1, 1);
    }
    vexa::platform::WriteFileSafely(file.path(), text);
  }
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Errors, kAnsTablesWarnings);
  ExpectDatedCases(Folder.Path(), "tuss.db", true);
}

// A list of inactivated terms that gives another end than a table is refused, every such row
// in one run, each naming both files and lines.
TEST_F(TussAnsTablesTest, AListThatContradictsATableIsRefusedNamingBoth) {
  fs::copy(ZEZ_FIXTURES_DIR "/tuss_ans/contradiz/termos_inativados.csv", Tables,
           fs::copy_options::overwrite_existing);
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors,
            "tuss-build: tabelas/termos_inativados.csv:2: the term 20102111 of table 22 ends on "
            "15/01/2016 here but on 14/01/2016 in tabelas/tabela_22.csv:11; correct this row, or "
            "delete it to keep the table's date\n"
            "tuss-build: tabelas/termos_inativados.csv:3: the term 30201012 of table 22 ends on "
            "31/12/2012 here but on 31/12/2011 in tabelas/tabela_22.csv:8; correct this row, or "
            "delete it to keep the table's date\n");
  EXPECT_FALSE(fs::exists(Folder.Path() / "tuss.db"));
}

// A list row that ends a term its table keeps in force (ANS's table 22 lists 40314251 on a row
// without an end and on a later, ended row) is refused naming the list's line and the table's
// row without an end, with what to do, every such row in one run; the list's other rows, one
// that agrees with its table and one of a term no table lists, pass as before. The warning that
// the term stays in force is not printed: no database is written.
TEST_F(TussAnsTablesTest, AListThatEndsATermItsTableKeepsInForceIsRefusedNamingBoth) {
  fs::copy(ZEZ_FIXTURES_DIR "/tuss_ans/encerra_vigente/termos_inativados.csv", Tables,
           fs::copy_options::overwrite_existing);
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 1);
  const std::string toDo =
      ", which keeps it in force; delete this row to keep the answer of ANS's table, or install "
      "a newer table 22 if ANS has ended the term since\n";
  EXPECT_EQ(result.Errors,
            "tuss-build: tabelas/termos_inativados.csv:3: the term 40314251 of table 22 ends on "
            "31/08/2014 here but has no end in tabelas/tabela_22.csv:12" +
                toDo +
                "tuss-build: tabelas/termos_inativados.csv:5: the term 10101012 of table 22 ends "
                "on 31/12/2020 here but has no end in tabelas/tabela_22.csv:2" +
                toDo +
                "tuss-build: tabelas/termos_inativados.csv:6: the term 30101018 of table 22 ends "
                "on 31/12/2018 here but has no end in tabelas/tabela_22.csv:5" +
                toDo);
  EXPECT_FALSE(fs::exists(Folder.Path() / "tuss.db"));
}

// Two rows of one code with one start cannot both be right: refused with the code and both
// lines, every such code in one run.
TEST_F(TussAnsTablesTest, TwoRowsOfOneCodeWithOneStartAreRefusedNamingBothLines) {
  const std::string table = vexa::platform::ReadRegularFile(Tables / "tabela_22.csv");
  vexa::platform::WriteFileSafely(Tables / "tabela_22.csv",
                                  table +
                                      "30304156;Outro nome;01/03/2019;;31/03/2019;\r\n"
                                      "20102111;Outro nome;01/01/2010;;31/12/2010;\r\n");
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors,
            "tuss-build: tabelas/tabela_22.csv:14: the term 30304156 starts on 01/03/2019 here "
            "and on line 4 as well; keep the row that ANS publishes now and delete the other\n"
            "tuss-build: tabelas/tabela_22.csv:15: the term 20102111 starts on 01/01/2010 here "
            "and on line 11 as well; keep the row that ANS publishes now and delete the other\n");
  EXPECT_FALSE(fs::exists(Folder.Path() / "tuss.db"));
}

// A code cell that a spreadsheet program mangled, and a heading named twice, are refused naming
// the line or the heading and what to do; no database is written. The table's rows end on line
// 13: a row added is line 14.
TEST_F(TussAnsTablesTest, ACodeASpreadsheetMangledAndAHeadingNamedTwiceAreRefused) {
  const std::string table = vexa::platform::ReadRegularFile(Tables / "tabela_22.csv");
  const std::string advice =
      ", and a code is letters and digits only: format the column as text in the spreadsheet, "
      "with the codes as they are published, and save the table again\n";
  // The empty last column of ANS's table given a heading already taken.
  std::string twice = table;
  twice.replace(twice.find(";\r\n"), 1,
                ";C\xC3\xB3"
                "digo do termo");
  struct TCase {
    const char* Name;
    std::string Table;
    std::string Error;
  };
  const TCase cases[] = {
      {"a number format", table + "3,1E+07;Termo;01/01/2020;;31/12/2020;\r\n",
       "tuss-build: tabelas/tabela_22.csv:14: column 1 (CODIGO) \"3,1E+07\" is a number in a "
       "spreadsheet's scientific format" +
           advice},
      {"a blank inside", table + "3100 5497;Termo;01/01/2020;;31/12/2020;\r\n",
       "tuss-build: tabelas/tabela_22.csv:14: column 1 (CODIGO) \"3100 5497\" holds a blank" +
           advice},
      {"a NUL inside", table + "3100" + '\0' + "5497;Termo;01/01/2020;;31/12/2020;\r\n",
       "tuss-build: tabelas/tabela_22.csv:14: column 1 (CODIGO) \"3100<NUL>5497\" holds the "
       "control character <NUL>" +
           advice},
      {"a comma", table + "\"31005497,00\";Termo;01/01/2020;;31/12/2020;\r\n",
       "tuss-build: tabelas/tabela_22.csv:14: column 1 (CODIGO) \"31005497,00\" holds a comma" +
           advice},
      {"a heading named twice", twice,
       "tuss-build: tabelas/tabela_22.csv:1: the heading \"Código do Termo\" heads columns 1 and "
       "6; "
       "keep one of these columns and delete or rename the others\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    vexa::platform::WriteFileSafely(Tables / "tabela_22.csv", c.Table);
    const TToolRun result = Build("tuss.db");
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Errors, c.Error);
    EXPECT_FALSE(fs::exists(Folder.Path() / "tuss.db"));
  }
}

// What a date refusal says to do once it has named the form a spreadsheet saved the date in.
const std::string kDateAdvice =
    ": format the column's cells as dates with the format code DD/MM/AAAA in the spreadsheet, and "
    "save the table again\n";

// A date that a spreadsheet program saved in another of its formats is refused naming the form
// and what to do, every such cell in one run; a text that is no date, or an impossible one, is
// refused as before. No database is written.
TEST_F(TussAnsTablesTest, ADateASpreadsheetSavedInAnotherFormIsRefusedWithWhatToDo) {
  const std::string table = vexa::platform::ReadRegularFile(Tables / "tabela_22.csv");
  vexa::platform::WriteFileSafely(Tables / "tabela_22.csv",
                                  table +
                                      "31005497;Termo;1/3/2019;;31/12/2019;\r\n"
                                      "31005500;Termo;2019-03-01;;31/12/2019;\r\n"
                                      "31005519;Termo;01/03/2019;;43830;\r\n"
                                      "31005527;Termo;01/03/19;;31/12/2019;\r\n"
                                      "31005535;Termo;31/02/2019;;março;\r\n");
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 1);
  const std::string at = "tuss-build: tabelas/tabela_22.csv:";
  EXPECT_EQ(result.Errors,
            at +
                "14: column 3 (DATA_INICIO_VIGENCIA) \"1/3/2019\" is a date without its leading "
                "zeros (d/m/yyyy), not dd/mm/yyyy" +
                kDateAdvice + at +
                "15: column 3 (DATA_INICIO_VIGENCIA) \"2019-03-01\" is a date in the form "
                "yyyy-mm-dd (01/03/2019), not dd/mm/yyyy" +
                kDateAdvice + at +
                "16: column 5 (DATA_FIM_IMPLANTACAO) \"43830\" is a spreadsheet's serial number "
                "of a date (31/12/2019), not dd/mm/yyyy" +
                kDateAdvice + at +
                "17: column 3 (DATA_INICIO_VIGENCIA) \"01/03/19\" is a date with a year of two "
                "digits (dd/mm/yy), not dd/mm/yyyy" +
                kDateAdvice + at +
                "18: column 3 (DATA_INICIO_VIGENCIA) \"31/02/2019\" is not a date dd/mm/yyyy\n" +
                at + "18: column 5 (DATA_FIM_IMPLANTACAO) \"março\" is not a date dd/mm/yyyy\n");
  EXPECT_FALSE(fs::exists(Folder.Path() / "tuss.db"));
}

// The forms a real table or a spreadsheet's copy gives a date in (a month and year, a date with
// a time of day, a date month first) are refused as the other forms are, each with its line,
// its date, its form and what to do. No database is written.
TEST_F(TussAnsTablesTest, AMonthATimeOfDayOrAMonthFirstIsRefusedWithWhatToDo) {
  const struct {
    const char* Date;
    const char* Form;
  } cases[] = {
      {"2009-02", "a month and year without a day (yyyy-mm)"},
      {"02/2009", "a month and year without a day (mm/yyyy)"},
      {"01/03/2019 00:00:00", "a date with a time of day (dd/mm/yyyy hh:mm:ss)"},
      {"01/03/2019 00:00", "a date with a time of day (dd/mm/yyyy hh:mm)"},
      {"3/13/2019", "a date with its month first (m/d/yyyy), that is 13/03/2019"},
  };
  std::string table = vexa::platform::ReadRegularFile(Tables / "tabela_22.csv");
  const std::size_t firstRow =
      static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')) + 1;
  std::string expected;
  std::size_t line = firstRow;
  for (const auto& c : cases) {
    table += fmt::format("{};Termo;{};;31/12/2019;\r\n", 31005497 + line, c.Date);
    expected += fmt::format(
        "tuss-build: tabelas/tabela_22.csv:{}: column 3 (DATA_INICIO_VIGENCIA) \"{}\" is {}, not "
        "dd/mm/yyyy{}",
        line++, c.Date, c.Form, kDateAdvice);
  }
  vexa::platform::WriteFileSafely(Tables / "tabela_22.csv", table);
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors, expected);
  EXPECT_FALSE(fs::exists(Folder.Path() / "tuss.db"));
}

// The blanks a spreadsheet leaves around a cell are not part of the code: the guide's code is
// found.
TEST_F(TussAnsTablesTest, BlanksAroundACodeAreDropped) {
  const std::string table = vexa::platform::ReadRegularFile(Tables / "tabela_22.csv");
  vexa::platform::WriteFileSafely(Tables / "tabela_22.csv",
                                  table + " 31005497 ;Termo;01/01/2020;;31/12/2020;\r\n");
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 0) << result.Errors;
  const TDatedCase found[] = {{"22", "31005497", "2021-03-02"}};
  ExpectCases(Folder.Path(), "tuss.db", found, true);
}

// Past the twenty refusals listed, the rows refused are counted, not the refusals: each of these
// rows has two.
TEST_F(TussAnsTablesTest, TheRowsRefusedPastTheListAreCounted) {
  std::string table = vexa::platform::ReadRegularFile(Tables / "tabela_22.csv");
  table.erase(table.find('\n') + 1);
  std::string expected;
  for (int row = 1; row <= 30; ++row) {
    table += fmt::format("{:08};Termo;2020-01-01;;2020-12-31;\r\n", row);
    if (row > 10) continue;
    for (const auto& [column, name, iso, date] :
         {std::tuple{3, "DATA_INICIO_VIGENCIA", "2020-01-01", "01/01/2020"},
          std::tuple{5, "DATA_FIM_IMPLANTACAO", "2020-12-31", "31/12/2020"}}) {
      expected += fmt::format(
          "tuss-build: tabelas/tabela_22.csv:{}: column {} ({}) \"{}\" is a date in the form "
          "yyyy-mm-dd ({}), not dd/mm/yyyy{}",
          row + 1, column, name, iso, date, kDateAdvice);
    }
  }
  expected +=
      "tuss-build: tabelas/tabela_22.csv: 20 more rows refused; mend the ones above and build "
      "again\n";
  vexa::platform::WriteFileSafely(Tables / "tabela_22.csv", table);
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors, expected);
}

// A file of one line (a table saved with no line break the build knows) is refused quoting the
// line's start, not the whole file.
TEST_F(TussAnsTablesTest, AOneLineFileIsRefusedInFewWords) {
  std::string line =
      "Codigo do termo;Termo;Data de inicio de vigencia;Data de fim de vigencia;Data de fim de "
      "implantacao";
  for (int row = 0; row < 1500; ++row) {
    line += fmt::format(" {:08};Material;01/01/2020;;31/12/2020", row);
  }
  vexa::platform::WriteFileSafely(Tables / "tabela_19.csv", line);
  const TToolRun result = Build("tuss.db");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Errors,
            fmt::format("tuss-build: tabelas/tabela_19.csv:1: the header row \"{}...\" (the first "
                        "200 characters, of {} bytes), "
                        "read as Windows-1252 with a \";\" between cells, lacks the heading \"Data "
                        "de fim de implantação\". The header row must be one of the first 20 "
                        "lines, as ANS publishes the table\n",
                        line.substr(0, 200), line.size()));
  EXPECT_LT(result.Errors.size(), 1024u);
}

// A run ended by SIGTERM or SIGINT while it writes a large database leaves the old one whole and
// nothing beside it. The signal goes once the temporary file is seen; a run that ends first is
// tried again.
TEST(TussBuildToolTest, ARunEndedWhileItWritesLeavesTheOldDatabaseAndNothingElse) {
  vexa::test::TempFolder folder;
  const fs::path tables = folder.Path() / "tabelas";
  const fs::path database = folder.Path() / "tuss.db";
  fs::copy(ZEZ_FIXTURES_DIR "/tuss", tables);
  ASSERT_EQ(
      vexa::test::RunTool(ZEZ_TUSS_BUILD, {"tabelas", "tuss.db"}, {folder.Path(), folder.Path()})
          .Status,
      0);
  const std::string old = vexa::platform::ReadRegularFile(database);
  std::string table = vexa::platform::ReadRegularFile(tables / "tabela_22.csv");
  for (int row = 0; row < 100000; ++row) {
    table += fmt::format("{};Termo;01/01/2020;;31/12/2020\r\n", 50000000 + row);
  }
  vexa::platform::WriteFileSafely(tables / "tabela_22.csv", table);

  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    const int status = vexa::test::RunEndedWhileWriting(
        ZEZ_TUSS_BUILD, {"tabelas", "tuss.db"}, folder.Path(), database, signal,
        [&] { vexa::platform::WriteFileSafely(database, old); });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(vexa::test::WritingTo(database));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
    EXPECT_EQ(vexa::platform::ReadRegularFile(database), old);
  }
}

// IBGE's list as a spreadsheet saves it: two title lines above its header row, cells separated by
// ",", in Windows-1252. Its codes are the municipalities tiss-check knows.
TEST(TussBuildToolTest, TheMunicipalityListAsASpreadsheetSavesItIsBuilt) {
  vexa::test::TempFolder folder;
  fs::copy(ZEZ_FIXTURES_DIR "/tuss", folder.Path() / "tabelas");
  fs::copy(ZEZ_FIXTURES_DIR "/tuss_ibge/municipios.csv", folder.Path() / "tabelas",
           fs::copy_options::overwrite_existing);
  const TToolRun build =
      vexa::test::RunTool(ZEZ_TUSS_BUILD, {"tabelas", "tuss.db"}, {folder.Path(), folder.Path()});
  ASSERT_EQ(build.Status, 0) << build.Errors;
  EXPECT_EQ(build.Errors, "");

  const std::string unknown =
      "O código IBGE do município de localização do prestador executante está inválido.";
  const std::string guide =
      vexa::platform::ReadRegularFile(ZEZ_FIXTURES_DIR "/validation/monitoramento/guia_valida.xml");
  const std::string place = "<ans:municipioExecutante>3550308<";
  ASSERT_NE(guide.find(place), std::string::npos);
  for (const auto& [code, known] : {std::pair{"3550308", true}, std::pair{"1100015", true},
                                    std::pair{"3304557", true}, std::pair{"3550309", false}}) {
    SCOPED_TRACE(code);
    std::string text = guide;
    text.replace(text.find(place), place.size(), fmt::format("<ans:municipioExecutante>{}<", code));
    vexa::platform::WriteFileSafely(folder.Path() / "guia.xml", text);
    const TToolRun check = vexa::test::RunTool(
        ZEZ_TISS_CHECK, {"--tuss", "tuss.db", "--schemas", ZEZ_SCHEMA_DIR, "guia.xml"},
        {folder.Path(), folder.Path()});
    EXPECT_EQ(check.Errors, "");
    EXPECT_EQ(check.Output.find(unknown) == std::string::npos, known) << check.Output;
  }
}

}  // namespace
