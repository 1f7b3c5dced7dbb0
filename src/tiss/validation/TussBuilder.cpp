#include "tiss/validation/TussBuilder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Utf8.h"
#include "tiss/validation/TussCsv.h"
#include "tiss/validation/TussDates.h"
#include "tiss/validation/TussSchema.h"
#include "tiss/validation/TussTermMerge.h"

namespace vexa::tiss::validation {

namespace {

namespace fs = std::filesystem;

// One column that a CSV file must have: the headings that name it in the header row and the
// database column its cells are checked against.
struct TCsvColumn {
  std::vector<std::string_view> Headings;
  TTussColumn Column;
};

// One CSV file: the table it fills and the columns it needs.
struct TCsvLayout {
  std::string FileName;
  std::string_view Table;
  std::vector<TCsvColumn> Columns;
  // A term table, whose rows of one code are merged; nullptr for the other files.
  const TTussTermTable* Terms = nullptr;
  // termos_inativados.csv: the tables themselves give the ends, so it may be absent or empty.
  bool Optional = false;
  // Who publishes the file, as a refusal tells the clerk where its right form comes from.
  std::string_view Publisher = "ANS";
};

// The end of validity in a term table: empty while the term is in force.
constexpr TTussColumn kTermEnd{"DATA_FIM_VIGENCIA", TTussColumnKind::Date, 0, false};

TCsvColumn Column(std::string_view table, std::vector<std::string_view> headings,
                  std::string_view name) {
  return {std::move(headings), *FindTussTable(table)->FindColumn(name)};
}

std::vector<TCsvLayout> CsvLayouts() {
  std::vector<TCsvLayout> layouts;
  for (const auto& term : kTussTermTables) {
    const std::string_view table = term.TableName;
    layouts.push_back({fmt::format("tabela_{}.csv", term.Tabela),
                       table,
                       {Column(table, {"Código do termo"}, "CODIGO"),
                        Column(table, {"Data de início de vigência"}, "DATA_INICIO_VIGENCIA"),
                        {{"Data de fim de vigência"}, kTermEnd},
                        Column(table, {"Data de fim de implantação"}, "DATA_FIM_IMPLANTACAO")},
                       &term});
  }
  const std::string_view periods = kTuss64Table;
  layouts.push_back(
      {"tabela_64.csv",
       periods,
       {Column(periods, {"Tabela"}, "TABELA"), Column(periods, {"Código do termo"}, "CODIGO"),
        Column(periods, {"Envio consolidado"}, "ENVIO_CONSOLIDADO"),
        Column(periods, {"Código do grupo"}, "GRUPO"),
        Column(periods, {"Data de início de vigência"}, "DATA_INICIO_VIGENCIA"),
        Column(periods, {"Data de fim de vigência"}, "DATA_FIM_VIGENCIA"),
        Column(periods, {"Data de fim de implantação"}, "DATA_FIM_IMPLANTACAO")}});
  const std::string_view inactivated = kTussInativadoTable;
  layouts.push_back({"termos_inativados.csv",
                     inactivated,
                     {Column(inactivated, {"Tabela"}, "TABELA"),
                      Column(inactivated, {"Código do termo"}, "CODIGO"),
                      Column(inactivated, {"Data de fim de vigência"}, "DATA_FIM_VIGENCIA")},
                     nullptr,
                     true});
  // IBGE's own list names the seven-digit code "Código Município Completo".
  layouts.push_back(
      {"municipios.csv",
       kCidadeTable,
       {Column(kCidadeTable, {"Código Município Completo", "Código do município"}, "CODIGO")},
       nullptr,
       false,
       "IBGE"});
  return layouts;
}

// Every refusal of one build. Past kListedPerFile refusals of one file the rows refused are only
// counted: a file of another table would otherwise list each of its rows.
class TRefusals {
 public:
  void Add(const fs::path& file, std::optional<std::size_t> line, std::string_view reason) {
    const std::string name = file.string();
    TFileRefusals& refusals = FPerFile[name];
    // A refusal of the file as a whole counts as its row 0.
    const std::size_t row = line.value_or(0);
    if (refusals.Listed == kListedPerFile) {
      if (!refusals.ListedRows.contains(row)) refusals.UnlistedRows.insert(row);
      return;
    }
    ++refusals.Listed;
    refusals.ListedRows.insert(row);
    FMessages.push_back(line ? fmt::format("{}:{}: {}", name, *line, reason)
                             : fmt::format("{}: {}", name, reason));
  }

