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

namespace vexa::tiss::validation {

namespace {

// One CSV file: the table it fills and, per CSV column, the table column it goes to ("" for a
// column that is read but not stored).
struct TCsvLayout {
  std::string FileName;
  std::string_view Table;
  std::vector<std::string_view> Fields;
  // A table without rows is refused, except where no row is a valid content.
  bool MayBeEmpty = false;
};

std::vector<TCsvLayout> CsvLayouts() {
  std::vector<TCsvLayout> layouts;
  for (const auto& term : kTussTermTables) {
    layouts.push_back({fmt::format("tabela_{}.csv", term.Tabela),
                       term.TableName,
                       {"CODIGO", "", "DATA_INICIO_VIGENCIA", "", "DATA_FIM_IMPLANTACAO"}});
  }
  layouts.push_back({"tabela_64.csv",
                     kTuss64Table,
                     {"TABELA", "CODIGO", "", "ENVIO_CONSOLIDADO", "GRUPO", "DATA_INICIO_VIGENCIA",
                      "DATA_FIM_VIGENCIA", "DATA_FIM_IMPLANTACAO"}});
  layouts.push_back({"termos_inativados.csv",
                     kTussInativadoTable,
                     {"TABELA", "CODIGO", "", "DATA_FIM_VIGENCIA"},
                     true});
  layouts.push_back({"municipios.csv", kCidadeTable, {"CODIGO", "", ""}});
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

// The lines of a text, without their terminators (LF or CR LF), and without the blank lines at
// its end that spreadsheet programs leave; a blank line between rows stays, to be refused.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
  return lines;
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
  for (auto field : layout.Fields) {
    if (!field.empty()) columns.push_back(field);
  }
  std::vector<std::string_view> marks(columns.size(), "?");
  return fmt::format("INSERT INTO {} ({}) VALUES ({})", layout.Table, fmt::join(columns, ", "),
                     fmt::join(marks, ", "));
}

void LoadCsv(SQLite::Database& db, const std::filesystem::path& path, const TCsvLayout& layout) {
  const TTussTable& table = *FindTussTable(layout.Table);
  const std::string text = platform::windows1252::ToUtf8(platform::ReadRegularFile(path));
  const auto lines = Lines(text);
  const auto fail = [&](std::size_t line, std::string_view reason) {
    return ETussBuildError(fmt::format("{}:{}: {}", path.string(), line, reason));
  };
  if (lines.empty()) throw fail(1, "missing header row");

  SQLite::Statement insert(db, InsertSql(layout));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t lineNumber = i + 1;
    std::string error;
    const auto fields = SplitCsvLine(lines[i], error);
    if (!fields) throw fail(lineNumber, error);
    if (fields->size() != layout.Fields.size()) {
      throw fail(lineNumber, fmt::format("expected {} columns, found {}", layout.Fields.size(),
                                         fields->size()));
    }
    if (i == 0) continue;  // the header

    int index = 0;
    for (std::size_t c = 0; c < fields->size(); ++c) {
      if (layout.Fields[c].empty()) continue;
      const TTussColumn& column = *table.FindColumn(layout.Fields[c]);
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
  if (lines.size() == 1 && !layout.MayBeEmpty) {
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
