/*
 * Converts XML simple values to and from C++ values, and searches or rewrites node trees. For
 * dates and times, whole-text patterns choose the route and whether a zone shifts the value to
 * local time; ReadIso8601 then parses strictly and has the last word on what the readers accept.
 * Inner failures travel as standard exceptions until the public readers turn them into
 * EXmlConversionError. The searches share NodesScan, which ends once its callback sets the stop
 * flag.
 */
#include "xml/XmlUtils.h"

// pcre2.h needs this width before it is included; 8 makes the pcre2_ names work on byte strings.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "xml/XmlBuilder.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlFormatter.h"
#include "xml/XmlWriter.h"

namespace vexa::xml {
namespace {

// A regular expression that must match the whole text. Longer texts than any date-time are
// refused before matching, so that the ".*" patterns stay cheap.
class TWholeTextPattern {
 public:
  static constexpr std::size_t kMaxLength = 64;
  static constexpr uint32_t kMatchPairs = 8;

  // A pattern that does not compile raises nothing here: FCode stays null and each call of Matches
  // raises instead.
  explicit TWholeTextPattern(const char* pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    FCode.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                              PCRE2_ANCHORED | PCRE2_ENDANCHORED, &error, &offset, nullptr));
    // Values are matched by the million in a large file; without JIT the match still works.
    if (FCode) pcre2_jit_compile(FCode.get(), PCRE2_JIT_COMPLETE);
  }

  // Raises std::runtime_error when the engine fails.
  bool Matches(std::string_view text) const {
    if (!FCode) throw std::runtime_error("regular expression not compiled");
    if (text.size() > kMaxLength) return false;
    // Only whether it matches counts, so one small match block per thread serves every pattern
    // (a pattern with more groups fills only the first pairs).
    thread_local const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create(kMatchPairs, nullptr), &pcre2_match_data_free);
    if (!match) throw std::runtime_error("regular expression without memory");
    const int rc = pcre2_match(FCode.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                               0, PCRE2_NOTEMPTY, match.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) throw std::runtime_error("regular expression failed");
    return true;
  }

 private:
  std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> FCode{nullptr, &pcre2_code_free};
};

// Seconds are required and the fraction has at most three digits: 2024-5-1T08:00:00.5Z matches,
// 2024-05-01T08:00Z does not. Ranges are not checked, so month 13 matches here and is refused by
// ReadIso8601.
const TWholeTextPattern& FullDateTimePattern() {
  static const TWholeTextPattern pattern(
      R"(\d{4}-\d{1,2}-\d{1,2}T\d{2}:\d{2}:\d{2}(\.\d{1,3})?([-|+].*|Z)?)");
  return pattern;
}
const TWholeTextPattern& DatePattern() {
  static const TWholeTextPattern pattern(R"(\d{4}-\d{1,2}-\d{1,2})");
  return pattern;
}
// The sign or Z must follow a T, so the hyphens of the date are not taken for a zone.
const TWholeTextPattern& DateTimeWithZonePattern() {
  static const TWholeTextPattern pattern(R"(.*T.*([-|+].*|Z))");
  return pattern;
}
const TWholeTextPattern& TimeWithZonePattern() {
  static const TWholeTextPattern pattern(R"(.*([-|+].*|Z))");
  return pattern;
}

// How a read value's zone is applied.
enum class TReadMode {
  AsWritten,  // a value with a zone becomes UTC
  Local,      // a value with a zone becomes local time
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A cursor over an extended ISO 8601 text.
class TIsoReader {
 public:
  explicit TIsoReader(std::string_view text) : FText(text) {}