  void ThrowAny() const {
    if (FMessages.empty()) return;
    std::vector<std::string> messages = FMessages;
    for (const auto& [file, refusals] : FPerFile) {
      const std::size_t more = refusals.UnlistedRows.size();
      if (more > 0) {
        messages.push_back(
            fmt::format("{}: {} more row{} refused; mend the ones above and build again", file,
                        more, more > 1 ? "s" : ""));
      }
    }
    throw ETussBuildError(fmt::format("{}", fmt::join(messages, "\n")));
  }

 private:
  static constexpr std::size_t kListedPerFile = 20;
  // A row may be refused for several cells: the count past the list counts rows.
  struct TFileRefusals {
    std::size_t Listed = 0;
    std::set<std::size_t> ListedRows;
    std::set<std::size_t> UnlistedRows;
  };
  std::vector<std::string> FMessages;
  std::map<std::string, TFileRefusals> FPerFile;
};

// A control character as a refusal shows it: a terminal would hide it, or break the line.
std::string ShownControl(unsigned char c) {
  switch (c) {
    case '\0':
      return "<NUL>";
    case '\t':
      return "<TAB>";
    case '\n':
      return "<LF>";
    case '\r':
      return "<CR>";
    default:
      return fmt::format("<U+{:04X}>", c);
  }
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// A cell as an error quotes it, its control characters shown: a long one is cut, so that a
// runaway cell (a missing line break, a binary file) does not flood the message.
constexpr std::size_t kQuotedCellLength = 40;
// A header row is quoted as far as any real one goes, so that the clerk sees what differs.
constexpr std::size_t kQuotedHeaderLength = 200;

std::string Quoted(std::string_view field, std::size_t maxLength = kQuotedCellLength) {
  std::string shown;
  std::size_t end = 0;
  for (std::size_t characters = 0; end < field.size() && characters < maxLength; ++characters) {
    const std::size_t start = end;
    platform::utf8::Next(field, end);
    const std::string_view character = field.substr(start, end - start);
    shown += character.size() == 1 && IsControl(character[0]) ? ShownControl(character[0])
                                                              : std::string(character);
  }
  if (end >= field.size()) return fmt::format("\"{}\"", shown);
  return fmt::format("\"{}...\" (the first {} characters, of {} bytes)", shown, maxLength,
                     field.size());
}

// "a", "a and b", "a, b and c".
std::string InWords(const std::vector<std::string>& items) {
  if (items.size() < 2) return items.empty() ? std::string() : items.front();
  return fmt::format("{} and {}", fmt::join(items.begin(), items.end() - 1, ", "), items.back());
}

// A spreadsheet program may save title lines above a table's header row.
constexpr std::size_t kHeaderSearchLines = 20;

// One line of a table taken as its header row with one separator: the headings in it, and for
// each column of the layout the indexes of the headings that name it.
struct THeaderCandidate {
  TCsvRecord Record;
  char Separator;
  std::vector<std::string> Headings;
  std::vector<std::vector<std::size_t>> Matches;
  std::size_t ColumnsFound = 0;
  // Why the line cannot be cut into headings, where it cannot.
  std::string SplitError;
};

THeaderCandidate HeaderCandidate(const TCsvLayout& layout, const TCsvRecord& record,
                                 char separator) {
  THeaderCandidate candidate{record, separator, {}, {}, 0, {}};
  if (auto headings = SplitCsvRecord(record.Text, separator, candidate.SplitError)) {
    candidate.Headings = std::move(*headings);
  }
  for (const TCsvColumn& column : layout.Columns) {
    std::vector<std::size_t>& matches = candidate.Matches.emplace_back();
    for (std::size_t h = 0; h < candidate.Headings.size(); ++h) {
      if (std::any_of(column.Headings.begin(), column.Headings.end(), [&](std::string_view name) {
            return IsSameHeading(candidate.Headings[h], name);
          })) {
        matches.push_back(h);
      }
    }
    if (!matches.empty()) ++candidate.ColumnsFound;
  }
  return candidate;
}

// Of two lines that are not the header row, the one a refusal quotes: the one with more of the
// headings, else the earlier, else the one cut into more cells.
bool IsNearerHeader(const THeaderCandidate& a, const THeaderCandidate& b) {
  if (a.ColumnsFound != b.ColumnsFound) return a.ColumnsFound > b.ColumnsFound;
  if (a.Record.Line != b.Record.Line) return a.Record.Line < b.Record.Line;
  return a.Headings.size() > b.Headings.size();
}

// A table's records with the separator its header row was found with, the header's index among
// them, and the index of each needed column among the headings.
struct THeaderedTable {
  std::vector<TCsvRecord> Records;
  std::size_t Header;
  char Separator;
  std::size_t HeadingCount;
  std::vector<std::size_t> Indexes;
};

// The header row must name the columns the table needs: a table saved without it would lose its
// first row to it, and one of other columns would fill the table with them.
void RefuseHeader(const fs::path& path, const TCsvLayout& layout,
                  const std::optional<THeaderCandidate>& nearest, TCsvEncoding encoding,
                  TRefusals& refusals) {
  if (!nearest) {
    refusals.Add(path, 1,
                 fmt::format("missing header row; save the table with its header row as {} "
                             "publishes it",
                             layout.Publisher));
    return;
  }
  std::vector<std::string> missing;
  for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
    if (!nearest->Matches[c].empty()) continue;
    std::vector<std::string> names;
    for (std::string_view name : layout.Columns[c].Headings) names.push_back(Quoted(name));
    missing.push_back(fmt::format("{}", fmt::join(names, " or ")));
  }
  // A header cut short is quoted without its headings: the quote shows them.
  std::string found;
  if (!nearest->SplitError.empty()) {
    found = fmt::format("; it cannot be cut into headings: {}", nearest->SplitError);
  } else if (platform::utf8::Length(nearest->Record.Text) <= kQuotedHeaderLength) {
    std::vector<std::string> headings;
    for (const std::string& heading : nearest->Headings) headings.push_back(Quoted(heading));
    found = fmt::format("; the headings found are {}", fmt::join(headings, ", "));
  }
  refusals.Add(
      path, nearest->Record.Line,
      fmt::format("the header row {}, read as {} with {} between cells, lacks the "
                  "heading{} {}{}. The header row must be one of the first {} lines, as "
                  "{} publishes the table",
                  Quoted(nearest->Record.Text, kQuotedHeaderLength), EncodingName(encoding),
                  SeparatorName(nearest->Separator), missing.size() > 1 ? "s" : "",
                  fmt::join(missing, ", "), found, kHeaderSearchLines, layout.Publisher));
}

// The header row is the first of the table's first lines that names every column the layout
// needs, with the first separator that makes it so; the lines above it are titles. nullopt when
// none does, or when it names a column twice, with the refusal recorded.
std::optional<THeaderedTable> HeaderedTable(const fs::path& path, const TCsvLayout& layout,
                                            const TCsvText& decoded, TRefusals& refusals) {
  std::optional<THeaderCandidate> header;
  std::size_t headerIndex = 0;
  std::optional<THeaderCandidate> nearest;
  for (const char separator : kCsvSeparators) {
    const std::vector<TCsvRecord> records = CsvRecords(decoded.Text, separator, kHeaderSearchLines);
    for (std::size_t r = 0; r < records.size(); ++r) {
      if (IsBlankCsvRecord(records[r].Text, separator)) continue;
      THeaderCandidate candidate = HeaderCandidate(layout, records[r], separator);
      if (candidate.ColumnsFound < layout.Columns.size()) {
        if (!nearest || IsNearerHeader(candidate, *nearest)) nearest = std::move(candidate);
        continue;
      }
      if (!header || candidate.Record.Line < header->Record.Line) {
        header = std::move(candidate);
        headerIndex = r;
      }
      break;
    }
  }
  if (!header) {
    RefuseHeader(path, layout, nearest, decoded.Encoding, refusals);
    return std::nullopt;
  }

  std::vector<std::size_t> indexes;
  for (const std::vector<std::size_t>& matches : header->Matches) {
    if (matches.size() == 1) {
      indexes.push_back(matches.front());
      continue;
    }
    // Two columns of one heading: either could be the one meant.
    std::vector<std::string> headings;
    std::vector<std::string> columns;
    for (const std::size_t h : matches) {
      const std::string& heading = header->Headings[h];
      if (std::none_of(matches.begin(), matches.end(), [&](std::size_t other) {
            return other < h && IsSameHeading(header->Headings[other], heading);
          })) {
        headings.push_back(Quoted(heading));
      }
      columns.push_back(std::to_string(h + 1));
    }
    refusals.Add(path, header->Record.Line,
                 fmt::format("the heading{} {} head{} columns {}; keep one of these columns and "
                             "delete or rename the others",
                             headings.size() > 1 ? "s" : "", InWords(headings),
                             headings.size() > 1 ? "" : "s", InWords(columns)));
  }
  if (indexes.size() < header->Matches.size()) return std::nullopt;
  // The whole table is read once, with the header row's separator.
  return THeaderedTable{CsvRecords(decoded.Text, header->Separator), headerIndex, header->Separator,
                        header->Headings.size(), std::move(indexes)};
}

// A cell as it is stored (dates as ISO text, Booleans as "1" or "0", empty for NULL), or why it
// cannot be.
struct TCheckedCell {
  std::string Value;
  std::optional<std::string> Refusal;
};

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "3,1E+07": a spreadsheet program took a column of codes for numbers and shows them so.
bool IsScientificNumber(std::string_view cell) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i;
    return i > from;
  };
  if (!digits()) return false;
  if (i < cell.size() && (cell[i] == ',' || cell[i] == '.')) {
    ++i;
    if (!digits()) return false;
  }
  if (i == cell.size() || (cell[i] != 'E' && cell[i] != 'e')) return false;
  ++i;
  if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) ++i;
  return digits() && i == cell.size();
}

