/*
 * Walks the tree once, feeding the texts that AddHashedText accepts into a single MD5 digest, and
 * returns it in hexadecimal.
 */
#include "tiss/validation/HashCalculator.h"

#include <optional>

#include "tiss/validation/TreeWalk.h"

namespace vexa::tiss::validation {

std::string THashCalculator::Calculate(const xml::IXmlNodePtr& documentNode,
                                       cryptography::TEncoding encoding) {
  cryptography::TMd5Digest digest(encoding);
  // A null document gives the digest of no text.
  if (documentNode) {
    WalkTree(*documentNode, true, [&](const xml::TXmlNode& node, bool) -> std::optional<bool> {
      if (!AddHashedText(node, digest)) return std::nullopt;
      return true;
    });
  }
  return digest.Hex();
}

}  // namespace vexa::tiss::validation
