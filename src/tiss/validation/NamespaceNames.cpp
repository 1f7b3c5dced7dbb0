/*
 * Sorts element names into lists of distinct names during one walk of the document. Take reads the
 * scope bits a node inherits to pick its lists, then returns the bits for its children, so nothing
 * looks back up the tree. SignatureTags joins the signature lists once the walk is over.
 */
#include "tiss/validation/NamespaceNames.h"

namespace vexa::tiss::validation {
namespace {

using TScope = TNamespaceNames::TScope;

// kDocument (1) marks the document's own children.
constexpr TScope kInSignature = 2;
constexpr TScope kBelowHolder = 4;
constexpr TScope kBelowGuideHolder = 8;
constexpr TScope kBelowDocumentElement = 16;

}  // namespace

void TDistinctNames::Add(std::string_view name) {
  if (FSeen.find(name) != FSeen.end()) return;
  FSeen.emplace(name);
  FNames.emplace_back(name);
}

TScope TNamespaceNames::Take(const xml::TXmlNode& node, TScope inherited) {
  if (!node.IsTagNode()) return inherited;
  const std::string& name = node.Name();
  const std::string_view localName = node.LocalName();
  const bool signature = localName == "Signature";
  if (signature || (inherited & kInSignature)) FSignature.Add(name);
  // Tests the inherited bits, so the holder element's own name stays out, while a Signature
  // element's goes in above.
  if (inherited & kBelowHolder) FBelowHolder.Add(name);
  if (inherited & kBelowGuideHolder) FBelowGuideHolder.Add(name);
  if (inherited & kBelowDocumentElement) FBelowDocumentElement.Add(name);

  TScope scope = inherited & ~kDocument;
  if (signature) {
    scope |= kInSignature;
  } else if (localName == "assinaturaDigital") {
    scope |= kBelowHolder;
  } else if (localName == "assinaturaDigitalGuia") {
    scope |= kBelowGuideHolder;
  }
  // The document element is the document's first element.
  if ((inherited & kDocument) && !FDocumentElementSeen) {
    FDocumentElementSeen = true;
    scope |= kBelowDocumentElement;
  }
  return scope;
}

TNameList TNamespaceNames::SignatureTags() const {
  TDistinctNames tags;
  // A name found in several lists keeps its first place.
  for (const TDistinctNames* names : {&FSignature, &FBelowHolder, &FBelowGuideHolder}) {
    for (const std::string& name : names->Names()) tags.Add(name);
  }
  return tags.Names();
}

}  // namespace vexa::tiss::validation