  bool AtEnd() const { return FPos == FText.size(); }
  // Moves on only when the character matches, so a caller may try one character after another at
  // the same place.
  bool Take(char c) {
    if (AtEnd() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }

  // Between minDigits and maxDigits decimal digits.
  int Number(std::size_t minDigits, std::size_t maxDigits) {
    std::size_t count = 0;
    int value = 0;
    // Stops at maxDigits and leaves further digits to the next step: 2024-123-01 yields month 12
    // and then fails for want of a hyphen. Callers ask for four digits at most, which an int
    // holds.
    while (count < maxDigits && !AtEnd() && IsDigit(FText[FPos])) {
      value = value * 10 + (FText[FPos++] - '0');
      ++count;
    }
    if (count < minDigits) Fail();
    return value;
  }

  // The fraction digits after the separator, as milliseconds (digits past the third dropped).
  int Milliseconds() {
    int value = 0;
    std::size_t count = 0;
    // Digits past the third are consumed but do not round the value: 5 gives 500, 045 gives 45 and
    // 123987 gives 123.
    for (; !AtEnd() && IsDigit(FText[FPos]); ++FPos, ++count) {
      if (count < 3) value = value * 10 + (FText[FPos] - '0');
    }
    if (count == 0) Fail();
    for (; count < 3; ++count) value *= 10;
    return value;
  }

  [[noreturn]] static void Fail() { throw std::invalid_argument("not an ISO 8601 value"); }

 private:
  std::string_view FText;
  std::size_t FPos = 0;
};

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, since it indexes the table; ReadIso8601 tests it earlier in the same
// condition, which stops before this call when it is out of range.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads date[Ttime][zone]; time is hh:mm[:ss[.fraction]], zone Z or +hh[[:]mm].
TDateTime ReadIso8601(std::string_view text, TReadMode mode, const TTimeZone& localZone) {
  TIsoReader reader(text);
  TDateTime value;
  TDate& date = value.Date;
  date.Year = reader.Number(4, 4);
  if (!reader.Take('-')) reader.Fail();
  date.Month = reader.Number(1, 2);
  if (!reader.Take('-')) reader.Fail();
  date.Day = reader.Number(1, 2);
  if (date.Year < 1 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
      date.Day > DaysInMonth(date.Year, date.Month)) {
    reader.Fail();
  }
  TTime& time = value.Time;
  if (reader.Take('T')) {
    time.Hour = reader.Number(2, 2);
    if (!reader.Take(':')) reader.Fail();
    time.Minute = reader.Number(2, 2);
    if (reader.Take(':')) {
      time.Second = reader.Number(2, 2);
      if (reader.Take('.') || reader.Take(',')) time.Millisecond = reader.Milliseconds();
    }
    if (time.Hour > 23 || time.Minute > 59 || time.Second > 59) reader.Fail();
  }
  // Without a zone the fields go back as written, and neither mode nor localZone matters.
  if (reader.AtEnd()) return value;

  int offsetSeconds = 0;
  if (!reader.Take('Z')) {
    const int sign = reader.Take('-') ? -1 : 1;
    if (sign > 0 && !reader.Take('+')) reader.Fail();
    const int hours = reader.Number(2, 2);
    int minutes = 0;
    // The minutes may be left out, or follow with or without a colon: +03, +0330 and +03:30 all
    // pass.
    if (!reader.AtEnd()) {
      reader.Take(':');
      minutes = reader.Number(2, 2);
    }
    if (hours > 23 || minutes > 59) reader.Fail();
    offsetSeconds = sign * (hours * 3600 + minutes * 60);
  }
  if (!reader.AtEnd()) reader.Fail();

  // An offset east of UTC is taken off: 2024-05-01T01:30:00+03:00 is 22:30 on 30 April in UTC, and
  // in Local mode at three hours west it becomes 19:30. Milliseconds bypass the sum, as epoch
  // seconds do not hold them.
  const int64_t utc = ToEpochSeconds(value) - offsetSeconds;
  // The offset is asked for the UTC instant, so the value gets the one in force then and not
  // today's.
  const int64_t result = mode == TReadMode::Local ? utc + localZone.OffsetAt(utc) : utc;
  return FromEpochSeconds(result, time.Millisecond);
}

[[noreturn]] void ConversionError(std::string_view value, std::string_view kind) {
  throw EXmlConversionError(fmt::format("Erro ao converter o texto \"{}\" para {}.", value, kind));
}

constexpr std::string_view kNumeric = "valor numérico";

// [+-]digits[.digits][e[+-]digits], with digits on at least one side of the point.
bool IsDecimalNumber(std::string_view text) {
  // Keeps out words that from_chars would accept, such as inf and nan. 5. and .5 pass; a lone
  // point, 1e and surrounding blanks do not.
  std::size_t pos = 0;
  const auto digits = [&] {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos - start;
  };
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  std::size_t mantissa = digits();
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    if (digits() == 0) return false;
  }
  return pos == text.size();
}

// from_chars reads no leading plus sign.
std::string_view WithoutPlus(std::string_view text) {
  return !text.empty() && text.front() == '+' ? text.substr(1) : text;
}

template <class TCondition>
IXmlNodePtr FindFirst(const IXmlNodePtr& node, TCondition matches) {
  IXmlNodePtr found;
  TXmlUtils::NodesScan(node, [&](const IXmlNodePtr& element, bool& stop) {
    if (matches(element->Name())) {
      found = element;
      stop = true;
    }
  });
  return found;
}

}  // namespace