// What a code cell holds that no code does, as a refusal says it; nullopt for letters and digits
// alone.
std::optional<std::string> NotInACode(const std::string& cell) {
  const auto found = std::find_if_not(cell.begin(), cell.end(), IsLetterOrDigit);
  if (found == cell.end()) return std::nullopt;
  if (IsScientificNumber(cell)) return "is a number in a spreadsheet's scientific format";
  switch (*found) {
    case ' ':
      return "holds a blank";
    case ',':
      return "holds a comma";
    case '.':
      return "holds a dot";
    default:
      break;
  }
  if (IsControl(*found)) return fmt::format("holds the control character {}", ShownControl(*found));
  std::size_t end = static_cast<std::size_t>(found - cell.begin());
  const std::size_t start = end;
  platform::utf8::Next(cell, end);
  return fmt::format("holds \"{}\"", cell.substr(start, end - start));
}

TCheckedCell CheckedCell(const TTussColumn& column, const std::string& field) {
  if (field.empty()) {
    if (column.Required) return {{}, "is empty"};
    return {};
  }
  switch (column.Kind) {
    case TTussColumnKind::Code:
    case TTussColumnKind::Digits: {
      const bool digitsOnly = column.Kind == TTussColumnKind::Digits;
      if (const auto foreign = NotInACode(field)) {
        return {{},
                fmt::format("{} {}, and a code is {} only: format the column as text in the "
                            "spreadsheet, with the codes as they are published, and save the "
                            "table again",
                            Quoted(field), *foreign, digitsOnly ? "digits" : "letters and digits")};
      }
      const std::size_t length = field.size();
      if (digitsOnly &&
          (length != column.MaxLength ||
           !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))) {
        return {{}, fmt::format("{} is not a code of {} digits", Quoted(field), column.MaxLength)};
      }
      if (length > column.MaxLength) {
        return {{},
                fmt::format("{} has {} characters, at most {} allowed", Quoted(field), length,
                            column.MaxLength)};
      }
      return {field, {}};
    }
    case TTussColumnKind::Date: {
      const auto date = DateFromBrazilianText(field);
      if (date) return {DateToIsoText(*date), {}};
      if (const auto form = OtherDateForm(field)) {
        return {{},
                fmt::format("{} is {}, not dd/mm/yyyy: format the column's cells as dates "
                            "with the format code DD/MM/AAAA in the spreadsheet, and save the "
                            "table again",
                            Quoted(field), *form)};
      }
      return {{}, fmt::format("{} is not a date dd/mm/yyyy", Quoted(field))};
    }
    case TTussColumnKind::Boolean:
      if (field != "S" && field != "N") return {{}, fmt::format("{} is not S or N", Quoted(field))};
      return {field == "S" ? "1" : "0", {}};
  }
  return {};
}

