#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/DocumentWalk.h"
#include "xml/Solver.h"

// The namespace check: every element of the standard carries the one prefix of the file's
// version ("ans", "ansTISS" in the oldest versions) and the elements of a digital signature
// carry "ds". Prefixes are compared as written; the URIs bound to them play no part.
namespace vexa::tiss::validation {

class TNamespaceValidation : public TDocumentWalkValidation {
 public:
  // True when the name contains one of the XML-DSig element names.
  static bool SignatureTagWithRequiredNamespace(std::string_view nodeName);

 protected:
  using TDocumentWalkValidation::TDocumentWalkValidation;

  void CheckFacts(const binding::IArquivoTissPtr& arquivoTiss,
                  const TDocumentFacts& facts) override;

 private:
  void AddError(const binding::IArquivoTissPtr& arquivoTiss, std::string reason);

  // The distinct qualified names of the signature elements, in the order found.
  std::vector<std::string> FTagsAssinatura;
};

class TMensagemTissNamespaceValidation final : public TNamespaceValidation {
 public:
  TMensagemTissNamespaceValidation() : TNamespaceValidation("tiss.mensagem.namespace") {}
};

class TMonitoramentoNamespaceValidation final : public TNamespaceValidation {
 public:
  TMonitoramentoNamespaceValidation() : TNamespaceValidation("tiss.monitoramento.namespace") {}
};

class TMonitoramentoQualidadeNamespaceValidation final : public TNamespaceValidation {
 public:
  TMonitoramentoQualidadeNamespaceValidation() : TNamespaceValidation("tiss.qualidade.namespace") {}
};

// Rewrites the prefixes of the whole document in the program's tree: the version's prefix on
// every element, "ds" on the signature elements, and both namespaces declared on the root
// element. It renames elements only, and leaves the root element with one declaration of each
// prefix. Solves once; later calls change nothing.
class TNamespaceSolver final : public xml::TAbstractSolver {
 public:
  explicit TNamespaceSolver(binding::IArquivoTissPtr arquivoTiss);

  std::string Description() const override { return "Corrigir namespaces. "; }
  void Solve() override;

 private:
  binding::IArquivoTissPtr FArquivoTiss;
  bool FSolved = false;
};

}  // namespace vexa::tiss::validation
