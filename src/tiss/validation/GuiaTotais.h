#pragma once

#include <string>
#include <string_view>

#include "tiss/validation/GuiaTiss.h"
#include "xml/Solver.h"

// The rules on a guide as a whole: each total of its value block equals the sum of the items it
// summarises, and no two items share a sequence number. Some begin at a given TISS version.
namespace vexa::tiss::validation {

// The texts of one total: mismatch (found, expected), correct, and absent.
struct TTotalTexts {
  std::string_view Divergente;
  std::string_view Correto;
  std::string_view Ausente;
};

// A rule that compares one stated total with the model's sum.
class TTotalizadorValidation : public TGuiaTissValidation {
 public:
  using TGuiaTissValidation::TGuiaTissValidation;

 protected:
  // An absent stated total gets the absent text about the guide; a present one the mismatch
  // error with the fix to expected, or the correct text.
  void CheckTotal(const xml::Node<double>& stated, double expected, const TTotalTexts& texts,
                  const std::string& numeroGuia);
};

// The procedures total of SP/SADT and hospitalisation-summary guides; the fees total of fees
// guides (from 3.00.00).
class TTotalizadorProcedimentosValidation final : public TTotalizadorValidation {
 public:
  using TTotalizadorValidation::TTotalizadorValidation;
  using TTotalizadorValidation::Visit;
  void Visit(const binding::IGuiaSpSadtPtr& guia) override;
  void Visit(const binding::IGuiaResumoInternacaoPtr& guia) override;
  void Visit(const binding::IGuiaHonorariosPtr& guia) override;

 private:
  void Check(const binding::IProcedimentosExecutadosPtr& procedimentos,
             const binding::IValorTotalPtr& valorTotal, const std::string& numeroGuia);
};

// The kinds of other expenses that the value block totals.
enum class TTipoDespesa { Diarias, TaxasAlugueis, Materiais, Medicamentos, OPME, GasesMedicinais };

// One expense-kind total, from 3.00.00.
class TTotalizadorDespesaValidation : public TTotalizadorValidation {
 public:
  TTotalizadorDespesaValidation(std::string_view key, std::string versaoTiss,
                                TTussRepository* tussManager, TTipoDespesa tipo);

  using TTotalizadorValidation::Visit;
  void Visit(const binding::IGuiaSpSadtPtr& guia) override;
  void Visit(const binding::IGuiaResumoInternacaoPtr& guia) override;

 private:
  void Check(const binding::IOutrasDespesasPtr& despesas, const binding::IValorTotalPtr& valorTotal,
             const std::string& numeroGuia);

  TTipoDespesa FTipo;
};

template <TTipoDespesa Tipo>
class TTotalizadorDespesaRule final : public TTotalizadorDespesaValidation {
 public:
  TTotalizadorDespesaRule(std::string_view key, std::string versaoTiss,
                          TTussRepository* tussManager)
      : TTotalizadorDespesaValidation(key, std::move(versaoTiss), tussManager, Tipo) {}
};

using TTotalizadorDiariasValidation = TTotalizadorDespesaRule<TTipoDespesa::Diarias>;
using TTotalizadorTaxasAlugueisValidation = TTotalizadorDespesaRule<TTipoDespesa::TaxasAlugueis>;
using TTotalizadorMateriaisValidation = TTotalizadorDespesaRule<TTipoDespesa::Materiais>;
using TTotalizadorMedicamentosValidation = TTotalizadorDespesaRule<TTipoDespesa::Medicamentos>;
using TTotalizadorOPMEValidation = TTotalizadorDespesaRule<TTipoDespesa::OPME>;
using TTotalizadorGasesValidation = TTotalizadorDespesaRule<TTipoDespesa::GasesMedicinais>;

// The grand total equals the procedures plus every kind of other expense, from 3.00.00.
class TTotalizadorGeralValidation final : public TGuiaTissValidation {
 public:
  using TGuiaTissValidation::TGuiaTissValidation;
  using TGuiaTissValidation::Visit;
  void Visit(const binding::IGuiaSpSadtPtr& guia) override;
  void Visit(const binding::IGuiaResumoInternacaoPtr& guia) override;

 private:
  void Check(const binding::IProcedimentosExecutadosPtr& procedimentos,
             const binding::IOutrasDespesasPtr& despesas, const binding::IValorTotalPtr& valorTotal,
             const std::string& numeroGuia);
};

// No two items of a guide share a sequence number, procedures and other expenses together,
// from 3.04.00.
class TSequencialItemValidation final : public TGuiaTissValidation {
 public:
  using TGuiaTissValidation::TGuiaTissValidation;
  using TGuiaTissValidation::Visit;
  void Visit(const binding::IGuiaSpSadtPtr& guia) override;
  void Visit(const binding::IGuiaResumoInternacaoPtr& guia) override;
  void Visit(const binding::IGuiaHonorariosPtr& guia) override;

 private:
  // procedimentos and despesas: nothing for a list the guide lacks.
  void Check(const binding::IProcedimentosExecutadosPtr& procedimentos,
             const binding::IOutrasDespesasPtr& despesas, const std::string& numeroGuia);
};

// Writes the text of a value's element, creating the element at its schema place when the
// document lacks it: the fix of a total that a guide does not state.
class TNodeValueWriterSolver final : public xml::TAbstractSolver {
 public:
  TNodeValueWriterSolver(xml::Node<double> value, std::string text);

  std::string Description() const override;
  void Solve() override;

 private:
  xml::Node<double> FValue;
  std::string FText;
};

}  // namespace vexa::tiss::validation