// One accepted row: its line and its cells, one per column of the layout, as stored.
struct TCsvRow {
  std::size_t Line;
  std::vector<std::string> Cells;
};

// The accepted rows of one file; nullopt when its header is refused. Every refused row is
// recorded, and the rows after it are still read. A table without rows is refused, except
// where none is a valid content: there an empty file is an empty list too.
std::optional<std::vector<TCsvRow>> ReadTable(const fs::path& path, const TCsvLayout& layout,
                                              TRefusals& refusals) {
  const TCsvText decoded = DecodedCsv(platform::ReadRegularFile(path));
  if (layout.Optional && CsvRecords(decoded.Text, kCsvSeparators.front()).empty()) {
    return std::vector<TCsvRow>{};
  }
  const auto table = HeaderedTable(path, layout, decoded, refusals);
  if (!table) return std::nullopt;
  const std::vector<TCsvRecord>& records = table->Records;
  if (records.size() == table->Header + 1 && !layout.Optional) {
    refusals.Add(path, std::nullopt,
                 "the table has no rows (every look-up of a table without terms would fail); "
                 "save it with its rows");
  }

  std::vector<TCsvRow> rows;
  std::string error;
  for (std::size_t i = table->Header + 1; i < records.size(); ++i) {
    const std::size_t line = records[i].Line;
    if (IsBlankCsvRecord(records[i].Text, table->Separator)) {
      refusals.Add(path, line,
                   "a blank row between rows; delete it (only the end of a table may hold blank "
                   "rows)");
      continue;
    }
    const auto fields = SplitCsvRecord(records[i].Text, table->Separator, error);
    if (!fields) {
      refusals.Add(path, line, error);
      continue;
    }
    if (fields->size() != table->HeadingCount) {
      refusals.Add(
          path, line,
          fmt::format("expected {} columns, as in the header row, found {}; {} inside a "
                      "cell must be within double quotes",
                      table->HeadingCount, fields->size(), SeparatorName(table->Separator)));
      continue;
    }
    TCsvRow row{line, {}};
    bool accepted = true;
    for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
      const TTussColumn& column = layout.Columns[c].Column;
      const std::size_t index = table->Indexes[c];
      TCheckedCell cell = CheckedCell(column, std::string(TrimmedCell((*fields)[index])));
      if (cell.Refusal) {
        refusals.Add(path, line,
                     fmt::format("column {} ({}) {}", index + 1, column.Name, *cell.Refusal));
        accepted = false;
      }
      row.Cells.push_back(std::move(cell.Value));
    }
    if (accepted) rows.push_back(std::move(row));
  }
  return rows;
}

