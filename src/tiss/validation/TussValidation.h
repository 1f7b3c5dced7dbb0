#pragma once

#include <string>

#include "tiss/validation/TussRepository.h"
#include "xml/XmlValueTypes.h"

// Look-ups of one code of one TUSS table at one reference date. Each object runs its queries on
// the first call of ValidationReturn, IsValid or ValidationMessage and keeps the result; the
// table and code are compared exactly.
namespace vexa::tiss::validation {

enum class TValidationReturn {
  vrValido,
  vrInativado,
  vrNaoEncontrado,
  vrVigenciaNaoIniciada,
  vrEnvioConsolidado,
};

// What both look-ups share: the lazily evaluated result and its message texts.
class TTussLookup {
 public:
  virtual ~TTussLookup() = default;

  TValidationReturn ValidationReturn();
  // True only for vrValido (a term to be sent grouped is not valid).
  bool IsValid();
  // The text of the result; empty for vrValido.
  std::string ValidationMessage();

 protected:
  TTussLookup(TTussRepository& AManager, xml::TDate ADataReferencia, std::string ATabela,
              std::string ACodigo);

  // Runs the queries and decides the result; may fill the dates and the group below.
  virtual TValidationReturn LookUp() = 0;

  TTussRepository& FManager;
  xml::TDate FDataReferencia;
  std::string FTabela;
  std::string FCodigo;
  xml::TDate FDataInicioVigencia;  // zero until found
  xml::TDate FDataInativacao;      // zero until found
  std::string FGrupoConsolidado;   // table 64 only

 private:
  void Validate();

  bool FValidated = false;
  bool FIsValid = false;
  TValidationReturn FValidationReturn = TValidationReturn::vrValido;
};

// Tables 18, 19, 20, 22, 63 and 87, with the inactivated terms. Any other table raises
// EValidationException on first use, and the look-up stays unevaluated.
class TTussValidation final : public TTussLookup {
 public:
  TTussValidation(TTussRepository& AManager, xml::TDate ADataReferencia, std::string ATabela,
                  std::string ACodigo);

 private:
  TValidationReturn LookUp() override;
};

// Table 64: the periods in which a term of a table is sent grouped under a group code.
class TTuss64Validation final : public TTussLookup {
 public:
  TTuss64Validation(TTussRepository& AManager, xml::TDate ADataReferencia, std::string ATabela,
                    std::string ACodigo);

 private:
  TValidationReturn LookUp() override;
};

}  // namespace vexa::tiss::validation
