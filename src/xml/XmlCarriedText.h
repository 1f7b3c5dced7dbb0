#pragma once

#include <optional>
#include <string>
#include <string_view>

// A document's text made ready for writing (in Windows-1252) so that a standard parser obeying
// the encoding its declaration names reads it as the program does: the characters that encoding
// cannot carry as written become numeric character references where a reference may stand,
// in text and in attribute values (AppendCarried). A document that declares Windows-1252,
// ISO-8859-1 or an encoding the program does not know is written as it stands.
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

TCarriedText CarriedText(std::string_view xml);

}  // namespace vexa::xml
