/*
 * Builds tuss.db from sets of CSV tables and checks what is stored, what is refused and with which
 * words. The first tests read a database prepared beforehand; the others get a copy of the fixture
 * tables in a folder of their own, replace single files with Write, and then call
 * BuildTussDatabase or BuildError, which turns a refusal into text. Results are read back through
 * Rows, which flattens a query into one string. Refusals are compared in full, because their file,
 * line, column and advice are what the person who mends the table has to go by.
 */
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Windows1252.h"
#include "tiss/validation/DatabaseTuss.h"
#include "tiss/validation/TussBuilder.h"

namespace vexa::tiss::validation {
namespace {

namespace fs = std::filesystem;

// The schema of tuss.db as the program expects it: table, then "column type notnull pk" in order.
const std::vector<std::pair<std::string, std::string>> kExpectedSchema = {
    {"TB_CIDADE", "CODIGO TEXT 1 1"},
    {"TB_TUSS_18", "CODIGO TEXT 1 1|DATA_INICIO_VIGENCIA TEXT 1 0|DATA_FIM_IMPLANTACAO TEXT 1 0"},
    {"TB_TUSS_19", "CODIGO TEXT 1 1|DATA_INICIO_VIGENCIA TEXT 1 0|DATA_FIM_IMPLANTACAO TEXT 1 0"},
    {"TB_TUSS_20", "CODIGO TEXT 1 1|DATA_INICIO_VIGENCIA TEXT 1 0|DATA_FIM_IMPLANTACAO TEXT 1 0"},
    {"TB_TUSS_22", "CODIGO TEXT 1 1|DATA_INICIO_VIGENCIA TEXT 1 0|DATA_FIM_IMPLANTACAO TEXT 1 0"},
    {"TB_TUSS_63", "CODIGO TEXT 1 1|DATA_INICIO_VIGENCIA TEXT 1 0|DATA_FIM_IMPLANTACAO TEXT 1 0"},
    {"TB_TUSS_64",
     "TABELA TEXT 1 1|CODIGO TEXT 1 2|ENVIO_CONSOLIDADO INTEGER 1 0|GRUPO TEXT 0 0|"
     "DATA_INICIO_VIGENCIA TEXT 1 3|DATA_FIM_VIGENCIA TEXT 0 0|DATA_FIM_IMPLANTACAO TEXT 1 0"},
    {"TB_TUSS_87", "CODIGO TEXT 1 1|DATA_INICIO_VIGENCIA TEXT 1 0|DATA_FIM_IMPLANTACAO TEXT 1 0"},
    {"TB_TUSS_INATIVADO", "TABELA TEXT 1 1|CODIGO TEXT 1 2|DATA_FIM_VIGENCIA TEXT 1 0"},
};

// The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
// string, not an exception.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Flattens a result so that one comparison covers it: columns are parted by a blank, rows by "|",
// and SQL NULL is written out. Rows (10101012, 1) and (10101012, 0) give "10101012 1|10101012 0",
// and a query without rows gives "".
std::string Rows(SQLite::Database& db, const std::string& sql) {
  SQLite::Statement query(db, sql);
  std::string rows;
  while (query.executeStep()) {
    if (!rows.empty()) rows += '|';
    for (int i = 0; i < query.getColumnCount(); ++i) {
      if (i > 0) rows += ' ';
      // NULL is asked for first, since as text it could not be told from an empty string.
      rows += query.getColumn(i).isNull() ? "NULL" : query.getColumn(i).getString();
    }
  }
  return rows;
}

TEST(TussDatabaseTest, BuildMakesTheNineTablesExactly) {
  SQLite::Database db(ZEZ_TUSS_DB, SQLite::OPEN_READONLY);
  std::vector<std::pair<std::string, std::string>> schema;
  // The vectors are compared position by position, so the names must come in the order of
  // kExpectedSchema. One table more, such as the TB_SAMPLE of a sample, fails the comparison as
  // well.
  SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  while (tables.executeStep()) {
    const std::string name = tables.getColumn(0).getString();
    // "notnull" is quoted because it is also an SQL keyword. pk is the position within the primary
    // key, 0 for a column outside it: TB_TUSS_64 has 1, 2 and 3 on TABELA, CODIGO and
    // DATA_INICIO_VIGENCIA, so a code may have several periods there, while the tables keyed by
    // CODIGO alone hold one row for each code.
    schema.emplace_back(
        name,
        Rows(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('" + name + "')"));
  }
  EXPECT_EQ(schema, kExpectedSchema);
}

TEST(TussDatabaseTest, StoresDatesAsIsoTextAndBooleansAsZeroOrOne) {
  SQLite::Database db(ZEZ_TUSS_DB, SQLite::OPEN_READONLY);
  // ORDER BY 5 sorts by the fifth column, the start date; ISO text sorts in the order of time, so
  // the 2020 period comes before the 2022 one.
  EXPECT_EQ(Rows(db, "SELECT * FROM TB_TUSS_64 WHERE CODIGO = '10101012' ORDER BY 5"),
            "22 10101012 1 001 2020-01-01 NULL 2020-12-31|"
            "22 10101012 0 NULL 2022-01-01 NULL 2022-12-31");
  // Rows turns integers into text, so the storage types have to be asked for separately.
  EXPECT_EQ(Rows(db, "SELECT typeof(CODIGO), typeof(ENVIO_CONSOLIDADO) FROM TB_TUSS_64 LIMIT 1"),
            "text integer");
  EXPECT_EQ(Rows(db, "SELECT * FROM TB_TUSS_22 WHERE CODIGO = '10101012'"),
            "10101012 2020-01-01 2020-12-31");
  EXPECT_EQ(Rows(db, "SELECT * FROM TB_TUSS_INATIVADO WHERE TABELA = '19'"),
            "19 10101012 2019-01-01");
  EXPECT_EQ(Rows(db, "SELECT CODIGO FROM TB_CIDADE ORDER BY 1"), "3304557|3550308");
}

// A copy of the fixture CSV set in which one file can be replaced.
class TussBuilderTest : public testing::Test {
 protected:
  // Gives the test a folder with an editable copy of the tables, so that no test changes the
  // fixtures or sees the files of another.
  void SetUp() override {
    // A parameterised test's name ends in "/N": one folder of its own, not one inside another.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps apart runs that go on at the same time, and the test name keeps apart
    // the tests of one run.
    Folder = fs::temp_directory_path() / ("tuss-build-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(Folder);
    // Without the recursive option this copies the files that lie directly in the folder. It
    // throws if a file is already there, so the csv folder must not be left over from before.
    fs::copy(ZEZ_FIXTURES_DIR "/tuss", Folder / "csv");
  }
  // gtest calls this after a failed assertion too, so the folder goes either way.
  void TearDown() override { fs::remove_all(Folder); }

  // Replaces the file as a whole. Binary mode matters: the tests depend on exact line ends and on
  // single Windows-1252 bytes. The stream closes with the statement, so a build on the next line
  // sees the full text.
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(Folder / "csv" / file, std::ios::binary) << text;
  }

  // The error of a build that must fail (a refused table, or a file that cannot be read), with
  // the csv folder's path cut from it.
  std::string BuildError() {
    // Returns the error as text, or "built" when the build succeeds, so that both outcomes fit one
    // comparison. Exceptions outside std::runtime_error pass through and fail the test. Warnings
    // of a successful build are dropped here; the merge tests call the builder directly to see
    // them.
    try {
      BuildTussDatabase(Folder / "csv", Folder / "tuss.db");
    } catch (const std::runtime_error& e) {
      // The slash belongs to the prefix, so that what stays begins with the bare file name, as in
      // "tabela_22.csv:3: ...".
      const std::string prefix = (Folder / "csv").string() + "/";
      std::string message = e.what();
      const std::size_t at = message.find(prefix);
      // One occurrence is cut. An error of several lines repeats the folder, and its test removes
      // the rest.
      return at == std::string::npos ? message : message.erase(at, prefix.size());
    }
    return "built";
  }

  // Holds the csv folder and, beside it, the databases that a test builds.
  fs::path Folder;
};

// One table replaced by a bad one: File is overwritten with Text while the other tables stay
// valid, so Error, compared in full, can come from that file alone.
struct TMalformedCase {
  const char* Name;
  std::string File;
  std::string Text;
  std::string Error;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TMalformedCase& c, std::ostream* os) {
  *os << c.Name;
}

class TussBuilderMalformedTest : public TussBuilderTest,
                                 public testing::WithParamInterface<TMalformedCase> {};

TEST_P(TussBuilderMalformedTest, RefusesTheRowWithFileAndLine) {
  Write(GetParam().File, GetParam().Text);
  EXPECT_EQ(BuildError(), GetParam().Error);
  // SetUp leaves no database in the folder, so one found here, whole or partial, would come from
  // the refused build.
  EXPECT_FALSE(fs::exists(Folder / "tuss.db"));
  EXPECT_FALSE(fs::exists(Folder / "tuss.db.part"));
}

// The header rows as a spreadsheet saves them, in Windows-1252.
std::string Ansi(const std::string& utf8) {
  // The literals in the source are UTF-8, so they are converted to give the bytes that such a
  // table has on disk.
  return platform::windows1252::FromUtf8(utf8);
}
// Has no line end, so that a test can choose its own. The start date is column 3 and the end of
// implementation column 5, which are the numbers the refusals give.
const std::string kTermColumns = Ansi(
    "Código do termo;Termo;Data de início de vigência;Data de fim de vigência;Data de fim de "
    "implantação");
const std::string kTermHeader = kTermColumns + "\r\n";
// Two more key and value columns shift the numbers for this table: ENVIO_CONSOLIDADO is column 4
// and GRUPO column 5.
const std::string k64Header = Ansi(
    "Tabela;Código do termo;Termo;Envio consolidado;Código do grupo;Data de início de vigência;"
    "Data de fim de vigência;Data de fim de implantação\r\n");
const std::string kCidadeHeader = Ansi("Código do município;Município;UF\r\n");
// Followed by no rows, this makes a list without inactivations, which the builder accepts.
const std::string kInativadoHeader =
    Ansi("Tabela;Código do termo;Termo;Data de fim de vigência\r\n");
// Four of the five headings are listed: "Termo" is not asked for, since no table of the database
// stores the text of a term.
const std::string kTermHeadingsMissing =
    "lacks the headings \"Código do termo\", \"Data de início de vigência\", \"Data de fim de "
    "vigência\", \"Data de fim de implantação\"; the headings found are ";
const std::string kReadAs = ", read as Windows-1252 with a \";\" between cells, ";
// Completes the refusals of tables that ANS publishes; the one for municipios.csv names IBGE and
// is written out in its case.
const std::string kHeaderSearch =
    ". The header row must be one of the first 20 lines, as ANS publishes the table";
// Fits a row of four cells under a header of five. Rows with another count need their own text, as
// the tests with three cells have.
const std::string kColumns =
    ", as in the header row, found 4; a \";\" inside a cell must be within "
    "double quotes";
// Starts with the colon because it follows the file name directly: the table as a whole is at
// fault, so there is no line number.
const std::string kNoRows =
    ": the table has no rows (every look-up of a table without terms would fail); save it with "
    "its rows";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TussBuilderMalformedTest, testing::Values(
    TMalformedCase{"MissingColumn", "tabela_22.csv",
                   kTermHeader + "10101012;Consulta;01/01/2020;;31/12/2020\r\n"
                                 "20101015;Consulta;01/01/2020;31/12/2020\r\n",
                   "tabela_22.csv:3: expected 5 columns" + kColumns},
    TMalformedCase{"HeaderOfAnotherLayout", "tabela_18.csv", Ansi("Código do termo;Termo\r\n"),
                   "tabela_18.csv:1: the header row \"Código do termo;Termo\"" + kReadAs +
                   "lacks the headings \"Data de início de vigência\", \"Data de fim de vigência\", "
                   "\"Data de fim de implantação\"; the headings found are \"Código do termo\", "
                   "\"Termo\"" + kHeaderSearch},
    TMalformedCase{"HeaderMissing", "tabela_22.csv",
                   "10101012;Consulta;01/01/2020;;31/12/2020\r\n20101015;Avalia\xE7\xE3o;01/01/2020;;31/12/2020\r\n",
                   "tabela_22.csv:1: the header row \"10101012;Consulta;01/01/2020;;31/12/2020\"" +
                       kReadAs + kTermHeadingsMissing + "\"10101012\", \"Consulta\", "
                   "\"01/01/2020\", \"\", \"31/12/2020\"" + kHeaderSearch},
    TMalformedCase{"HeaderOfOtherColumns", "tabela_22.csv",
                   "x;y;z;w;v\r\n10101012;Consulta;01/01/2020;;31/12/2020\r\n",
                   "tabela_22.csv:1: the header row \"x;y;z;w;v\"" + kReadAs +
                       kTermHeadingsMissing + "\"x\", \"y\", \"z\", \"w\", \"v\"" + kHeaderSearch},
    // A quote left open runs over the line break, which the refusal shows.
    TMalformedCase{"HeaderWithAQuoteLeftOpen", "tabela_22.csv",
                   "\"" + kTermHeader + "10101012;Consulta;01/01/2020;;31/12/2020",
                   "tabela_22.csv:1: the header row \"\"Código do termo;Termo;Data de início de "
                   "vigência;Data de fim de vigência;Data de fim de implantação<CR><LF>10101012;"
                   "Consulta;01/01/2020;;31/12/2020\"" + kReadAs + "lacks the headings \"Código do "
                   "termo\", \"Data de início de vigência\", \"Data de fim de vigência\", \"Data de "
                   "fim de implantação\"; it cannot be cut into headings: unterminated quoted "
                   "field" + kHeaderSearch},
    // Twenty title lines leave the header row out of reach: the first of them is quoted.
    TMalformedCase{"HeaderBelowTheTwentiethLine", "tabela_22.csv",
                   []{ std::string titles; for (int i = 1; i <= 20; ++i) titles += fmt::format("T\xEDtulo {}\r\n", i);
                       return titles; }() + kTermHeader + "10101012;Consulta;01/01/2020;;31/12/2020\r\n",
                   "tabela_22.csv:1: the header row \"Título 1\"" + kReadAs + kTermHeadingsMissing +
                       "\"Título 1\"" + kHeaderSearch},
    TMalformedCase{"HeaderOfTheListWithoutItsDate", "termos_inativados.csv",
                   Ansi("Tabela;Código do termo;Termo\r\n22;10101012;Consulta\r\n"),
                   "termos_inativados.csv:1: the header row \"Tabela;Código do termo;Termo\"" +
                       kReadAs + "lacks the heading \"Data de fim de vigência\"; the headings found "
                   "are \"Tabela\", \"Código do termo\", \"Termo\"" + kHeaderSearch},
    // The encoding and the separator found are named, the header quoted whole and every heading
    // taken for the column missing, IBGE's first, since IBGE publishes the list.
    TMalformedCase{"HeaderInUtf8WithoutTheCode", "municipios.csv",
                   "\xEF\xBB\xBFMunicípio,UF,Região Geográfica Intermediária,Nome da Região "
                   "Geográfica Intermediária\r\nSão Paulo,SP,3501,São Paulo\r\n",
                   "municipios.csv:1: the header row \"Município,UF,Região Geográfica Intermediária,"
                   "Nome da Região Geográfica Intermediária\", read as UTF-8 with a \",\" between "
                   "cells, lacks the heading \"Código Município Completo\" or \"Código do "
                   "município\"; the headings found are \"Município\", \"UF\", \"Região "
                   "Geográfica Intermediária\", \"Nome da Região Geográfica Intermediária\". The "
                   "header row must be one of the first 20 lines, as IBGE publishes the table"},
    TMalformedCase{"ErrorAfterATwoLineTerm", "tabela_22.csv",
                   kTermHeader + "10101012;\"Consulta em consult\xF3rio\r\nhor\xE1rio normal\";01/01/2020;;31/12/2020\r\n"
                                 "20101015;Avalia\xE7\xE3o;01/01/2020;;31/02/2020\r\n",
                   "tabela_22.csv:4: column 5 (DATA_FIM_IMPLANTACAO) \"31/02/2020\" is not a date dd/mm/yyyy"},
    TMalformedCase{"UnterminatedQuoteOverLines", "tabela_22.csv",
                   kTermHeader + "10101012;Consulta;01/01/2020;;31/12/2020\r\n"
                                 "20101015;\"Avalia\xE7\xE3o;01/01/2020;;31/12/2020\r\n"
                                 "20101023;Teste;01/01/2020;;31/12/2020\r\n",
                   "tabela_22.csv:3: unterminated quoted field"},
    TMalformedCase{"EmptyFile", "tabela_19.csv", "",
                   "tabela_19.csv:1: missing header row; save the table with its header row as ANS publishes it"},
    TMalformedCase{"BlankLineBetweenRows", "tabela_22.csv",
                   kTermHeader + "\r\n10101012;Consulta;01/01/2020;;31/12/2020\r\n",
                   "tabela_22.csv:2: a blank row between rows; delete it (only the end of a table "
                   "may hold blank rows)"},
    TMalformedCase{"OnlyBlankLinesAfterTheHeader", "tabela_18.csv", kTermHeader + "\r\n \r\n;;;;\r\n",
                   "tabela_18.csv" + kNoRows},
    TMalformedCase{"IsoDate", "tabela_22.csv", kTermHeader + "10101012;Consulta;2020-01-01;;31/12/2020\n",
                   "tabela_22.csv:2: column 3 (DATA_INICIO_VIGENCIA) \"2020-01-01\" is a date in the form "
                   "yyyy-mm-dd (01/01/2020), not dd/mm/yyyy: format the column's cells as dates with the "
                   "format code DD/MM/AAAA in the spreadsheet, and save the table again"},
    TMalformedCase{"ImpossibleDate", "tabela_22.csv", kTermHeader + "10101012;Consulta;01/01/2020;;31/02/2020\n",
                   "tabela_22.csv:2: column 5 (DATA_FIM_IMPLANTACAO) \"31/02/2020\" is not a date dd/mm/yyyy"},
    TMalformedCase{"RequiredDateEmpty", "tabela_22.csv", kTermHeader + "10101012;Consulta;;;31/12/2020\n",
                   "tabela_22.csv:2: column 3 (DATA_INICIO_VIGENCIA) is empty"},
    TMalformedCase{"EmptyCode", "tabela_22.csv", kTermHeader + ";Consulta;01/01/2020;;31/12/2020\n",
                   "tabela_22.csv:2: column 1 (CODIGO) is empty"},
    TMalformedCase{"CodeTooLong", "tabela_63.csv", kTermHeader + "0001;Grupo;01/01/2020;;31/12/2020\n",
                   "tabela_63.csv:2: column 1 (CODIGO) \"0001\" has 4 characters, at most 3 allowed"},
    TMalformedCase{"RepeatedStart", "tabela_22.csv",
                   kTermHeader + "10101012;Consulta;01/01/2020;;31/12/2020\r\n"
                                 "10101012;Consulta renomeada;01/01/2020;;31/12/2021\r\n",
                   "tabela_22.csv:3: the term 10101012 starts on 01/01/2020 here and on line 2 as "
                   "well; keep the row that ANS publishes now and delete the other"},
    TMalformedCase{"EndBeforeStart", "tabela_22.csv", kTermHeader + "10101012;Consulta;01/01/2020;31/12/2019;31/12/2020\n",
                   "tabela_22.csv:2: the term 10101012 ends on 31/12/2019, before it starts on 01/01/2020; "
                   "correct one of the two dates"},
    TMalformedCase{"UnterminatedQuote", "tabela_22.csv",
                   kTermHeader + "10101012;\"Consulta;01/01/2020;;31/12/2020\r\n",
                   "tabela_22.csv:2: unterminated quoted field"},
    TMalformedCase{"TextAfterQuote", "tabela_22.csv",
                   kTermHeader + "10101012;\"Consulta\" x;01/01/2020;;31/12/2020\r\n",
                   "tabela_22.csv:2: text after the closing quote of a field"},
    TMalformedCase{"BooleanNotSOrN", "tabela_64.csv",
                   k64Header + "22;10101012;Consulta;Sim;001;01/01/2020;;31/12/2020\r\n",
                   "tabela_64.csv:2: column 4 (ENVIO_CONSOLIDADO) \"Sim\" is not S or N"},
    TMalformedCase{"GroupTooLong", "tabela_64.csv",
                   k64Header + "22;10101012;Consulta;S;0001;01/01/2020;;31/12/2020\r\n",
                   "tabela_64.csv:2: column 5 (GRUPO) \"0001\" has 4 characters, at most 3 allowed"},
    TMalformedCase{"RepeatedPeriodStart", "tabela_64.csv",
                   k64Header + "22;10101012;Consulta;S;001;01/01/2020;;31/12/2020\r\n"
                               "22;10101012;Consulta;N;;01/01/2020;;31/12/2020\r\n",
                   "tabela_64.csv:3: repeats the TABELA, CODIGO, DATA_INICIO_VIGENCIA (22, 10101012, "
                   "01/01/2020) of line 2; keep one of the two rows"},
    TMalformedCase{"RepeatedMunicipality", "municipios.csv",
                   kCidadeHeader + "3550308;S\xE3o Paulo;SP\r\n3304557;Rio;RJ\r\n3550308;S\xE3o Paulo;SP\r\n",
                   "municipios.csv:4: repeats the CODIGO (3550308) of line 2; keep one of the two rows"},
    TMalformedCase{"MunicipalityCodeTooLong", "municipios.csv",
                   kCidadeHeader + "35503080;S\xE3o Paulo;SP\r\n",
                   "municipios.csv:2: column 1 (CODIGO) \"35503080\" is not a code of 7 digits"},
    TMalformedCase{"MunicipalityCodeOfSixDigits", "municipios.csv",
                   kCidadeHeader + "355030;S\xE3o Paulo;SP\r\n",
                   "municipios.csv:2: column 1 (CODIGO) \"355030\" is not a code of 7 digits"},
    TMalformedCase{"MunicipalityCodeWithALetter", "municipios.csv",
                   kCidadeHeader + "355030X;S\xE3o Paulo;SP\r\n",
                   "municipios.csv:2: column 1 (CODIGO) \"355030X\" is not a code of 7 digits"},
    TMalformedCase{"MunicipalityCodeAsANumber", "municipios.csv",
                   kCidadeHeader + "3,55E+06;S\xE3o Paulo;SP\r\n",
                   "municipios.csv:2: column 1 (CODIGO) \"3,55E+06\" is a number in a spreadsheet's "
                   "scientific format, and a code is digits only: format the column as text in the "
                   "spreadsheet, with the codes as they are published, and save the table again"},
    TMalformedCase{"HugeCellIsQuotedShort", "tabela_63.csv",
                   kTermHeader + std::string(1000000, '9') + ";Grupo;01/01/2020;;31/12/2020\n",
                   "tabela_63.csv:2: column 1 (CODIGO) \"" + std::string(40, '9') +
                       "...\" (the first 40 characters, of 1000000 bytes) has 1000000 characters, "
                       "at most 3 allowed"},
    TMalformedCase{"EmptyTable", "tabela_18.csv", kTermHeader, "tabela_18.csv" + kNoRows}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });
// clang-format on

TEST_F(TussBuilderTest, MissingFileIsNamed) {
  // Works through two files in turn. A table of the set must exist and be a file; the list of
  // inactivated terms may be absent, but a folder of its name is an error and not the same as
  // absence.
  fs::remove(Folder / "csv" / "municipios.csv");
  EXPECT_EQ(BuildError(), "cannot read municipios.csv: No such file or directory");
  // A folder can exist and be found and still not be read, so it needs its own message beside the
  // one for an absent file.
  fs::create_directory(Folder / "csv" / "municipios.csv");
  EXPECT_EQ(BuildError(), "cannot read municipios.csv: Is a directory");
  // The list of inactivated terms may be left out, not be a folder.
  fs::remove(Folder / "csv" / "municipios.csv");
  // Puts the valid table back, so that the next results depend on the list of inactivated terms
  // alone.
  fs::copy(ZEZ_FIXTURES_DIR "/tuss/municipios.csv", Folder / "csv");
  fs::remove(Folder / "csv" / "termos_inativados.csv");
  EXPECT_EQ(BuildError(), "built");
  fs::create_directory(Folder / "csv" / "termos_inativados.csv");
  EXPECT_EQ(BuildError(), "cannot read termos_inativados.csv: Is a directory");
}

// A term table needs terms; the inactivations may be none.
TEST_F(TussBuilderTest, ATableWithAHeaderAndNoRowsIsRefused) {
  // A header without rows is well-formed, so the refusal comes from the rule about terms and not
  // from the reading of the file.
  Write("tabela_87.csv", kTermHeader);
  EXPECT_EQ(BuildError(), "tabela_87.csv" + kNoRows);
  Write("tabela_87.csv", kTermHeader + "001;Tipo;01/01/2020;;31/12/2020\r\n");
  // tabela_87.csv is valid again at this point, which leaves the empty list as the one unusual
  // input of the build.
  Write("termos_inativados.csv", kInativadoHeader);
  EXPECT_EQ(BuildError(), "built");
}

// The database is written whole through the safe write: files beside it stay, its mode stays,
// and it never goes over one of the tables it reads.
TEST_F(TussBuilderTest, WritesOnlyTheDatabaseAndNeverOverAnInput) {
  // This name is the one an unfinished output might take. The file belongs to someone else here,
  // so the build must neither use nor remove it.
  std::ofstream(Folder / "tuss.db.part") << "do usuário";
  // The old content is not a database, so the build can succeed only by replacing the file, not by
  // opening it and adding tables.
  std::ofstream(Folder / "tuss.db") << "antigo";
  // Read and write for the owner alone differs from the mode that new files usually get, so a file
  // put in its place without copying the mode would show.
  fs::permissions(Folder / "tuss.db", fs::perms::owner_read | fs::perms::owner_write);
  BuildTussDatabase(Folder / "csv", Folder / "tuss.db");
  EXPECT_EQ(ReadText(Folder / "tuss.db.part"), "do usuário");
  EXPECT_EQ(fs::status(Folder / "tuss.db").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Opening the result shows that "antigo" has given way to a full database.
  SQLite::Database db(Folder / "tuss.db", SQLite::OPEN_READONLY);
  EXPECT_EQ(Rows(db, "SELECT CODIGO FROM TB_TUSS_87"), "001");

  const std::string before = ReadText(Folder / "csv" / "tabela_22.csv");
  // The link has a name and a folder unlike those of the table, so the refusal has to come from
  // the file behind the path and not from comparing paths as text.
  fs::create_symlink(Folder / "csv" / "tabela_22.csv", Folder / "elo.db");
  for (const fs::path& output : {Folder / "csv" / "tabela_22.csv", Folder / "elo.db"}) {
    try {
      BuildTussDatabase(Folder / "csv", output);
      // Reached when the build does not throw; without it, writing over an input would pass
      // unnoticed in this loop.
      ADD_FAILURE() << output;
    } catch (const ETussBuildError& e) {
      // The message names the output as the caller gave it, so for the link it says elo.db and not
      // the table behind it.
      EXPECT_EQ(std::string(e.what()),
                output.string() + ": is one of the input tables; choose another output");
    }
  }
  // The error alone would not show that the table was left as it was, since it could come after a
  // write had begun.
  EXPECT_EQ(ReadText(Folder / "csv" / "tabela_22.csv"), before);
}

TEST_F(TussBuilderTest, RefusedBuildLeavesTheOldDatabase) {
  // The first build makes the database that the second, refused one must leave in place.
  BuildTussDatabase(Folder / "csv", Folder / "tuss.db");
  Write("tabela_87.csv", kTermHeader + "1;Tipo;01/01/2020\r\n");
  EXPECT_EQ(BuildError(),
            "tabela_87.csv:2: expected 5 columns, as in the header row, found 3; a \";\" inside a "
            "cell must be within double quotes");
  // The old database must still open and answer, so the refusal has to come before the output is
  // touched or leave it complete.
  SQLite::Database db(Folder / "tuss.db", SQLite::OPEN_READONLY);
  EXPECT_EQ(Rows(db, "SELECT CODIGO FROM TB_TUSS_87"), "001");
}

// Codes are letters and digits kept as written, leading zeros and case too, without the blanks a
// spreadsheet leaves around a cell; a last line without terminator, a LF-only file.
TEST_F(TussBuilderTest, CodesAreStoredAsWritten) {
  // Three rows with one difficulty each. The first has doubled quotes in its term and a leading
  // zero in its code; the second has blanks around the code and a tab after the date; the third
  // has the blanks inside the quotes, where they are cut as well, so a tab, 00aB9 and a blank are
  // stored as 00aB9.
  Write("tabela_20.csv", kTermColumns +
                             "\n"
                             "0090000010;\"Soro \"\"fisiol\xF3gico\"\"\";01/01/2020;;31/12/2020\n"
                             " 90000029 ;x; 01/01/2020\t;;31/12/2020\n"
                             "\"\t00aB9 \";x;01/01/2020;;31/12/2020");
  BuildTussDatabase(Folder / "csv", Folder / "tuss.db");
  SQLite::Database db(Folder / "tuss.db", SQLite::OPEN_READONLY);
  // rowid gives the order of insertion, which here is the order of the file.
  EXPECT_EQ(Rows(db, "SELECT * FROM TB_TUSS_20 ORDER BY rowid"),
            "0090000010 2020-01-01 2020-12-31|90000029 2020-01-01 2020-12-31|"
            "00aB9 2020-01-01 2020-12-31");
}

// A table as a spreadsheet program leaves it: title lines above the header row, a CR alone or CR
// LF ending its lines, its cells separated by ";", "," or a tab, and a cell quoted where it holds
// that separator; the lines keep their numbers in the file.
TEST_F(TussBuilderTest, ReadsTitleLinesEveryLineEndAndEverySeparator) {
  Write("tabela_63.csv",
        "Tabela 63 - Grupos,,,,\r\rC\xF3"
        "digo do termo,Termo,Data de in\xED"
        "cio de vig\xEAncia,Data "
        "de fim de vig\xEAncia,Data de fim de implanta\xE7\xE3o\r"
        "001,\"Grupo, com v\xEDrgula\",01/01/2020,,31/12/2020\r"
        "002,Grupo;dois,01/01/2020,,31/12/2020\r");
  Write("tabela_87.csv",
        "Terminologia\tTabela 87\r\n"
        "C\xF3"
        "digo do termo\tTermo\tData de in\xED"
        "cio de vig\xEAncia\tData de fim de "
        "vig\xEAncia\tData de fim de implanta\xE7\xE3o\r\n"
        "001\t\"Tipo\tcom tabula\xE7\xE3o\"\t01/01/2020\t\t31/12/2020\r\n"
        "002\tTipo;dois\t01/01/2020\t\t31/02/2020\r\n");
  // A build reports the refusals of several tables together, so the absence of tabela_63.csv from
  // this text means that it was read without complaint.
  EXPECT_EQ(BuildError(),
            "tabela_87.csv:4: column 5 (DATA_FIM_IMPLANTACAO) \"31/02/2020\" is not a date "
            "dd/mm/yyyy");
  // The same table without the bad row, so that the build can finish and the stored codes can be
  // read.
  Write("tabela_87.csv",
        "Terminologia\tTabela 87\r\n"
        "C\xF3"
        "digo do termo\tTermo\tData de in\xED"
        "cio de vig\xEAncia\tData de fim de "
        "vig\xEAncia\tData de fim de implanta\xE7\xE3o\r\n"
        "001\t\"Tipo\tcom tabula\xE7\xE3o\"\t01/01/2020\t\t31/12/2020\r\n");
  EXPECT_EQ(BuildError(), "built");
  SQLite::Database db(Folder / "tuss.db", SQLite::OPEN_READONLY);
  // Two codes, so neither the title, the blank line nor the header row was taken for a term.
  EXPECT_EQ(Rows(db, "SELECT CODIGO FROM TB_TUSS_63 ORDER BY rowid"), "001|002");
  EXPECT_EQ(Rows(db, "SELECT CODIGO FROM TB_TUSS_87"), "001");
}

// A spreadsheet program may save the header in other case, without accents or with other
// blanks; a cell of two lines is one quoted field over two lines, and the rows after it keep
// their lines.
TEST_F(TussBuilderTest, HeadersAreComparedAsASpreadsheetSavesThemAndCellsMayHoldLineBreaks) {
  // Differs from kTermColumns in the blanks around and within the headings, in capitals, accented
  // ones too, and in accents left out. The first term holds a separator, a line break and doubled
  // quotes at once; read wrongly, it would give a row with the wrong number of cells.
  Write("tabela_22.csv",
        " CODIGO DO TERMO ;termo;Data  de inicio de vigencia;data de fim de vig\xCANCIA;"
        "Data de fim de implantacao\r\n"
        "10101012;\"Consulta em consult\xF3rio;\r\nhor\xE1rio "
        "\"\"normal\"\"\";01/01/2020;;31/12/2020\r\n"
        "20101015;Avalia\xE7\xE3o;01/01/2020;;31/12/2020\r\n");
  // The header ends in CR LF and the rows in LF, so one file mixes both. The first term covers
  // three lines, and the code of the second row is quoted though it need not be.
  Write("tabela_64.csv",
        k64Header +
            "22;10101012;\"Consulta\nem dois\nlugares\";S;001;01/01/2020;;31/12/2020\n"
            "22;\"10101012\";Consulta;N;;01/01/2022;;31/12/2022\n");
  EXPECT_EQ(BuildError(), "built");
  SQLite::Database db(Folder / "tuss.db", SQLite::OPEN_READONLY);
  EXPECT_EQ(Rows(db, "SELECT CODIGO FROM TB_TUSS_22 ORDER BY rowid"), "10101012|20101015");
  // Both rows stay because they start on different dates; S is stored as 1 and N as 0.
  EXPECT_EQ(Rows(db, "SELECT CODIGO, ENVIO_CONSOLIDADO FROM TB_TUSS_64 ORDER BY rowid"),
            "10101012 1|10101012 0");
}

// A sample holds the same tables and one more, with the number of its terms, which the
// validations read; a complete database answers nothing there.
TEST_F(TussBuilderTest, ASampleIsMarkedWithItsNumberOfTerms) {
  // Both databases come from the same tables, so the kind of content asked for is what sets them
  // apart.
  BuildTussDatabase(Folder / "csv", Folder / "amostra.db", TTussContent::Sample);
  BuildTussDatabase(Folder / "csv", Folder / "completa.db");
  SQLite::Database sample(Folder / "amostra.db", SQLite::OPEN_READONLY);
  // The number follows from the fixture tables and has to change when terms are added to them or
  // taken out.
  EXPECT_EQ(Rows(sample, "SELECT * FROM TB_SAMPLE"), "12");
  EXPECT_EQ(TDatabaseTuss::SampleTerms(sample), 12);
  // Must not throw: the table that marks a sample is accepted beside the usual ones.
  TDatabaseTuss::CheckDatabase(Folder / "amostra.db");
  SQLite::Database complete(Folder / "completa.db", SQLite::OPEN_READONLY);
  // A complete database gives no value instead of 0, so a caller can tell it from a sample without
  // having to read a number.
  EXPECT_EQ(TDatabaseTuss::SampleTerms(complete), std::nullopt);
}

// A table as ANS publishes it: UTF-8 with or without a byte-order mark, or Windows-1252, found
// from the bytes; its columns found by their headings in any order, the others ignored, an empty
// last column too. IBGE's list names its code column its own way.
TEST_F(TussBuilderTest, ReadsEitherEncodingAndFindsTheColumnsByTheirHeadings) {
  // The literal is UTF-8 without a mark, and that must be found from its bytes. The end of
  // implementation is the second column here and the code the third, so reading by position would
  // store a date as code. The ";" at the end of each line makes one more column with an empty
  // heading.
  Write("tabela_22.csv",
        "Termo;Data de fim de implantação;Código do Termo;Observação;Data de início de "
        "vigência;Data de fim de vigência;\n"
        "Consulta em consultório;31/12/2020;10101012;nova redação;01/01/2020;;\n"
        "Avaliação;31/12/2020;20101015;;01/01/2020;;\n");
  // The mark stands directly before the first heading; left in place, it would become part of
  // "Código do Termo" and the code column would not be found.
  Write("tabela_20.csv",
        "\xEF\xBB\xBF"
        "Código do Termo;Termo;Apresentação;Laboratório;Data de "
        "início de vigência;Data de fim de vigência;Data de fim de "
        "implantação;REGISTRO ANVISA\r\n"
        "90000010;Dipirona;500 MG;Laboratório;01/01/2020;;31/12/2020;1\r\n");
  // The code is the third column, after a number and a name that must not be taken for it.
  Write("municipios.csv", Ansi("UF;Nome_UF;Código Município Completo;Nome_Município\r\n"
                               "35;São Paulo;3550308;São Paulo\r\n"));
  EXPECT_EQ(BuildError(), "built");
  SQLite::Database db(Folder / "tuss.db", SQLite::OPEN_READONLY);
  EXPECT_EQ(Rows(db, "SELECT * FROM TB_TUSS_22 ORDER BY rowid"),
            "10101012 2020-01-01 2020-12-31|20101015 2020-01-01 2020-12-31");
  EXPECT_EQ(Rows(db, "SELECT * FROM TB_TUSS_20"), "90000010 2020-01-01 2020-12-31");
  // The whole table is this one row, so the municipality of the replaced file is stored and the
  // codes of the fixture are not.
  EXPECT_EQ(Rows(db, "SELECT * FROM TB_CIDADE"), "3550308");
}

// Rows of the one code 30101010 and what they must leave behind: a row of terms, perhaps an
// inactivation, and warnings for what one start and one end cannot express.
struct TMergeCase {
  const char* Name;
  std::string Rows;
  // The stored row of TB_TUSS_22, and its TB_TUSS_INATIVADO row ("" for none).
  std::string Stored;
  // A date alone, since the query of the test selects that column and no other.
  std::string Inactivation;
  // Compared as a complete list: a warning too many fails the case like one that does not come.
  std::vector<std::string> Warnings;
};

void PrintTo(const TMergeCase& c, std::ostream* os) {
  *os << c.Name;
}

class TussBuilderMergeTest : public TussBuilderTest,
                             public testing::WithParamInterface<TMergeCase> {};

// The rows of one code are stored as they merge (TussTermMergeTest has every shape): the start
// and the end of implementation of the row whose start is kept, the end of the row that ends the
// term, and a warning for a gap with its lines.
TEST_P(TussBuilderMergeTest, StoresTheMergedRows) {
  Write("tabela_22.csv", kTermHeader + GetParam().Rows);
  // Empties the list of inactivated terms, so that an inactivation found below can come from the
  // merge of the rows alone.
  Write("termos_inativados.csv", kInativadoHeader);
  std::vector<std::string> warnings;
  // The assignment sits inside the macro so that the warnings stay usable after it; an exception
  // ends the test before the database is opened.
  ASSERT_NO_THROW(warnings = BuildTussDatabase(Folder / "csv", Folder / "tuss.db"));
  const std::string prefix = (Folder / "csv").string() + "/";
  // Cuts by length from the start, so each warning has to begin with the path of its table.
  for (std::string& warning : warnings) warning.erase(0, prefix.size());
  EXPECT_EQ(warnings, GetParam().Warnings);
  SQLite::Database db(Folder / "tuss.db", SQLite::OPEN_READONLY);
  // When periods follow each other without a gap, the earliest start is kept: the rows from
  // 01/01/2018 to 28/02/2019 and from 01/03/2019 on give 2018-01-01 with the 2018-12-31 of that
  // older row, although it is the second in the file.
  EXPECT_EQ(Rows(db, "SELECT * FROM TB_TUSS_22 WHERE CODIGO = '30101010'"), GetParam().Stored);
  // A term still in force has no such row unless there was a gap. With OneEndedRow the end
  // 14/01/2020 gives 2020-01-14; with RenamedRowsThatFollowEachOther the end of the older row is
  // not stored, because the newer row continues it.
  EXPECT_EQ(Rows(db, "SELECT DATA_FIM_VIGENCIA FROM TB_TUSS_INATIVADO WHERE CODIGO = '30101010'"),
            GetParam().Inactivation);
}

std::string GapWarning(const std::string& from, const std::string& to, int before, int after) {
  return fmt::format(
      "tabela_22.csv: the term 30101010 is out of force from {} to {}, between its rows on lines "
      "{} and {}, but tuss.db holds one start and one inactivation per term: a guide of those "
      "dates gets \"válido\"",
      from, to, before, after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TussBuilderMergeTest, testing::Values(
    TMergeCase{"OneEndedRow", "30101010;T;01/01/2018;14/01/2020;31/12/2018\r\n",
               "30101010 2018-01-01 2018-12-31", "2020-01-14", {}},
    TMergeCase{"RenamedRowsThatFollowEachOther",
               "30101010;Novo;01/03/2019;;31/03/2019\r\n30101010;T;01/01/2018;28/02/2019;31/12/2018\r\n",
               "30101010 2018-01-01 2018-12-31", "", {}},
    TMergeCase{"TwoGapsBeforeThePeriodInForce",
               "30101010;T;01/01/2010;31/12/2010;31/12/2010\r\n30101010;T;01/01/2012;31/12/2012;31/12/2012\r\n"
               "30101010;T;01/01/2015;;31/12/2015\r\n",
               "30101010 2015-01-01 2015-12-31", "2012-12-31",
               {GapWarning("01/01/2011", "31/12/2011", 2, 3)}}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });
// clang-format on

// One run names every refused row of every file, so that the clerk mends them all at once; a
// file of many refused rows lists its first twenty and counts the others.
TEST_F(TussBuilderTest, OneRunNamesEveryRefusal) {
  Write("tabela_22.csv", kTermHeader +
                             "10101012;Consulta;2020-01-01;;31/12/2020\r\n"
                             "20101015;Consulta;01/01/2020;;31/12/2020\r\n"
                             "20101023;Consulta;01/01/2020;;\r\n");
  // A header that cannot be used stops the reading of this table, but not of the others.
  Write("municipios.csv", Ansi("Município;UF\r\n"));
  std::string many = kTermHeader;
  for (int i = 0; i < 25; ++i) many += fmt::format("{:03};Tipo;01/01/2020\r\n", i);
  Write("tabela_87.csv", many);
  const std::string columns =
      ": expected 5 columns, as in the header row, found 3; a \";\" inside a cell must be within "
      "double quotes";
  // The refusals come table by table in the order of the builder, not in the order in which the
  // files were written here: both term tables stand before the municipalities.
  std::string expected =
      "tabela_22.csv:2: column 3 (DATA_INICIO_VIGENCIA) \"2020-01-01\" is a date in the form "
      "yyyy-mm-dd (01/01/2020), not dd/mm/yyyy: format the column's cells as dates with the "
      "format code DD/MM/AAAA in the spreadsheet, and save the table again\n"
      "tabela_22.csv:4: column 5 (DATA_FIM_IMPLANTACAO) is empty\n";
  for (int line = 2; line < 22; ++line)
    expected += fmt::format("tabela_87.csv:{}{}\n", line, columns);
  // The count for tabela_87.csv comes at the very end, after the refusal of municipios.csv, and
  // not below the rows it belongs to.
  expected +=
      "municipios.csv:1: the header row \"Município;UF\"" + kReadAs +
      "lacks the heading \"Código Município Completo\" or \"Código do município\"; the headings "
      "found are \"Município\", \"UF\". The header row must be one of the first 20 lines, as IBGE "
      "publishes the table\ntabela_87.csv: 5 more rows refused; mend the ones above and build "
      "again";
  // Every line names its file with the folder.
  std::string error = BuildError();
  // BuildError has cut the folder from its first occurrence, and the loop takes it from the lines
  // that follow.
  const std::string folder = (Folder / "csv").string() + "/";
  // The position is not moved on after an erase, because the text behind the cut has shifted to
  // it; the loop ends when find has no further match.
  for (std::size_t at = 0; (at = error.find(folder, at)) != std::string::npos;) {
    error.erase(at, folder.size());
  }
  EXPECT_EQ(error, expected);
  // The good rows and the untouched tables do not make a partial database: one refused row is
  // enough for none to be written.
  EXPECT_FALSE(fs::exists(Folder / "tuss.db"));
}

}  // namespace
}  // namespace vexa::tiss::validation