int TXmlUtils::StrToInt(std::string_view value) {
  const std::string_view number = WithoutPlus(value);
  // +-5 would become -5 once the plus is gone, and be accepted, so it is refused here.
  const bool twoSigns = number.size() != value.size() && number.starts_with('-');
  int result = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
  // An empty text and one beyond the range of int, such as 2147483648, set error; 12a stops short
  // of the end.
  if (twoSigns || error != std::errc() || end != number.data() + number.size()) {
    ConversionError(value, kNumeric);
  }
  return result;
}

double TXmlUtils::StrToFloat(std::string_view value) {
  if (!IsDecimalNumber(value)) ConversionError(value, kNumeric);
  const std::string_view number = WithoutPlus(value);
  double result = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
  if (error != std::errc() || end != number.data() + number.size()) {
    ConversionError(value, kNumeric);
  }
  return result;
}

bool TXmlUtils::IsIsoDateTime(std::string_view value) {
  try {
    return FullDateTimePattern().Matches(value);
  } catch (const std::exception&) {
    return false;
  }
}

TDateTime TXmlUtils::StrToDateTime(std::string_view value, const TTimeZone& localZone) {
  try {
    const auto mode =
        DateTimeWithZonePattern().Matches(value) ? TReadMode::Local : TReadMode::AsWritten;
    return ReadIso8601(value, mode, localZone);
  } catch (const std::exception&) {
    ConversionError(value, "data/hora");
  }
}

TDate TXmlUtils::StrToDate(std::string_view value, const TTimeZone& localZone) {
  // This call stands outside the try block, so that a full date-time that fails keeps the message
  // of StrToDateTime.
  if (IsIsoDateTime(value)) return StrToDateTime(value, localZone).Date;
  try {
    // A date with a zone is taken as midnight there, which can move the day: 2024-05-01+03:00 read
    // at three hours west of UTC gives 30 April.
    const auto mode = DatePattern().Matches(value) ? TReadMode::AsWritten : TReadMode::Local;
    return ReadIso8601(value, mode, localZone).Date;
  } catch (const std::exception&) {
    ConversionError(value, "data");
  }
}

TTime TXmlUtils::StrToTime(std::string_view value, const TTimeZone& localZone) {
  if (IsIsoDateTime(value)) return StrToDateTime(value, localZone).Time;
  try {
    const auto mode =
        TimeWithZonePattern().Matches(value) ? TReadMode::Local : TReadMode::AsWritten;
    // A zone's offset can change over the year, so a time alone is read on today's local date,
    // which is then dropped: 23:00Z at two hours east gives 01:00.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const TDate today = FromEpochSeconds(now + localZone.OffsetAt(now)).Date;
    // The formatted string lives until the end of this statement, as long as the reader's view of
    // it is used.
    return ReadIso8601(fmt::format("{}T{}", DateToStr(today), value), mode, localZone).Time;
  } catch (const std::exception&) {
    ConversionError(value, "hora");
  }
}

std::string TXmlUtils::IntToStr(int value) {
  return fmt::format("{}", value);
}

