#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the TUSS tables as ANS publishes them and spreadsheet programs save them: text in
// UTF-8 or Windows-1252, lines ended by LF, CR LF or CR, rows of fields separated by ";", "," or a
// tab, a field in double quotes where it holds the separator, a quote or a line break.
namespace vexa::tiss::validation {

// The separators a spreadsheet program saves a table with, in the order a header is looked for.
inline constexpr std::array<char, 3> kCsvSeparators = {';', ',', '\t'};

// The separator as a refusal names it: "a \";\"", "a \",\"" or "a tab".
std::string_view SeparatorName(char ASeparator);

enum class TCsvEncoding { Utf8, Windows1252 };

// "UTF-8" or "Windows-1252", as a refusal names the encoding a file was read in.
std::string_view EncodingName(TCsvEncoding AEncoding);

// A table's text in UTF-8, and the encoding its bytes were in.
struct TCsvText {
  std::string Text;
  TCsvEncoding Encoding;
};

// The text of a table's bytes: UTF-8 when they start with a byte-order mark (which is dropped)
// or are valid UTF-8 with bytes above ASCII, else Windows-1252.
TCsvText DecodedCsv(std::string ABytes);

// One row of a text: its text without its terminator, and the line it starts on (from 1).
struct TCsvRecord {
  std::string_view Text;
  std::size_t Line;
};

// The rows of a text, each ended by a line break (LF, CR LF, or a CR alone as older spreadsheet
// programs end lines) outside a quoted field, or by the end of the text; a quoted field opens
// only where a field starts, after ASeparator. The blank rows at its end, which spreadsheet
// programs leave, are dropped; a blank row between rows stays, to be refused. Only the records
// that start on one of the first ALines lines are read. The records view AText.
std::vector<TCsvRecord> CsvRecords(std::string_view AText, char ASeparator,
                                   std::size_t ALines = std::numeric_limits<std::size_t>::max());

// True for a row of blanks and separators alone: a spreadsheet saves its empty rows so.
bool IsBlankCsvRecord(std::string_view ARecord, char ASeparator);

// The fields of one row: a field that starts with a double quote runs to the closing quote (a
// doubled quote stands for one). nullopt with AError set when the quoting is broken.
std::optional<std::vector<std::string>> SplitCsvRecord(std::string_view ARecord, char ASeparator,
                                                       std::string& AError);

// A cell without the blanks that a spreadsheet program may leave around it.
std::string_view TrimmedCell(std::string_view ACell);

// True when two headings name the same column: a spreadsheet may change their case, their
// accents and their blanks.
bool IsSameHeading(std::string_view AHeading, std::string_view AOther);

}  // namespace vexa::tiss::validation
