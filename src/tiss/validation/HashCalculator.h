#pragma once

#include <string>

#include "tiss/validation/Cryptography.h"
#include "xml/XmlNode.h"

namespace vexa::tiss::validation {

// The digest of a TISS file: the MD5 of the text values of the elements before the first node
// named "epilogo", in document order, joined without separators, in one encoding.
class THashCalculator {
 public:
  THashCalculator() = delete;

  static std::string Calculate(const xml::IXmlNodePtr& documentNode,
                               cryptography::TEncoding encoding);

  // The digest in each encoding.
  struct TDigests {
    std::string Ansi;
    std::string Utf8;
  };

  // One step of a walk of the tree in document order: adds node's text value to each digest
  // when the hash covers it; false at the first node named "epilogo", where the hashed text ends.
  template <class... TDigest>
  static bool AddHashedText(const xml::TXmlNode& node, TDigest&... digests) {
    if (node.LocalName() == "epilogo") return false;
    if (node.IsTagNode()) {
      const auto& element = static_cast<const xml::TXmlTagNode&>(node);
      if (element.HasTextValue()) (digests.Add(element.TextValue()), ...);
    }
    return true;
  }
};

}  // namespace vexa::tiss::validation