// The cell of a row under a column of its layout.
const std::string& Cell(const TCsvLayout& layout, const TCsvRow& row, std::string_view name) {
  for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
    if (layout.Columns[c].Column.Name == name) return row.Cells[c];
  }
  throw std::logic_error(fmt::format("{} has no column {}", layout.FileName, name));
}

void InsertRows(SQLite::Database& db, const TCsvLayout& layout,
                const std::vector<const TCsvRow*>& rows) {
  std::vector<std::string_view> columns;
  for (const TCsvColumn& column : layout.Columns) columns.push_back(column.Column.Name);
  std::vector<std::string_view> marks(columns.size(), "?");
  SQLite::Statement insert(db, fmt::format("INSERT INTO {} ({}) VALUES ({})", layout.Table,
                                           fmt::join(columns, ", "), fmt::join(marks, ", ")));
  for (const TCsvRow* row : rows) {
    for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
      const std::string& value = row->Cells[c];
      const int index = static_cast<int>(c) + 1;
      if (value.empty()) {
        insert.bind(index);
      } else if (layout.Columns[c].Column.Kind == TTussColumnKind::Boolean) {
        insert.bind(index, value == "1" ? 1 : 0);
      } else {
        insert.bind(index, value);
      }
    }
    insert.exec();
    insert.reset();
  }
}

xml::TDate IsoDate(const std::string& text) {
  return *DateFromIsoText(text);
}

