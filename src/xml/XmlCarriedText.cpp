#include "xml/XmlCarriedText.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/Utf8.h"
#include "xml/XmlDeclaredEncoding.h"
#include "xml/XmlEscape.h"
#include "xml/XmlSafeParser.h"

namespace vexa::xml {
namespace {

using TRange = std::pair<std::size_t, std::size_t>;

// Where a character stands, as said after "está": {} the line.
struct TPlaceText {
  TUncarriedPlace Place;
  std::string_view Text;
};
constexpr TPlaceText kPlaceTexts[] = {
    {TUncarriedPlace::Comment, "no comentário da linha {}"},
    {TUncarriedPlace::ProcessingInstruction, "na instrução de processamento (<?...?>) da linha {}"},
    {TUncarriedPlace::CData, "na seção CDATA da linha {}"},
    {TUncarriedPlace::Name, "no nome de um elemento ou atributo da linha {}"},
    {TUncarriedPlace::Markup, "na marcação do XML da linha {}"},
};

// A piece of markup where no reference may stand, of one kind.
struct TMarkupPlace {
  TRange Range;
  TUncarriedPlace Kind;
};

// The places of a text where a character reference may stand and a character is not carried:
// pieces of raw text outside CDATA sections, and raw attribute values, in text order; beside
// them the tags, comments, processing instructions and CDATA sections holding such a character,
// which tell the kind of place of one left as it is. The parse stops where the text stops being
// well formed.
class TReferencePlaces {
 public:
  TReferencePlaces(std::string_view xml, TXmlTarget target)
      : FXml(xml),
        FTarget(target),
        FSafeParser(this, [](std::string_view) {}),
        FParser(FSafeParser.Get()) {
    XML_SetElementHandler(FParser, OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(FParser, OnCharacterData);
    XML_SetCdataSectionHandler(FParser, OnStartCData, OnEndCData);
    XML_SetCommentHandler(FParser, OnComment);
    XML_SetProcessingInstructionHandler(FParser, OnProcessingInstruction);
  }
  TReferencePlaces(const TReferencePlaces&) = delete;
  TReferencePlaces& operator=(const TReferencePlaces&) = delete;

  // Whether the whole text is well formed.
  bool Find() { return FSafeParser.Parse(FXml); }

  const std::vector<TRange>& Ranges() const { return FRanges; }

  // The kind of place of a byte outside the ranges.
  TUncarriedPlace KindAt(std::size_t at) const {
    const auto after = std::upper_bound(
        FMarkup.begin(), FMarkup.end(), at,
        [](std::size_t offset, const TMarkupPlace& place) { return offset < place.Range.first; });
    if (after == FMarkup.begin() || at >= std::prev(after)->Range.second) {
      return TUncarriedPlace::Markup;
    }
    return std::prev(after)->Kind;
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

  // The event's piece of markup, when a character in it is not carried; one written in an
  // entity's text is not where the event is.
  void AddMarkup(TUncarriedPlace kind) {
    const std::size_t first = EventStart();
    const std::size_t last = EventEnd();
    if (first >= last || last > FXml.size() || FXml[first] != '<' ||
        Carries(FTarget, FXml.substr(first, last - first))) {
      return;
    }
    FMarkup.push_back({{first, last}, kind});
  }

  // The start tag was checked well formed: no name holds '=' or a quote, and a value ends at
  // the next of its own quote.
  static void XMLCALL OnStartElement(void* self, const XML_Char*, const XML_Char**) {
    auto& places = Self(self);
    const std::size_t start = places.EventStart();
    // An element written in an entity's text is not where the event is.
    if (start >= places.FXml.size() || places.FXml[start] != '<') return;
    places.AddMarkup(TUncarriedPlace::Name);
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

  static void XMLCALL OnEndElement(void* self, const XML_Char*) {
    Self(self).AddMarkup(TUncarriedPlace::Name);
  }

  static void XMLCALL OnComment(void* self, const XML_Char*) {
    Self(self).AddMarkup(TUncarriedPlace::Comment);
  }

  static void XMLCALL OnProcessingInstruction(void* self, const XML_Char*, const XML_Char*) {
    Self(self).AddMarkup(TUncarriedPlace::ProcessingInstruction);
  }

  // A CDATA section is one place from its opening to its close.
  static void XMLCALL OnStartCData(void* self) {
    auto& places = Self(self);
    places.FInCData = true;
    places.FCDataStart = places.EventStart();
  }
  static void XMLCALL OnEndCData(void* self) {
    auto& places = Self(self);
    places.FInCData = false;
    const std::size_t last = places.EventEnd();
    if (places.FCDataStart < last && last <= places.FXml.size() &&
        !Carries(places.FTarget,
                 places.FXml.substr(places.FCDataStart, last - places.FCDataStart))) {
      places.FMarkup.push_back({{places.FCDataStart, last}, TUncarriedPlace::CData});
    }
  }

  std::string_view FXml;
  TXmlTarget FTarget;
  TXmlSafeParser FSafeParser;
  XML_Parser FParser;  // FSafeParser's
  std::vector<TRange> FRanges;
  std::vector<TMarkupPlace> FMarkup;  // in text order
  bool FInCData = false;
  std::size_t FCDataStart = 0;
};

}  // namespace

TCarriedText CarriedText(std::string_view xml, TTextReading reading) {
  const TXmlTarget target = TargetOf(DeclaredEncoding(xml).Encoding, reading);
  TCarriedText result;
  if (Carries(target, xml)) return result;
  std::string& out = result.Spelled.emplace();
  out.reserve(xml.size() + xml.size() / 16);
  std::size_t at = 0;
  TReferencePlaces places(xml, target);
  const bool wellFormed = places.Find();
  const auto asItStands = [&](std::size_t last) {
    const std::string_view part = xml.substr(at, last - at);
    if (wellFormed && result.Uncarried == std::string::npos) {
      if (const std::size_t uncarried = UncarriedAt(target, part); uncarried != std::string::npos) {
        result.Uncarried = out.size() + uncarried;
        result.UncarriedPlace = places.KindAt(at + uncarried);
      }
    }
    out += part;
  };
  for (const auto& [first, last] : places.Ranges()) {
    asItStands(first);
    AppendCarried(out, xml.substr(first, last - first), target);
    at = last;
  }
  asItStands(xml.size());
  return result;
}

std::string UncarriedReason(std::string_view character, TUncarriedPlace place, int64_t line,
                            std::string_view encoding, std::string_view file) {
  const auto* placeText =
      std::find_if(std::begin(kPlaceTexts), std::end(kPlaceTexts),
                   [place](const TPlaceText& text) { return text.Place == place; });
  const std::string ofFile = file.empty() ? std::string() : fmt::format(" do arquivo \"{}\"", file);
  return fmt::format(
      "O caractere \"{}\"{} está {}, onde o programa não consegue gravá-lo em {}, a codificação "
      "em que outros sistemas, como os das operadoras, leem o arquivo: eles leriam ali outro "
      "caractere ou recusariam o arquivo.",
      character, ofFile, fmt::format(fmt::runtime(placeText->Text), line), encoding);
}

std::string_view ReadersEncoding(std::string_view xml) {
  const TEncodingDeclaration declared = DeclaredEncoding(xml);
  return declared.Declared ? declared.Name : "UTF-8";
}

std::optional<TXmlTextError> UncarriedError(const TCarriedText& carried) {
  if (carried.Uncarried == std::string::npos) return std::nullopt;
  const std::string_view written = *carried.Spelled;
  std::size_t end = carried.Uncarried;
  platform::utf8::Next(written, end);
  TTextPositions positions(written);
  const TTextPoint point = positions.At(carried.Uncarried);
  return positions.ErrorAt(
      carried.Uncarried,
      UncarriedReason(written.substr(carried.Uncarried, end - carried.Uncarried),
                      carried.UncarriedPlace, point.Line, ReadersEncoding(written)));
}

}  // namespace vexa::xml
