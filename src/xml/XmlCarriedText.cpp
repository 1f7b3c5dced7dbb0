#include "xml/XmlCarriedText.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlEscape.h"
#include "xml/XmlSafeParser.h"

namespace vexa::xml {
namespace {

using TRange = std::pair<std::size_t, std::size_t>;

// The places of a text where a character reference may stand and a character is not carried:
// pieces of raw text outside CDATA sections, and raw attribute values, in text order. The
// parse stops where the text stops being well formed.
class TReferencePlaces {
 public:
  TReferencePlaces(std::string_view xml, TXmlTarget target)
      : FXml(xml),
        FTarget(target),
        FSafeParser(this, [](std::string_view) {}),
        FParser(FSafeParser.Get()) {
    XML_SetStartElementHandler(FParser, OnStartElement);
    XML_SetCharacterDataHandler(FParser, OnCharacterData);
    XML_SetCdataSectionHandler(FParser, OnStartCData, OnEndCData);
  }
  TReferencePlaces(const TReferencePlaces&) = delete;
  TReferencePlaces& operator=(const TReferencePlaces&) = delete;

  // The places, and whether the whole text is well formed.
  std::pair<std::vector<TRange>, bool> Find() {
    const bool wellFormed = FSafeParser.Parse(FXml);
    return {std::move(FRanges), wellFormed};
  }

 private:
  static TReferencePlaces& Self(void* self) {
    return TXmlSafeParser::OwnerOf<TReferencePlaces>(self);
  }

  std::size_t EventStart() const { return FSafeParser.EventStart(); }
  std::size_t EventEnd() const { return FSafeParser.EventEnd(); }

  // A piece that continues the one before (expat cuts text where its input is cut) joins it:
  // a UTF-8 sequence may run across the cut.
  void Add(std::size_t first, std::size_t last) {
    if (first >= last || last > FXml.size() || Carries(FTarget, FXml.substr(first, last - first))) {
      return;
    }
    if (!FRanges.empty() && FRanges.back().second == first) {
      FRanges.back().second = last;
    } else {
      FRanges.emplace_back(first, last);
    }
  }

  // The start tag was checked well formed: no name holds '=' or a quote, and a value ends at
  // the next of its own quote.
  static void XMLCALL OnStartElement(void* self, const XML_Char*, const XML_Char**) {
    auto& places = Self(self);
    const std::size_t start = places.EventStart();
    // An element written in an entity's text is not where the event is.
    if (start >= places.FXml.size() || places.FXml[start] != '<') return;
    const std::size_t end = std::min(places.EventEnd(), places.FXml.size());
    for (std::size_t at = start; at < end;) {
      const std::size_t equals = places.FXml.find('=', at);
      if (equals >= end) break;
      const std::size_t open = places.FXml.find_first_of("\"'", equals);
      const std::size_t close = places.FXml.find(places.FXml[open], open + 1);
      if (close >= end) break;
      places.Add(open + 1, close);
      at = close + 1;
    }
  }

  static void XMLCALL OnCharacterData(void* self, const XML_Char*, int) {
    auto& places = Self(self);
    if (!places.FInCData) places.Add(places.EventStart(), places.EventEnd());
  }

  static void XMLCALL OnStartCData(void* self) { Self(self).FInCData = true; }
  static void XMLCALL OnEndCData(void* self) { Self(self).FInCData = false; }

  std::string_view FXml;
  TXmlTarget FTarget;
  TXmlSafeParser FSafeParser;
  XML_Parser FParser;  // FSafeParser's
  std::vector<TRange> FRanges;
  bool FInCData = false;
};

}  // namespace

TCarriedText CarriedText(std::string_view xml, TTextReading reading) {
  const TXmlTarget target = TargetOf(DeclaredEncoding(xml).Encoding, reading);
  TCarriedText result;
  if (Carries(target, xml)) return result;
  std::string& out = result.Spelled.emplace();
  out.reserve(xml.size() + xml.size() / 16);
  std::size_t at = 0;
  auto [places, wellFormed] = TReferencePlaces(xml, target).Find();
  const auto asItStands = [&, wellFormed = wellFormed](std::size_t last) {
    const std::string_view part = xml.substr(at, last - at);
    if (wellFormed && result.Uncarried == std::string::npos) {
      if (const std::size_t uncarried = UncarriedAt(target, part); uncarried != std::string::npos) {
        result.Uncarried = at + uncarried;
      }
    }
    out += part;
  };
  for (const auto& [first, last] : places) {
    asItStands(first);
    AppendCarried(out, xml.substr(first, last - first), target);
    at = last;
  }
  asItStands(xml.size());
  return result;
}

}  // namespace vexa::xml
