#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "xml/XmlNode.h"
#include "xml/XmlTextPositions.h"
#include "xml/XmlTextReading.h"

namespace vexa::xml {

// Builds the program's tree from an XML text in one pass of expat, recording the line and
// column range of every node in that text.
//
// The text is UTF-8 whatever its declaration says. An element gets a text value only when its
// content is exactly one text or CDATA section, or nothing between its tags; other text is not
// kept, nor is anything after the root element or the document type declaration. Line breaks
// inside text values follow the document: CR LF when the text holds any CR LF, otherwise the
// form it uses. The whole text must be well formed; external entities, parameter entities and
// elements nested deeper than kMaxDepth are refused as errors, and nothing outside the text
// is ever read.
class TXmlMappingBuilder {
 public:
  static constexpr int kMaxDepth = 10000;

  // A builder of texts read as reading says, which the tree keeps for its writer.
  explicit TXmlMappingBuilder(TTextReading reading = {}) : FReading(reading) {}
  // The reason given for an element nested deeper than kMaxDepth; every reader of a whole text
  // (the formatter too) stops there with it, so that a file's shape never drives unbounded work.
  static std::string TooDeepReason();

  // The tree of xml; EBindingException with the parser's message when xml is not well formed.
  IXmlDocumentNodePtr GetXml(std::string_view xml) const;

  // The tree of xml, or nothing with the first error in error.
  IXmlDocumentNodePtr TryGetXml(std::string_view xml, TXmlTextError& error) const;

  // Told after each piece of the text that the parser has read that the build reads nothing
  // before an offset any more.
  using TTextPassed = std::function<void(std::size_t offset)>;
  // As TryGetXml, for a caller that needs the text no more once the tree is built, so that the
  // text may go behind the build as it goes and the text and the whole tree are never held
  // together.
  IXmlDocumentNodePtr TryGetXml(std::string_view xml, TXmlTextError& error,
                                const TTextPassed& passed) const;

 private:
  TTextReading FReading;
};

}  // namespace vexa::xml