// The rows of a file that repeat no key of an earlier row; each repetition is refused with both
// lines.
std::vector<const TCsvRow*> DistinctRows(const fs::path& path, const TCsvLayout& layout,
                                         const std::vector<TCsvRow>& rows, TRefusals& refusals) {
  const TTussTable& table = *FindTussTable(layout.Table);
  std::map<std::vector<std::string>, std::size_t> lines;
  std::vector<const TCsvRow*> distinct;
  for (const TCsvRow& row : rows) {
    std::vector<std::string> key;
    for (std::string_view column : table.PrimaryKey) key.push_back(Cell(layout, row, column));
    const auto [earlier, added] = lines.emplace(key, row.Line);
    if (added) {
      distinct.push_back(&row);
      continue;
    }
    // The key as the file writes it.
    for (std::size_t k = 0; k < key.size(); ++k) {
      if (table.FindColumn(table.PrimaryKey[k])->Kind == TTussColumnKind::Date) {
        key[k] = DateToBrazilianText(IsoDate(key[k]));
      }
    }
    refusals.Add(
        path, row.Line,
        fmt::format("repeats the {} ({}) of line {}; keep one of the two rows",
                    fmt::join(table.PrimaryKey, ", "), fmt::join(key, ", "), earlier->second));
  }
  return distinct;
}

// What a file says of a term's end and where ("tabela_22.csv:9"), to be named when another file
// contradicts it.
struct TTermEnd {
  // The inactivation as stored; empty for a term that its table keeps in force.
  std::string Date;
  std::string Source;
};

// By table number and code.
using TTermEnds = std::map<std::pair<std::string, std::string>, TTermEnd>;

// A term table: each code's rows merged into one row and what the table says of its end: its
// inactivation, or the row that keeps it in force.
void LoadTerms(SQLite::Database& db, const fs::path& path, const TCsvLayout& layout,
               const std::vector<TCsvRow>& rows, TRefusals& refusals,
               std::vector<std::string>& warnings, TTermEnds& ends) {
  std::vector<std::string> codes;
  std::unordered_map<std::string, std::vector<TTermRow>> byCode;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TCsvRow& row = rows[r];
    const std::string& codigo = Cell(layout, row, "CODIGO");
    const xml::TDate start = IsoDate(Cell(layout, row, "DATA_INICIO_VIGENCIA"));
    const std::string& end = Cell(layout, row, kTermEnd.Name);
    if (!end.empty() && IsoDate(end) < start) {
      refusals.Add(
          path, row.Line,
          fmt::format("the term {} ends on {}, before it starts on {}; correct one of "
                      "the two dates",
                      codigo, DateToBrazilianText(IsoDate(end)), DateToBrazilianText(start)));
      continue;
    }
    auto [found, added] = byCode.try_emplace(codigo);
    if (added) codes.push_back(codigo);
    found->second.push_back({r, start, end.empty() ? std::nullopt : std::optional(IsoDate(end))});
  }

  const auto line = [&](const TTermRow* term) { return rows[term->Index].Line; };
  SQLite::Statement insert(
      db, fmt::format("INSERT INTO {} (CODIGO, DATA_INICIO_VIGENCIA, DATA_FIM_IMPLANTACAO) "
                      "VALUES (?, ?, ?)",
                      layout.Table));
  for (const std::string& codigo : codes) {
    const TMergedTerm merged = MergedTerm(byCode[codigo]);
    for (const auto& [repeated, other] : merged.RepeatedStarts) {
      refusals.Add(path, line(repeated),
                   fmt::format("the term {} starts on {} here and on line {} as well; keep the "
                               "row that ANS publishes now and delete the other",
                               codigo, DateToBrazilianText(repeated->Start), line(other)));
    }
    if (!merged.RepeatedStarts.empty()) continue;

    for (const TOpenRowAgainstEnd& disagreement : merged.OpenRowsAgainstEnds) {
      const std::string end = DateToBrazilianText(*disagreement.Ended->End);
      warnings.push_back(fmt::format(
          "{}: the term {} has no end on line {}, but its row on line {}, which starts later, "
          "ends on {}: tuss.db keeps the term in force, as line {} says, and a guide after {} "
          "gets \"válido\"",
          path.string(), codigo, line(disagreement.Open), line(disagreement.Ended), end,
          line(disagreement.Open), end));
    }

    for (const TUnheldGap& gap : merged.UnheldGaps) {
      warnings.push_back(fmt::format(
          "{}: the term {} is out of force from {} to {}, between its rows on lines {} and {}, "
          "but tuss.db holds one start and one inactivation per term: a guide of those dates "
          "gets \"válido\"",
          path.string(), codigo, DateToBrazilianText(gap.First), DateToBrazilianText(gap.Last),
          line(gap.Before), line(gap.After)));
    }
    const TCsvRow& stored = rows[merged.Stored->Index];
    insert.bind(1, codigo);
    insert.bind(2, Cell(layout, stored, "DATA_INICIO_VIGENCIA"));
    insert.bind(3, Cell(layout, stored, "DATA_FIM_IMPLANTACAO"));
    insert.exec();
    insert.reset();
    const auto source = [&](const TTermRow* term) {
      return fmt::format("{}:{}", path.string(), line(term));
    };
    TTermEnd& end = ends[{std::string(layout.Terms->Tabela), codigo}];
    if (merged.Inactivation != nullptr) {
      end = {DateToIsoText(*merged.Inactivation->End), source(merged.Inactivation)};
    } else {
      end = {{}, source(merged.InForce)};
    }
  }
}

