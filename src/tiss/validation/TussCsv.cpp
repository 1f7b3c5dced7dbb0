/*
 * Turns the raw bytes of a saved table into UTF-8 text, rows and fields, and compares headings
 * loosely. DecodedCsv settles the encoding, CsvRecords cuts the text into rows, and SplitCsvRecord
 * copies one row's fields out with their quoting undone. The rows are views, so the decoded text
 * must outlive them and stay unchanged. CsvRecords and SplitCsvRecord must agree on where a quoted
 * field opens, or a row would be cut in the middle of a field.
 */
#include "tiss/validation/TussCsv.h"

#include <algorithm>
#include <utility>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"
#include "xml/XmlSanitizer.h"

namespace vexa::tiss::validation {

namespace {

// A heading as it is compared: without accents, in lower case, its blanks one space between
// words.
std::string ComparedHeading(std::string_view heading) {
  std::string compared;
  for (const char c : xml::TXmlSanitizer::StripAccents(heading)) {
    if (c == ' ' || c == '\t') {
      // Adds one space per run of blanks and none at the start, so "  Envio   Consolidado "
      // becomes "envio consolidado" once the last space is popped below.
      if (!compared.empty() && compared.back() != ' ') compared += ' ';
    } else {
      compared += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  if (!compared.empty() && compared.back() == ' ') compared.pop_back();
  return compared;
}

// The length of the line break at AText[i]: LF, CR LF, or a CR alone as older spreadsheet programs
// end lines; 0 where none is.
std::size_t LineBreakAt(std::string_view text, std::size_t i) {
  if (text[i] == '\n') return 1;
  if (text[i] != '\r') return 0;
  return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
}

}  // namespace

std::string_view EncodingName(TCsvEncoding AEncoding) {
  return AEncoding == TCsvEncoding::Utf8 ? "UTF-8" : "Windows-1252";
}

// ANS publishes UTF-8 with a byte-order mark, a spreadsheet may save it in Windows-1252. Bytes
// above ASCII that are not valid UTF-8 are almost never valid by chance, so valid ones mean
// UTF-8.
TCsvText DecodedCsv(std::string ABytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (ABytes.starts_with(kByteOrderMark)) {
    ABytes.erase(0, kByteOrderMark.size());
    return {std::move(ABytes), TCsvEncoding::Utf8};
  }
  // Pure ASCII text falls through and is reported as Windows-1252; its characters are the same in
  // both encodings.
  if (!platform::windows1252::IsAscii(ABytes) &&
      platform::utf8::InvalidAt(ABytes) == std::string_view::npos) {
    return {std::move(ABytes), TCsvEncoding::Utf8};
  }
  return {platform::windows1252::ToUtf8(std::move(ABytes)), TCsvEncoding::Windows1252};
}

std::string_view SeparatorName(char ASeparator) {
  switch (ASeparator) {
    case ';':
      return "a \";\"";
    case ',':
      return "a \",\"";
    default:
      return "a tab";
  }
}

std::vector<TCsvRecord> CsvRecords(std::string_view AText, char ASeparator, std::size_t ALines) {
  std::vector<TCsvRecord> records;
  std::size_t line = 1;
  std::size_t start = 0;
  std::size_t startLine = 1;
  bool quoted = false;
  bool fieldStart = true;
  // The limit is tested against the line a row starts on, so a quoted field that runs past line
  // ALines is still read to its end.
  for (std::size_t i = 0; i < AText.size() && startLine <= ALines; ++i) {
    const char c = AText[i];
    const std::size_t lineBreak = LineBreakAt(AText, i);
    if (lineBreak > 0) {
      // Breaks inside quotes count too, which keeps startLine equal to the line in the file.
      ++line;
      if (!quoted) {
        records.push_back({AText.substr(start, i - start), startLine});
        start = i + lineBreak;
        startLine = line;
        fieldStart = true;
      }
      // Steps over the LF of a CR LF; the loop's own ++i passes the other character.
      i += lineBreak - 1;
      continue;
    }
    if (quoted) {
      // A doubled quote stands for one and keeps the field open.
      if (c == '"' && !(i + 1 < AText.size() && AText[i + 1] == '"')) quoted = false;
      // Still quoted at a quote means a doubled pair: its second quote is skipped, or it would be
      // taken for the closing one.
      if (c == '"' && quoted) ++i;
      continue;
    }
    // A quote within a field, as in 5" tube, is plain text and opens nothing.
    quoted = c == '"' && fieldStart;
    fieldStart = c == ASeparator;
  }
  // Takes a last row without a line break. After an unclosed quote this is all the remaining text,
  // which SplitCsvRecord then refuses.
  if (start < AText.size() && startLine <= ALines) {
    records.push_back({AText.substr(start), startLine});
  }
  while (!records.empty() && IsBlankCsvRecord(records.back().Text, ASeparator)) records.pop_back();
  return records;
}

bool IsBlankCsvRecord(std::string_view ARecord, char ASeparator) {
  for (const char c : ARecord) {
    if (c != ' ' && c != '\t' && c != ASeparator) return false;
  }
  return true;
}

std::optional<std::vector<std::string>> SplitCsvRecord(std::string_view ARecord, char ASeparator,
                                                       std::string& AError) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  // Each pass reads one field, so "a;b;" gives three, the last empty, and an empty row gives one
  // empty field.
  while (true) {
    std::string field;
    if (pos < ARecord.size() && ARecord[pos] == '"') {
      ++pos;
      while (true) {
        if (pos >= ARecord.size()) {
          AError = "unterminated quoted field";
          return std::nullopt;
        }
        if (ARecord[pos] == '"') {
          if (pos + 1 < ARecord.size() && ARecord[pos + 1] == '"') {
            field += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        field += ARecord[pos++];
      }
      // Even a blank between the closing quote and the separator is refused.
      if (pos < ARecord.size() && ARecord[pos] != ASeparator) {
        AError = "text after the closing quote of a field";
        return std::nullopt;
      }
    } else {
      // With no separator left, find gives npos and min ends the field at the end of the row.
      const std::size_t end = std::min(ARecord.find(ASeparator, pos), ARecord.size());
      field.assign(ARecord.substr(pos, end - pos));
      pos = end;
    }
    fields.push_back(std::move(field));
    if (pos >= ARecord.size()) return fields;
    ++pos;  // the separator
  }
}

std::string_view TrimmedCell(std::string_view ACell) {
  const std::size_t first = ACell.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return ACell.substr(first, ACell.find_last_not_of(" \t") - first + 1);
}

bool IsSameHeading(std::string_view AHeading, std::string_view AOther) {
  return ComparedHeading(AHeading) == ComparedHeading(AOther);
}

}  // namespace vexa::tiss::validation