std::string TXmlUtils::FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  // d.dddddddddddddde±x: the value rounded to 15 significant digits.
  const std::string scientific = fmt::format("{:.14e}", std::fabs(value));
  // Digits and exponent come from the rounded text, so 999.9999999999999 becomes
  // 1.00000000000000e+03 and is written 1000. For 1234.5 the digits are 12345 and the exponent is
  // 3.
  const std::size_t e = scientific.find('e');
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
  const int exponent = std::stoi(scientific.substr(e + 1));
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string result = value < 0 ? "-" : "";
  // At 1e15 the integer part has 16 digits, more than the 15 kept. The exponent gets no plus sign:
  // 1.5E20.
  if (exponent >= 15 || exponent < -5) {
    result += digits[0];
    if (digits.size() > 1) result += "." + digits.substr(1);
    result += fmt::format("E{}", exponent);
  } else if (exponent < 0) {
    // 0.00012 has exponent -4 and digits 12, so three zeros go in after the point.
    result += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto integerDigits = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= integerDigits) {
      result += digits + std::string(integerDigits - digits.size(), '0');
    } else {
      result += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
  }
  return result;
}

std::string TXmlUtils::DateToStr(const TDate& value) {
  return fmt::format("{:04}-{:02}-{:02}", value.Year, value.Month, value.Day);
}

// Milliseconds are left out, unlike in TimeToStr.
std::string TXmlUtils::DateTimeToStr(const TDateTime& value) {
  const TTime& t = value.Time;
  return fmt::format("{}T{:02}:{:02}:{:02}", DateToStr(value.Date), t.Hour, t.Minute, t.Second);
}

// Milliseconds are written with three digits, so that the text reads back as the same time.
std::string TXmlUtils::TimeToStr(const TTime& value) {
  std::string text = fmt::format("{:02}:{:02}:{:02}", value.Hour, value.Minute, value.Second);
  if (value.Millisecond != 0) text += fmt::format(".{:03}", value.Millisecond);
  return text;
}

void TXmlUtils::NodesScan(const IXmlNodePtr& node, const TNodesScanProc& proc) {
  if (!node) return;
  // proc gets the scanner's own stop flag, so setting it ends the walk; node itself and nodes that
  // are not elements are skipped.
  TXmlMappingScanner::Scan(node, [&](const IXmlNodePtr& current, bool& stop) {
    if (current != node && current->IsTagNode()) proc(current, stop);
  });
}

IXmlNodePtr TXmlUtils::FindFirstNode(const IXmlNodePtr& node, std::string_view name) {
  return FindFirst(node, [name](std::string_view n) { return n == name; });
}

// An empty name is contained in each name, so it finds the first element below node.
IXmlNodePtr TXmlUtils::FindFirstLikeNode(const IXmlNodePtr& node, std::string_view name) {
  return FindFirst(node, [name](std::string_view n) { return n.find(name) != n.npos; });
}

// Looking for item finds ns:item, but subitem as well.
IXmlNodePtr TXmlUtils::FindFirstNodeEndsWith(const IXmlNodePtr& node, std::string_view name) {
  return FindFirst(node, [name](std::string_view n) { return n.ends_with(name); });
}

std::string TXmlUtils::ConcatenateNodesValues(const IXmlNodePtr& node) {
  std::string result;
  NodesScan(node, [&](const IXmlNodePtr& element, bool&) {
    result += static_cast<const TXmlTagNode&>(*element).TextValue();
  });
  return result;
}

std::string TXmlUtils::RemoveNamespaces(std::string_view xml) {
  const IXmlDocumentNodePtr document = TXmlMappingBuilder().GetXml(xml);
  NodesScan(document, [](const IXmlNodePtr& element, bool&) { element->SetPrefix(""); });
  const auto& childs = document->Childs();
  const auto declared = std::find_if(childs.begin(), childs.end(), [](const IXmlNodePtr& node) {
    return node->Kind() == TXmlNodeKind::Declaration;
  });
  // The old declaration goes, with whatever attributes it held, before the new one comes in, so
  // that the two never stand together. The iterator is not used after this removal.
  if (declared != childs.end()) document->RemoveChild(declared->get());
  auto declaration = std::make_shared<TXmlDeclaration>(document);
  // XML wants version before encoding, and the writer keeps the order of this list.
  declaration->Attributes().emplace_back("version", "1.0");
  declaration->Attributes().emplace_back("encoding", "UTF-8");
  document->InsertChild(0, std::move(declaration));
  return TXmlMappingWriter().Write(document, true);
}

// The default reading stands for Windows-1252 text; for any other, pass the reading that came with
// the text.
std::string TXmlUtils::IndentXML(std::string_view xml, TTextReading reading) {
  return TXmlFormatter(reading).Indent(xml, {});
}

}  // namespace vexa::xml
