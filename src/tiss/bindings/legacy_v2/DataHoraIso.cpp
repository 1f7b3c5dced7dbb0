/*
 * Reads and writes ISO 8601 date-times through typed date, time and date-time values. Reading
 * hands the text to TXmlUtils and turns its exceptions into a false result. Writing one half looks
 * at the element's current text to keep the other half, while writing a whole date-time ignores
 * that text.
 */
#include "tiss/bindings/legacy_v2/DataHoraIso.h"

#include <exception>
#include <string>
#include <string_view>

#include "xml/XmlUtils.h"

namespace vexa::tiss::binding::legacy_v2 {
namespace {

using xml::TDate;
using xml::TDateTime;
using xml::TTime;
using xml::TXmlUtils;

// When read throws, the assignment has not happened, so the caller's value stays as it was.
template <class T, class TRead>
bool ReadIso(std::string_view text, T& value, TRead read) {
  try {
    value = read(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The date part of a date-time text, the date of a date text, or nothing.
std::string DatePart(std::string_view text) {
  // 2010-03-05T10:00:00 gives 2010-03-05. An empty result tells the caller that there is no date
  // to keep.
  if (TXmlUtils::IsIsoDateTime(text)) return std::string(text.substr(0, text.find('T')));
  TDate date;
  return ReadIso(text, date, [](std::string_view t) { return TXmlUtils::StrToDate(t); })
             ? TXmlUtils::DateToStr(date)
             : std::string();
}

class TDataHoraIsoBinding final : public xml::TXmlBinding, public xml::IXmlCalendarForm {
 public:
  bool Read(std::string_view text, TDate& value) const override {
    return ReadIso(text, value, [](std::string_view t) { return TXmlUtils::StrToDate(t); });
  }
  bool Read(std::string_view text, TTime& value) const override {
    return ReadIso(text, value, [](std::string_view t) { return TXmlUtils::StrToTime(t); });
  }
  bool Read(std::string_view text, TDateTime& value) const override {
    return ReadIso(text, value, [](std::string_view t) { return TXmlUtils::StrToDateTime(t); });
  }

  // The time as written, its zone included.
  std::string Text(const TDate& value, std::string_view current) const override {
    // The test must come before the search: without a T, find returns npos and substr would throw.
    const std::string_view time =
        TXmlUtils::IsIsoDateTime(current) ? current.substr(current.find('T')) : "T00:00:00";
    return TXmlUtils::DateToStr(value) + std::string(time);
  }
  // The time as the program holds it: local, without zone.
  std::string Text(const TTime& value, std::string_view current) const override {
    const std::string date = DatePart(current);
    // With no date to keep, the element gets the time alone instead of an invented date.
    if (date.empty()) return TXmlUtils::TimeToStr(value);
    return date + "T" + TXmlUtils::TimeToStr(value);
  }
  std::string Text(const TDateTime& value, std::string_view) const override {
    return TXmlUtils::DateTimeToStr(value);
  }
};

}  // namespace

const xml::TXmlBindingDeclaration& TDataHoraIso() {
  static const xml::TXmlBindingDeclaration declaration("TDataHoraIso",
                                                       xml::BindingFactory<TDataHoraIsoBinding>);
  return declaration;
}

}  // namespace vexa::tiss::binding::legacy_v2
