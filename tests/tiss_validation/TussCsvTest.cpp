#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tiss/validation/TussCsv.h"

namespace vexa::tiss::validation {
namespace {

// The encoding is found from the bytes: a byte-order mark, or bytes above ASCII that are all
// valid UTF-8, mean UTF-8.
TEST(TussCsvTest, TheEncodingIsFoundFromTheBytes) {
  struct Case {
    std::string Bytes;
    std::string Text;
    TCsvEncoding Encoding;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFMunic\xC3\xADpio;UF", "Município;UF", TCsvEncoding::Utf8},
      {"Munic\xC3\xADpio;UF", "Município;UF", TCsvEncoding::Utf8},
      {"Munic\xEDpio;UF", "Município;UF", TCsvEncoding::Windows1252},
      // One byte that is not UTF-8 makes the whole text Windows-1252.
      {"Munic\xC3\xADpio;Avalia\xE7\xE3o", "MunicÃ\u00ADpio;Avaliação", TCsvEncoding::Windows1252},
      {"Municipio;UF", "Municipio;UF", TCsvEncoding::Windows1252},
  };
  for (const Case& c : cases) {
    const TCsvText decoded = DecodedCsv(c.Bytes);
    EXPECT_EQ(decoded.Text, c.Text) << c.Bytes;
    EXPECT_EQ(EncodingName(decoded.Encoding), EncodingName(c.Encoding)) << c.Bytes;
  }
}

std::string Described(const std::vector<TCsvRecord>& records) {
  std::string described;
  for (const TCsvRecord& record : records) {
    described += std::to_string(record.Line) + ":[" + std::string(record.Text) + "]";
  }
  return described;
}

// A record ends at a line break outside a quoted field (a cell of two lines is one quoted field
// over two lines) and keeps the line it starts on; LF, CR LF and a CR alone each end one line. A
// quote opens a field only after the separator. A spreadsheet program's export may end in empty
// lines, or lines of blanks or separators alone, which are dropped.
TEST(TussCsvTest, RecordsEndAtLineBreaksOutsideQuotesAndDropTheBlankRowsAtTheEnd) {
  struct Case {
    std::string_view Text;
    char Separator;
    std::string Records;
  };
  const Case cases[] = {
      {"", ';', ""},
      {"h\r\n001;Tipo\r\n\r\n\t\r\n;;;;\r\n  \n", ';', "1:[h]2:[001;Tipo]"},
      {"h\nlast without terminator", ';', "1:[h]2:[last without terminator]"},
      {"h\r\n\r\na\r\n", ';', "1:[h]2:[]3:[a]"},
      {"h\r\n1;\"two;\r\nlines\";x\r\n2;y\r\n", ';', "1:[h]2:[1;\"two;\r\nlines\";x]4:[2;y]"},
      {"\"a \"\"\nb\"\"\";c\nd\n", ';', "1:[\"a \"\"\nb\"\"\";c]3:[d]"},
      // A quote inside a field opens none.
      {"a\"b;c\nd\"\n\"e\n", ';', "1:[a\"b;c]2:[d\"]3:[\"e\n]"},
      // An older spreadsheet program's CR alone, inside a quoted cell too, and mixed line ends.
      {"h\r1;\"two\rlines\"\r2\r\r", ';', "1:[h]2:[1;\"two\rlines\"]4:[2]"},
      {"h\r\n1\r2\n3", ';', "1:[h]2:[1]3:[2]4:[3]"},
      // The quote after the separator in use opens a field, not the one after another.
      {"h\n1,\"a\nb\",c\n2", ',', "1:[h]2:[1,\"a\nb\",c]4:[2]"},
      {"h\n1;\"a\nb\";c\n2", ',', "1:[h]2:[1;\"a]3:[b\";c]4:[2]"},
      {"h\n1\t\"a\nb\"\n,,,\n", '\t', "1:[h]2:[1\t\"a\nb\"]4:[,,,]"},
      {"h\n,,,\n\t\n", ',', "1:[h]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Described(CsvRecords(c.Text, c.Separator)), c.Records) << c.Text;
  }
}

// A record that starts on the last line read runs on to its end, over a quoted line break too.
TEST(TussCsvTest, RecordsStartingAfterTheFirstLinesAreNotRead) {
  EXPECT_EQ(Described(CsvRecords("h\n1;\"a\nb\"\n2\n3", ';', 2)), "1:[h]2:[1;\"a\nb\"]");
  EXPECT_EQ(Described(CsvRecords("h\n1\n2", ';', 2)), "1:[h]2:[1]");
  EXPECT_EQ(Described(CsvRecords("h\n1", ';', 2)), "1:[h]2:[1]");
}

TEST(TussCsvTest, SplitsARecordIntoItsFields) {
  struct Case {
    std::string_view Record;
    char Separator;
    std::optional<std::vector<std::string>> Fields;
    std::string Error;
  };
  const Case cases[] = {
      {"a;b;c", ';', std::vector<std::string>{"a", "b", "c"}, ""},
      {"", ';', std::vector<std::string>{""}, ""},
      {"a;;", ';', std::vector<std::string>{"a", "", ""}, ""},
      {"\"x;y\";\"say \"\"hi\"\"\";\"\"", ';', std::vector<std::string>{"x;y", "say \"hi\"", ""},
       ""},
      {"\"two\r\nlines\";z", ';', std::vector<std::string>{"two\r\nlines", "z"}, ""},
      {"a\"b;c", ';', std::vector<std::string>{"a\"b", "c"}, ""},
      {"a;\"open;b", ';', std::nullopt, "unterminated quoted field"},
      {"\"x\"y;z", ';', std::nullopt, "text after the closing quote of a field"},
      {"a,\"b,c\",d", ',', std::vector<std::string>{"a", "b,c", "d"}, ""},
      {"a;\"b\",c", ',', std::vector<std::string>{"a;\"b\"", "c"}, ""},
      {"a\t\"b\tc\"\t", '\t', std::vector<std::string>{"a", "b\tc", ""}, ""},
      {"\"x\";y", ',', std::nullopt, "text after the closing quote of a field"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(SplitCsvRecord(c.Record, c.Separator, error), c.Fields) << c.Record;
    EXPECT_EQ(error, c.Error) << c.Record;
  }
}

// A spreadsheet program may leave blanks around a cell; the ones inside stay.
TEST(TussCsvTest, ACellLosesTheBlanksAroundIt) {
  const std::pair<std::string_view, std::string_view> cases[] = {{" 31005497 ", "31005497"},
                                                                 {"\t3100 5497\t", "3100 5497"},
                                                                 {"   ", ""},
                                                                 {"", ""},
                                                                 {"x", "x"}};
  for (const auto& [cell, trimmed] : cases) EXPECT_EQ(TrimmedCell(cell), trimmed) << cell;
}

// A spreadsheet program may save a heading in other case, without accents or with other blanks.
TEST(TussCsvTest, HeadingsAreComparedWithoutCaseAccentsOrExtraBlanks) {
  struct Case {
    std::string_view Heading;
    std::string_view Other;
    bool Same;
  };
  const Case cases[] = {
      {" CODIGO DO TERMO ", "Código do termo", true},
      {"Data  de inicio de vigencia", "Data de início de vigência", true},
      {"data de fim de vigÊncia", "Data de fim de vigência", true},
      {"Data\tde fim de implantação", "Data de fim de implantação", true},
      {"Código do grupo", "Código do termo", false},
      {"Códigodotermo", "Código do termo", false},
      {"Termos", "Termo", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSameHeading(c.Heading, c.Other), c.Same) << c.Heading << " / " << c.Other;
  }
}

}  // namespace
}  // namespace vexa::tiss::validation
