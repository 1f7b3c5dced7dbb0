#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "xml/XmlTextPositions.h"
#include "xml/XmlTextReading.h"

// A document's text made ready for writing (in the codec WrittenCodec gives its reading) so that
// a standard parser obeying the encoding its declaration names reads it as the program does: the
// characters that encoding cannot carry as written become numeric character references where a
// reference may stand, in text and in attribute values (AppendCarried). A text read as UTF-8
// that declares UTF-8 is written as it stands.
namespace vexa::xml {

// The kinds of place where no character reference may stand.
enum class TUncarriedPlace {
  Comment,
  ProcessingInstruction,
  CData,
  Name,    // of an element or an attribute, in a tag
  Markup,  // any other: the XML declaration, a document type declaration
};

struct TCarriedText {
  // The text with those references; nothing when it is written as it stands.
  std::optional<std::string> Spelled;
  // The byte offset, in the text as written (Spelled), of the first such character where no
  // reference may stand (a name, a comment, a CDATA section): it is left as it is, and other
  // systems will not read the file. npos when there is none, and in a text that is not well
  // formed, which other systems do not read anyway: there what lies past the fault is left as
  // it is.
  std::size_t Uncarried = std::string::npos;
  // The kind of place of that character.
  TUncarriedPlace UncarriedPlace = TUncarriedPlace::Markup;
};

TCarriedText CarriedText(std::string_view xml, TTextReading reading = {});

// Why a character left where no reference may stand keeps other systems from reading the file
// as the program does, in Portuguese: the character, of the file when one is named, its place
// and line, and the encoding those systems read the file in (the declared one, UTF-8 without a
// declaration).
std::string UncarriedReason(std::string_view character, TUncarriedPlace place, int64_t line,
                            std::string_view encoding, std::string_view file = {});

// The encoding that UncarriedReason names for a text.
std::string_view ReadersEncoding(std::string_view xml);

// The first character of a text made ready that is left where no reference may stand, as an
// error at its place in the text as written, with UncarriedReason; nothing when there is none.
std::optional<TXmlTextError> UncarriedError(const TCarriedText& carried);

}  // namespace vexa::xml
