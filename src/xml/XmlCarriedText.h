#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "xml/XmlTextReading.h"

// A document's text made ready for writing (in the codec WrittenCodec gives its reading) so that
// a standard parser obeying the encoding its declaration names reads it as the program does: the
// characters that encoding cannot carry as written become numeric character references where a
// reference may stand, in text and in attribute values (AppendCarried). A text read as UTF-8
// that declares UTF-8 is written as it stands.
namespace vexa::xml {

struct TCarriedText {
  // The text with those references; nothing when it is written as it stands.
  std::optional<std::string> Spelled;
  // The byte offset of the first such character where no reference may stand (a name, a
  // comment, a CDATA section): it is left as it is, and other systems will not read the file.
  // npos when there is none, and in a text that is not well formed, which other systems do not
  // read anyway: there what lies past the fault is left as it is.
  std::size_t Uncarried = std::string::npos;
};

TCarriedText CarriedText(std::string_view xml, TTextReading reading = {});

}  // namespace vexa::xml
