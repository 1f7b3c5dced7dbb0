#pragma once

#include <future>
#include <optional>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/HashCalculator.h"
#include "tiss/validation/NamespaceNames.h"
#include "tiss/validation/Validation.h"
#include "xml/XmlNode.h"

// The rules that read nothing of a file but its whole tree (the namespace and the hash), and
// the one walk of the tree that serves them all.
namespace vexa::tiss::validation {

// What one walk of a document finds for those rules.
struct TDocumentFacts {
  // See TNamespaceNames.
  TNameList SignatureTags;
  TNameList ElementNames;
  THashCalculator::TDigests Digests;
};

// The facts of a document (of an empty one when document is nothing).
TDocumentFacts WalkDocument(const xml::IXmlDocumentNodePtr& document);

// The walk of one document, started on a thread of its own when the process may use a second
// processor, so that it runs while the other rules read the tree. That is sound because the
// walk and the rules only read the tree, and the walk reads nothing that a read fills in on
// first use (only kinds, names, child lists and text values). Without a second processor the
// walk is made when its facts are first asked for.
class TDocumentWalkAhead {
 public:
  // Keeps the document alive until the walk is over.
  explicit TDocumentWalkAhead(xml::IXmlDocumentNodePtr document);
  TDocumentWalkAhead(const TDocumentWalkAhead&) = delete;
  TDocumentWalkAhead& operator=(const TDocumentWalkAhead&) = delete;
  // Waits for a walk still running.
  ~TDocumentWalkAhead();

  // Waits for the walk, or makes it now; the walk's exception, if any, is raised here.
  const TDocumentFacts& Facts();

 private:
  xml::IXmlDocumentNodePtr FDocument;
  std::future<TDocumentFacts> FAhead;
  std::optional<TDocumentFacts> FFacts;
};

// A rule that reads only the facts of the walk of its file's tree. Its file's root rule hands
// it the facts of a walk made while the other rules ran (TValidation::VisitFileChildren);
// visited by itself, it walks the tree first.
class TDocumentWalkValidation : public TArquivoTissValidation {
 public:
  // The visit with the facts of the file's tree.
  void VisitWithFacts(const binding::IArquivoTissPtr& arquivoTiss, const TDocumentFacts& facts);

 protected:
  using TArquivoTissValidation::TArquivoTissValidation;

  virtual void CheckFacts(const binding::IArquivoTissPtr& arquivoTiss,
                          const TDocumentFacts& facts) = 0;

 private:
  void Check(const binding::IArquivoTissPtr& arquivoTiss) final;
};

}  // namespace vexa::tiss::validation