// termos_inativados.csv: its rows join the ends the tables give, and may not contradict them:
// neither another end nor an end of a term that its table keeps in force.
void MergeInactivationList(const fs::path& path, const TCsvLayout& layout,
                           const std::vector<TCsvRow>& rows, TRefusals& refusals, TTermEnds& ends) {
  for (const TCsvRow* row : DistinctRows(path, layout, rows, refusals)) {
    const std::string& date = Cell(layout, *row, "DATA_FIM_VIGENCIA");
    std::pair key{Cell(layout, *row, "TABELA"), Cell(layout, *row, "CODIGO")};
    const auto [found, added] =
        ends.try_emplace(key, TTermEnd{date, fmt::format("{}:{}", path.string(), row->Line)});
    const TTermEnd& table = found->second;
    if (added || table.Date == date) continue;
    const std::string listed = DateToBrazilianText(IsoDate(date));
    if (table.Date.empty()) {
      refusals.Add(path, row->Line,
                   fmt::format("the term {} of table {} ends on {} here but has no end in {}, "
                               "which keeps it in force; delete this row to keep the answer of "
                               "ANS's table, or install a newer table {} if ANS has ended the "
                               "term since",
                               key.second, key.first, listed, table.Source, key.first));
      continue;
    }
    refusals.Add(path, row->Line,
                 fmt::format("the term {} of table {} ends on {} here but on {} in {}; correct "
                             "this row, or delete it to keep the table's date",
                             key.second, key.first, listed,
                             DateToBrazilianText(IsoDate(table.Date)), table.Source));
  }
}

void InsertInactivations(SQLite::Database& db, const TTermEnds& ends) {
  SQLite::Statement insert(
      db, fmt::format("INSERT INTO {} (TABELA, CODIGO, DATA_FIM_VIGENCIA) VALUES (?, ?, ?)",
                      kTussInativadoTable));
  for (const auto& [key, inactivation] : ends) {
    if (inactivation.Date.empty()) continue;
    insert.bind(1, key.first);
    insert.bind(2, key.second);
    insert.bind(3, inactivation.Date);
    insert.exec();
    insert.reset();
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

std::vector<std::string> BuildTussDatabase(const std::filesystem::path& ACsvFolder,
                                           const std::filesystem::path& AOutput,
                                           TTussContent AContent) {
  RefuseInputAsOutput(ACsvFolder, AOutput);
  SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  SQLite::Transaction transaction(db);
  for (const auto& table : TussTables()) db.exec(CreateTableSql(table));
  TRefusals refusals;
  std::vector<std::string> warnings;
  TTermEnds ends;
  // The term tables come before termos_inativados.csv, whose rows are checked against them.
  for (const auto& layout : CsvLayouts()) {
    const fs::path path = ACsvFolder / layout.FileName;
    if (layout.Optional && !fs::exists(path)) continue;
    const auto rows = ReadTable(path, layout, refusals);
    if (!rows) continue;
    if (layout.Terms != nullptr) {
      LoadTerms(db, path, layout, *rows, refusals, warnings, ends);
    } else if (layout.Optional) {
      MergeInactivationList(path, layout, *rows, refusals, ends);
    } else {
      InsertRows(db, layout, DistinctRows(path, layout, *rows, refusals));
    }
  }
  refusals.ThrowAny();
  InsertInactivations(db, ends);
  if (AContent == TTussContent::Sample) MarkAsSample(db);
  transaction.commit();
  platform::WriteFileSafely(AOutput, Serialized(db));
  return warnings;
}

}  // namespace vexa::tiss::validation
