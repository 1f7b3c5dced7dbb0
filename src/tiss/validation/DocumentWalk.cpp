/*
 * Walks a document's tree once to gather its namespace names and both digests, for rules that need
 * no more than these facts. TDocumentWalkAhead may start that walk on another thread, and Facts
 * collects the result; a rule visited by itself makes the walk in Check. Both ways end in
 * CheckFacts.
 */
#include "tiss/validation/DocumentWalk.h"

#include <system_error>

#include "platform/Processors.h"
#include "tiss/validation/TreeWalk.h"

namespace vexa::tiss::validation {

TDocumentFacts WalkDocument(const xml::IXmlDocumentNodePtr& document) {
  TNamespaceNames names;
  cryptography::TMd5Digest ansi(cryptography::TEncoding::Ansi);
  cryptography::TMd5Digest utf8(cryptography::TEncoding::Utf8);
  bool hashing = true;
  if (document) {
    WalkTree(*document, TNamespaceNames::kDocument,
             [&](const xml::TXmlNode& node, TNamespaceNames::TScope inherited) {
               // Once AddHashedText returns false no later node is hashed, but names are still
               // taken from the rest of the tree.
               if (hashing) hashing = THashCalculator::AddHashedText(node, ansi, utf8);
               return std::optional(names.Take(node, inherited));
             });
  }
  return {names.SignatureTags(), names.ElementNames(), {ansi.Hex(), utf8.Hex()}};
}

TDocumentWalkAhead::TDocumentWalkAhead(xml::IXmlDocumentNodePtr document)
    : FDocument(std::move(document)) {
  if (platform::AvailableProcessors() < 2) return;
  try {
    FAhead =
        std::async(std::launch::async, [document = FDocument] { return WalkDocument(document); });
  } catch (const std::system_error&) {
    // No thread to be had: the walk is made when its facts are asked for.
  }
}

TDocumentWalkAhead::~TDocumentWalkAhead() {
  if (FAhead.valid()) FAhead.wait();
}

const TDocumentFacts& TDocumentWalkAhead::Facts() {
  // A future gives its result once, so the facts are kept for later calls. If get throws, FFacts
  // stays empty and FAhead is spent: another call walks the tree on the caller's thread.
  if (!FFacts) FFacts = FAhead.valid() ? FAhead.get() : WalkDocument(FDocument);
  return *FFacts;
}

void TDocumentWalkValidation::VisitWithFacts(const binding::IArquivoTissPtr& arquivoTiss,
                                             const TDocumentFacts& facts) {
  ClearValidationMessages();
  SetValidated();
  CheckFacts(arquivoTiss, facts);
}

void TDocumentWalkValidation::Check(const binding::IArquivoTissPtr& arquivoTiss) {
  VisitWithFacts(arquivoTiss, WalkDocument(arquivoTiss->Xml()->DocumentNode()));
}

}  // namespace vexa::tiss::validation
