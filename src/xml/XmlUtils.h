#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "xml/XmlNode.h"
#include "xml/XmlValueTypes.h"

namespace vexa::xml {

// Visits a node and may set its stop flag (false before the first call) to end the scan.
using TNodesScanProc = std::function<void(const IXmlNodePtr& node, bool& stop)>;

// Conversions between the texts of XML simple values and the program's value types, with "."
// as decimal separator, and look-ups over the elements below a node. Readers raise
// EXmlConversionError on text they cannot read.
//
// Date and time readers take extended ISO 8601 texts. A value with a zone is converted to the
// local time of `localZone` (the process's zone unless a caller fixes one); a value without a
// zone is kept as written.
class TXmlUtils {
 public:
  TXmlUtils() = delete;

  static int StrToInt(std::string_view value);
  static double StrToFloat(std::string_view value);
  static TDate StrToDate(std::string_view value, const TTimeZone& localZone = TTimeZone::Process());
  static TDateTime StrToDateTime(std::string_view value,
                                 const TTimeZone& localZone = TTimeZone::Process());
  static TTime StrToTime(std::string_view value, const TTimeZone& localZone = TTimeZone::Process());

  static std::string IntToStr(int value);
  // 15 significant digits without trailing zeros; exponent form for magnitudes of 1e15 and
  // above or below 1e-5.
  static std::string FloatToStr(double value);
  static std::string DateToStr(const TDate& value);
  static std::string DateTimeToStr(const TDateTime& value);
  static std::string TimeToStr(const TTime& value);

  // True for a full date-time: date, "T", time with seconds, optional fraction and zone.
  static bool IsIsoDateTime(std::string_view value);

  // Every element below node (node itself excluded) in document order; nothing for null.
  static void NodesScan(const IXmlNodePtr& node, const TNodesScanProc& proc);
  // The first element below node whose qualified name equals, contains or ends with name;
  // comparisons respect letter case.
  static IXmlNodePtr FindFirstNode(const IXmlNodePtr& node, std::string_view name);
  static IXmlNodePtr FindFirstLikeNode(const IXmlNodePtr& node, std::string_view name);
  static IXmlNodePtr FindFirstNodeEndsWith(const IXmlNodePtr& node, std::string_view name);
  // The text values of the elements below node, in document order, without separator.
  static std::string ConcatenateNodesValues(const IXmlNodePtr& node);

  // xml with every element name reduced to its local name (attributes, namespace declarations
  // included, stay as written), under a new declaration of version 1.0 and encoding UTF-8,
  // written indented. EBindingException when xml is not well formed.
  static std::string RemoveNamespaces(std::string_view xml);

  // xml pretty-printed by TXmlFormatter, its declared encoding kept, written back as it was
  // read. EXmlException when xml is not well formed.
  static std::string IndentXML(std::string_view xml, TTextReading reading = {});
};

}  // namespace vexa::xml
