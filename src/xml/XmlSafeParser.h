#pragma once

#include <expat.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace vexa::xml {

// The expat parser of the framework's readers, set up so that a text is read as UTF-8 whatever
// its declaration says and nothing outside the text is ever read: parameter entities are not
// parsed, and the declaration of an external or a parameter entity and a reference to an
// entity that only an unread DTD could declare are refused. expat's limits on entity
// amplification stay on.
//
// The parser's user data is this object: a handler set on Get() reaches its owner through
// OwnerOf.
class TXmlSafeParser {
 public:
  // Receives the reason of a refusal; it stops the parse and must not throw, since it runs
  // inside expat.
  using TRefuse = std::function<void(std::string_view reason)>;

  TXmlSafeParser(void* owner, TRefuse refuse);
  ~TXmlSafeParser();
  TXmlSafeParser(const TXmlSafeParser&) = delete;
  TXmlSafeParser& operator=(const TXmlSafeParser&) = delete;

  XML_Parser Get() const { return FParser; }

  // The byte offsets in the text of where the event being handled starts and ends.
  std::size_t EventStart() const;
  std::size_t EventEnd() const;
  // Whether the character data being handled is written in the text as a character reference
  // that the readers mark (TReferenceMarks): a CR or an LF, and, when aboveAscii, a character
  // above ASCII.
  bool IsMarkedReference(std::string_view xml, const XML_Char* text, int length,
                         bool aboveAscii) const;

  template <class TOwner>
  static TOwner& OwnerOf(void* userData) {
    return *static_cast<TOwner*>(static_cast<TXmlSafeParser*>(userData)->FOwner);
  }

  // Called after each piece with the bytes of the text fed so far.
  using TFed = std::function<void(std::size_t bytes)>;

  // Feeds the whole text; false as soon as expat stops, on an error or on purpose.
  bool Parse(std::string_view xml, const TFed& fed = {});

 private:
  static void XMLCALL OnEntityDeclaration(void* self, const XML_Char*, int isParameterEntity,
                                          const XML_Char*, int, const XML_Char*,
                                          const XML_Char* systemId, const XML_Char*,
                                          const XML_Char*);
  static void XMLCALL OnSkippedEntity(void* self, const XML_Char*, int);

  XML_Parser FParser;
  void* FOwner;
  TRefuse FRefuse;
};

}  // namespace vexa::xml
