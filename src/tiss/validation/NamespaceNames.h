#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xml/XmlNode.h"

namespace vexa::tiss::validation {

using TNameList = std::vector<std::string>;

// Names in the order first given, each once.
class TDistinctNames {
 public:
  void Add(std::string_view name);
  const TNameList& Names() const { return FNames; }

 private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>()(name);
    }
  };

  TNameList FNames;
  std::unordered_set<std::string, THash, std::equal_to<>> FSeen;
};

// The element names that the namespace check reads, gathered in one walk of the document in
// document order (see WalkTree).
class TNamespaceNames {
 public:
  // Where a node lies, as its children inherit it.
  using TScope = unsigned;
  // The scope of the document node, where the walk starts.
  static constexpr TScope kDocument = 1;

  // Takes the next node of the walk with the scope its parent returned; returns the scope of
  // its children.
  TScope Take(const xml::TXmlNode& node, TScope inherited);

  // The distinct qualified names of the signature elements: each Signature element with every
  // element below it, then the elements below each assinaturaDigital element, then those below
  // each assinaturaDigitalGuia element.
  TNameList SignatureTags() const;
  // The distinct names of the elements below the document element, in document order.
  const TNameList& ElementNames() const { return FBelowDocumentElement.Names(); }

 private:
  TDistinctNames FSignature;
  TDistinctNames FBelowHolder;
  TDistinctNames FBelowGuideHolder;
  TDistinctNames FBelowDocumentElement;
  bool FDocumentElementSeen = false;
};

}  // namespace vexa::tiss::validation
