#pragma once

#include <string>
#include <string_view>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/Cryptography.h"
#include "tiss/validation/Validation.h"
#include "xml/Solver.h"

// The hash check: the epilogue's hash element holds the MD5 digest of the texts of every element
// before the epilogue. The digest is computed in the program's ANSI code page (the standard's
// own, called ISO-8859-1 in the texts) and in UTF-8, which some operators use.
namespace vexa::tiss::validation {

class THashCalculator {
 public:
  THashCalculator() = delete;

  // The digest of a tree: the text values of the elements before the first node named
  // "epilogo", in document order, joined without separators, in encoding.
  static std::string Calculate(const xml::IXmlNodePtr& documentNode,
                               cryptography::TEncoding encoding);

  struct TDigests {
    std::string Ansi;
    std::string Utf8;
  };
  // Both digests from one walk of the tree.
  static TDigests CalculateBoth(const xml::IXmlNodePtr& documentNode);
};

// One message per file: success only when the file's hash equals both digests.
class THashValidation : public TValidation {
 public:
  using TValidation::Visit;
  void Visit(const binding::IMensagemTissPtr& mensagem) override { Check(mensagem); }
  void Visit(const binding::IMonitoramentoPtr& monitoramento) override { Check(monitoramento); }
  void Visit(const binding::IMonitoramentoQualidadePtr& monitoramento) override {
    Check(monitoramento);
  }

 protected:
  using TValidation::TValidation;

 private:
  void Check(const binding::IArquivoTissPtr& arquivoTiss);
};

class TMensagemTissHashValidation final : public THashValidation {
 public:
  TMensagemTissHashValidation() : THashValidation("tiss.mensagem.hash") {}
};

class TMonitoramentoHashValidation final : public THashValidation {
 public:
  TMonitoramentoHashValidation() : THashValidation("tiss.monitoramento.hash") {}
};

class TMonitoramentoQualidadeHashValidation final : public THashValidation {
 public:
  TMonitoramentoQualidadeHashValidation() : THashValidation("tiss.qualidade.hash") {}
};

// Writes a new digest into the file's hash element, after sanitising every text when asked.
class THashSolver : public xml::TAbstractSolver {
 public:
  // The digest is the one that the next validation of SolvedXml computes: the tree as written
  // and read again. The writer puts CR LF between lines, so a multi-line value of a file whose
  // lines end in LF reads back with CR LF; a digest of the tree as it stands would be refused.
  void Solve() override;

 protected:
  THashSolver(std::string name, binding::IArquivoTissPtr arquivoTiss,
              cryptography::TEncoding encoding, bool sanitize);

 private:
  binding::IArquivoTissPtr FArquivoTiss;
  cryptography::TEncoding FEncoding;
  bool FSanitize;
};

class THashSolver_ISO88591 final : public THashSolver {
 public:
  explicit THashSolver_ISO88591(binding::IArquivoTissPtr arquivoTiss);
  std::string Description() const override;
};

class THashSolver_UTF8 final : public THashSolver {
 public:
  explicit THashSolver_UTF8(binding::IArquivoTissPtr arquivoTiss);
  std::string Description() const override;
};

class TSanitizeHashSolver final : public THashSolver {
 public:
  explicit TSanitizeHashSolver(binding::IArquivoTissPtr arquivoTiss);
  std::string Description() const override;
};

}  // namespace vexa::tiss::validation
