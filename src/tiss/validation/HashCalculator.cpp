#include "tiss/validation/HashCalculator.h"

#include <optional>

#include "tiss/validation/TreeWalk.h"

namespace vexa::tiss::validation {
namespace {

using cryptography::TEncoding;
using cryptography::TMd5Digest;

template <class... TDigest>
void AddHashedTexts(const xml::IXmlNodePtr& documentNode, TDigest&... digests) {
  if (!documentNode) return;
  WalkTree(*documentNode, true, [&](const xml::TXmlNode& node, bool) -> std::optional<bool> {
    if (!THashCalculator::AddHashedText(node, digests...)) return std::nullopt;
    return true;
  });
}

}  // namespace

std::string THashCalculator::Calculate(const xml::IXmlNodePtr& documentNode, TEncoding encoding) {
  TMd5Digest digest(encoding);
  AddHashedTexts(documentNode, digest);
  return digest.Hex();
}

THashCalculator::TDigests THashCalculator::CalculateBoth(const xml::IXmlNodePtr& documentNode) {
  TMd5Digest ansi(TEncoding::Ansi);
  TMd5Digest utf8(TEncoding::Utf8);
  AddHashedTexts(documentNode, ansi, utf8);
  return {ansi.Hex(), utf8.Hex()};
}

}  // namespace vexa::tiss::validation
