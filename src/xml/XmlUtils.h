#pragma once

#include <string>
#include <string_view>

#include "xml/XmlValueTypes.h"

namespace vexa::xml {

// Conversions between the texts of XML simple values and the program's value types, with "."
// as decimal separator. Readers raise EXmlConversionError on text they cannot read.
class TXmlUtils {
 public:
  TXmlUtils() = delete;

  static int StrToInt(std::string_view value);
  static double StrToFloat(std::string_view value);
  static TDate StrToDate(std::string_view value);
  static TDateTime StrToDateTime(std::string_view value);
  static TTime StrToTime(std::string_view value);

  static std::string IntToStr(int value);
  static std::string FloatToStr(double value);
  static std::string DateToStr(const TDate& value);
  static std::string DateTimeToStr(const TDateTime& value);
  static std::string TimeToStr(const TTime& value);

  static bool IsIsoDateTime(std::string_view value);
};

}  // namespace vexa::xml
