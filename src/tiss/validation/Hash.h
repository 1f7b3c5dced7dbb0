#pragma once

#include <string>
#include <string_view>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/Cryptography.h"
#include "tiss/validation/DocumentWalk.h"
#include "tiss/validation/HashCalculator.h"
#include "xml/Solver.h"

// The hash check: the epilogue's hash element holds the MD5 digest of the texts of every element
// before the epilogue. The digest is computed in the program's ANSI code page (the standard's
// own, called ISO-8859-1 in the texts) and in UTF-8, which some operators use.
namespace vexa::tiss::validation {

// One message per file: success only when the file's hash equals both digests.
class THashValidation : public TDocumentWalkValidation {
 protected:
  using TDocumentWalkValidation::TDocumentWalkValidation;

  void CheckFacts(const binding::IArquivoTissPtr& arquivoTiss,
                  const TDocumentFacts& facts) override;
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
  // (WrittenXml, in the line ends of the text it was read from) and read again.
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
