#include "tiss/validation/TussBuilder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "tiss/validation/TussDates.h"
#include "tiss/validation/TussSchema.h"
#include "xml/XmlSanitizer.h"

namespace vexa::tiss::validation {

namespace {

// One column of a CSV file: its heading in the header row, and the table column it goes to (""
// for a column that is read but not stored).
struct TCsvColumn {
  std::string_view Heading;
  std::string_view Field;
};

// One CSV file: the table it fills and its columns, in order.
struct TCsvLayout {
  std::string FileName;
  std::string_view Table;
  std::vector<TCsvColumn> Columns;
  // A table without rows is refused, except where no row is a valid content.
  bool MayBeEmpty = false;
};

std::vector<TCsvLayout> CsvLayouts() {
  std::vector<TCsvLayout> layouts;
  for (const auto& term : kTussTermTables) {
    layouts.push_back({fmt::format("tabela_{}.csv", term.Tabela),
                       term.TableName,
                       {{"Código do termo", "CODIGO"},
                        {"Termo", ""},
                        {"Data de início de vigência", "DATA_INICIO_VIGENCIA"},
                        {"Data de fim de vigência", ""},
                        {"Data de fim de implantação", "DATA_FIM_IMPLANTACAO"}}});
  }
  layouts.push_back({"tabela_64.csv",
                     kTuss64Table,
                     {{"Tabela", "TABELA"},
                      {"Código do termo", "CODIGO"},
                      {"Termo", ""},
                      {"Envio consolidado", "ENVIO_CONSOLIDADO"},
                      {"Código do grupo", "GRUPO"},
                      {"Data de início de vigência", "DATA_INICIO_VIGENCIA"},
                      {"Data de fim de vigência", "DATA_FIM_VIGENCIA"},
                      {"Data de fim de implantação", "DATA_FIM_IMPLANTACAO"}}});
  layouts.push_back({"termos_inativados.csv",
                     kTussInativadoTable,
                     {{"Tabela", "TABELA"},
                      {"Código do termo", "CODIGO"},
                      {"Termo", ""},
                      {"Data de fim de vigência", "DATA_FIM_VIGENCIA"}},
                     true});
  layouts.push_back({"municipios.csv",
                     kCidadeTable,
                     {{"Código do município", "CODIGO"}, {"Município", ""}, {"UF", ""}}});
  return layouts;
}

// The fields of one line; nullopt with `error` set when its quoting is broken.
std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line, std::string& error) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (true) {
    std::string field;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      while (true) {
        if (pos >= line.size()) {
          error = "unterminated quoted field";
          return std::nullopt;
        }
        if (line[pos] == '"') {
          if (pos + 1 < line.size() && line[pos + 1] == '"') {
            field += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        field += line[pos++];
      }
      if (pos < line.size() && line[pos] != ';') {
        error = "text after the closing quote of a field";
        return std::nullopt;
      }
    } else {
      const std::size_t end = std::min(line.find(';', pos), line.size());
      field.assign(line.substr(pos, end - pos));
      pos = end;
    }
    fields.push_back(std::move(field));
    if (pos >= line.size()) return fields;
    ++pos;  // the separator
  }
}

// A cell as an error quotes it: a long one is cut, so that a runaway cell (a missing line break,
// a binary file) does not flood the message.
constexpr std::size_t kQuotedCellLength = 40;

std::string Quoted(const std::string& field) {
  if (platform::utf8::Length(field) <= kQuotedCellLength) return fmt::format("\"{}\"", field);
  std::size_t end = 0;
  for (std::size_t i = 0; i < kQuotedCellLength; ++i) platform::utf8::Next(field, end);
  return fmt::format("\"{}...\" ({} bytes)", field.substr(0, end), field.size());
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// One row of a CSV text: its text without its terminator, and the line it starts on.
struct TCsvRecord {
  std::string_view Text;
  std::size_t Line;
};

// The rows of a text, each ended by a line break (LF or CR LF) outside a quoted field (a quoted
// field may hold line breaks, as spreadsheets save a cell of two lines), without the blank rows
// at its end that spreadsheet programs leave; a blank row between rows stays, to be refused.
std::vector<TCsvRecord> Records(std::string_view text) {
  std::vector<TCsvRecord> records;
  std::size_t line = 1;
  std::size_t start = 0;
  std::size_t startLine = 1;
  bool quoted = false;
  bool fieldStart = true;
  const auto add = [&](std::size_t end) {
    std::string_view record = text.substr(start, end - start);
    if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
    records.push_back({record, startLine});
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (quoted) {
      // A doubled quote stands for one and keeps the field open.
      if (c == '"' && !(i + 1 < text.size() && text[i + 1] == '"')) quoted = false;
      if (c == '"' && quoted) ++i;
      continue;
    }
    if (c == '\n') {
      add(i);
      start = i + 1;
      startLine = line;
      fieldStart = true;
      continue;
    }
    quoted = c == '"' && fieldStart;
    fieldStart = c == ';';
  }
  if (start < text.size()) add(text.size());
  while (!records.empty() && IsBlank(records.back().Text)) records.pop_back();
  return records;
}

// A heading as it is compared: a spreadsheet may change its case, its accents and its blanks.
std::string ComparedHeading(std::string_view heading) {
  std::string compared;
  for (const char c : xml::TXmlSanitizer::StripAccents(heading)) {
    if (c == ' ' || c == '\t') {
      if (!compared.empty() && compared.back() != ' ') compared += ' ';
    } else {
      compared += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  if (!compared.empty() && compared.back() == ' ') compared.pop_back();
  return compared;
}

// The header row must name the table's columns in order: a table saved without it would lose
// its first row to it, and one of other columns would fill the table with them.
std::optional<std::string> HeaderMismatch(const TCsvLayout& layout, std::string_view header,
                                          const std::vector<std::string>& headings) {
  std::vector<std::string_view> expected;
  for (const TCsvColumn& column : layout.Columns) expected.push_back(column.Heading);
  const bool same = headings.size() == expected.size() &&
                    std::equal(headings.begin(), headings.end(), expected.begin(),
                               [](const std::string& found, std::string_view wanted) {
                                 return ComparedHeading(found) == ComparedHeading(wanted);
                               });
  if (same) return std::nullopt;
  return fmt::format("the header row ({}) is missing or names other columns; expected: {}",
                     Quoted(std::string(header)), fmt::join(expected, ";"));
}

// Binds one field to its column, or returns why it cannot.
std::optional<std::string> BindField(SQLite::Statement& insert, int index,
                                     const TTussColumn& column, const std::string& field) {
  if (field.empty()) {
    if (column.Required) return "is empty";
    insert.bind(index);
    return std::nullopt;
  }
  switch (column.Kind) {
    case TTussColumnKind::Text: {
      const std::size_t length = platform::utf8::Length(field);
      if (length > column.MaxLength) {
        return fmt::format("{} has {} characters, at most {} allowed", Quoted(field), length,
                           column.MaxLength);
      }
      insert.bind(index, field);
      return std::nullopt;
    }
    case TTussColumnKind::Digits: {
      const bool digits =
          std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!digits || field.size() != column.MaxLength) {
        return fmt::format("{} is not a code of {} digits", Quoted(field), column.MaxLength);
      }
      insert.bind(index, field);
      return std::nullopt;
    }
    case TTussColumnKind::Date: {
      const auto date = DateFromBrazilianText(field);
      if (!date) return fmt::format("{} is not a date dd/mm/yyyy", Quoted(field));
      insert.bind(index, DateToIsoText(*date));
      return std::nullopt;
    }
    case TTussColumnKind::Boolean:
      if (field != "S" && field != "N") return fmt::format("{} is not S or N", Quoted(field));
      insert.bind(index, field == "S" ? 1 : 0);
      return std::nullopt;
  }
  return std::nullopt;
}

std::string InsertSql(const TCsvLayout& layout) {
  std::vector<std::string_view> columns;
  for (const TCsvColumn& column : layout.Columns) {
    if (!column.Field.empty()) columns.push_back(column.Field);
  }
  std::vector<std::string_view> marks(columns.size(), "?");
  return fmt::format("INSERT INTO {} ({}) VALUES ({})", layout.Table, fmt::join(columns, ", "),
                     fmt::join(marks, ", "));
}

void LoadCsv(SQLite::Database& db, const std::filesystem::path& path, const TCsvLayout& layout) {
  const TTussTable& table = *FindTussTable(layout.Table);
  const std::string text = platform::windows1252::ToUtf8(platform::ReadRegularFile(path));
  const auto records = Records(text);
  const auto fail = [&](std::size_t line, std::string_view reason) {
    return ETussBuildError(fmt::format("{}:{}: {}", path.string(), line, reason));
  };
  if (records.empty()) throw fail(1, "missing header row");

  SQLite::Statement insert(db, InsertSql(layout));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t lineNumber = records[i].Line;
    std::string error;
    const auto fields = SplitCsvLine(records[i].Text, error);
    if (!fields) throw fail(lineNumber, error);
    if (i == 0) {
      if (auto mismatch = HeaderMismatch(layout, records[i].Text, *fields)) {
        throw fail(lineNumber, *mismatch);
      }
      continue;
    }
    if (fields->size() != layout.Columns.size()) {
      throw fail(lineNumber, fmt::format("expected {} columns, found {}", layout.Columns.size(),
                                         fields->size()));
    }

    int index = 0;
    for (std::size_t c = 0; c < fields->size(); ++c) {
      if (layout.Columns[c].Field.empty()) continue;
      const TTussColumn& column = *table.FindColumn(layout.Columns[c].Field);
      if (auto reason = BindField(insert, ++index, column, (*fields)[c])) {
        throw fail(lineNumber, fmt::format("column {} ({}) {}", c + 1, column.Name, *reason));
      }
    }
    try {
      insert.exec();
    } catch (const SQLite::Exception& e) {
      if (e.getExtendedErrorCode() == SQLITE_CONSTRAINT_PRIMARYKEY) {
        throw fail(lineNumber, fmt::format("repeats the key ({}) of an earlier row",
                                           fmt::join(table.PrimaryKey, ", ")));
      }
      throw fail(lineNumber, e.what());
    }
    insert.reset();
  }
  if (records.size() == 1 && !layout.MayBeEmpty) {
    throw ETussBuildError(
        fmt::format("{}: the table has no rows (every look-up of a table without terms would fail)",
                    path.string()));
  }
}

// The bytes of the database file, as SQLite would write it.
std::string Serialized(SQLite::Database& db) {
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db.getHandle(), "main", &size, 0);
  if (bytes == nullptr) throw ETussBuildError("the database cannot be serialised: out of memory");
  std::string content(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);
  return content;
}

void RefuseInputAsOutput(const std::filesystem::path& csvFolder,
                         const std::filesystem::path& output) {
  for (const auto& layout : CsvLayouts()) {
    std::error_code error;
    if (std::filesystem::equivalent(csvFolder / layout.FileName, output, error)) {
      throw ETussBuildError(
          fmt::format("{}: is one of the input tables; choose another output", output.string()));
    }
  }
}

// The sample's row: how many terms its term tables hold.
void MarkAsSample(SQLite::Database& db) {
  std::int64_t terms = 0;
  for (const auto& term : kTussTermTables) {
    terms += db.execAndGet(fmt::format("SELECT COUNT(*) FROM {}", term.TableName)).getInt64();
  }
  db.exec(fmt::format("CREATE TABLE {} (TERMS INTEGER NOT NULL)", kTussSampleTable));
  SQLite::Statement insert(db, fmt::format("INSERT INTO {} (TERMS) VALUES (?)", kTussSampleTable));
  insert.bind(1, terms);
  insert.exec();
}

}  // namespace

void BuildTussDatabase(const std::filesystem::path& ACsvFolder,
                       const std::filesystem::path& AOutput, TTussContent AContent) {
  RefuseInputAsOutput(ACsvFolder, AOutput);
  SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  SQLite::Transaction transaction(db);
  for (const auto& table : TussTables()) db.exec(CreateTableSql(table));
  for (const auto& layout : CsvLayouts()) LoadCsv(db, ACsvFolder / layout.FileName, layout);
  if (AContent == TTussContent::Sample) MarkAsSample(db);
  transaction.commit();
  platform::WriteFileSafely(AOutput, Serialized(db));
}

}  // namespace vexa::tiss::validation
