/*
 * Checks the sums and the item numbering of a single guide, and attaches corrections to the
 * amounts that do not match. A Visit takes the parts that its kind of guide offers and passes them
 * to a Check or compares them itself; BeginCheck runs first, then the version gate and the tests
 * for missing elements, so an early return adds no message. Expected amounts come from the sums of
 * the binding model, and a stated total that differs becomes an error with a solver. The grand
 * total may also be written where its element is absent, which the solver at the end does when
 * run. Repeated sequence numbers are reported without a solver.
 */
#include "tiss/validation/GuiaTotais.h"

#include <fmt/format.h>

#include <array>
#include <map>

#include "tiss/model/PtBrFormat.h"
#include "xml/XmlBinding.h"
#include "xml/XmlWriter.h"

namespace vexa::tiss::validation {
namespace {

// The version from which each check runs; the procedures total of SP/SADT and
// hospitalisation-summary guides runs in every version.
constexpr std::string_view kDesde3_00_00 = "3.00.00";
// Used by the item sequence check; the gated totals start at 3.00.00.
constexpr std::string_view kDesde3_04_00 = "3.04.00";

// Divergente takes its two {} by position, found first and expected second. A rewording that turns
// them round would show the amounts in each other's place.
constexpr TTotalTexts kProcedimentosTexts{
    "O valor total de procedimentos deve ser igual a soma do valor dos procedimentos da guia. O "
    "valor {} foi encontrado, porém o esperado é {}.",
    "O valor total de procedimentos informado na guia está correto.",
    "Não há valor total de procedimentos informado na guia."};

// Fees guides state their total in an element of the guide itself, not in a value block, but the
// expected amount is still the sum of the procedures.
constexpr TTotalTexts kHonorariosTexts{
    "O valor total de honorários deve ser igual a soma do valor dos procedimentos da guia. O "
    "valor {} foi encontrado, porém o esperado é {}.",
    "O valor total de honorários informado na guia está correto.",
    "Não há valor total de honorários informado na guia."};

// One expense-kind total: the stated value, the model's sum and the texts.
struct TTotalDespesa {
  // Pointers to member functions let one Check serve the six kinds: Informado is called on the
  // value block and gives the node of the stated total, Esperado is called on the expense list and
  // gives the sum to compare it with.
  xml::Node<double> (binding::IValorTotal::*Informado)();
  double (binding::IOutrasDespesas::*Esperado)();
  TTotalTexts Texts;
};

// Indexed by TTipoDespesa.
const std::array<TTotalDespesa, 6> kTotaisDespesa{{
    {&binding::IValorTotal::ValorDiarias,
     &binding::IOutrasDespesas::TotalDiarias,
     {"O valor total de diárias deve ser igual a soma do valor das despesas com diárias. O valor "
      "{} foi encontrado, porém o esperado é {}.",
      "O valor total de diárias informado na guia está correto.",
      "Não há valor total de diárias informado na guia."}},
    {&binding::IValorTotal::ValorTaxasAlugueis,
     &binding::IOutrasDespesas::TotalTaxasAlugueis,
     {"O valor total de taxas/aluguéis deve ser igual a soma do valor das despesas com "
      "taxas/aluguéis. O valor {} foi encontrado, porém o esperado é {}.",
      "O valor total de taxas/aluguéis informado na guia está correto.",
      "Não há valor total de taxas/aluguéis informado na guia."}},
    {&binding::IValorTotal::ValorMateriais,
     &binding::IOutrasDespesas::TotalMateriais,
     {"O valor total de materiais deve ser igual a soma do valor das despesas com materiais. O "
      "valor {} foi encontrado, porém o esperado é {}.",
      "O valor total de materiais informado na guia está correto.",
      "Não há valor total de materiais informado na guia."}},
    {&binding::IValorTotal::ValorMedicamentos,
     &binding::IOutrasDespesas::TotalMedicamentos,
     {"O valor total de medicamentos deve ser igual a soma do valor das despesas com "
      "medicamentos. O valor {} foi encontrado, porém o esperado é {}.",
      "O valor total de medicamentos informado na guia está correto.",
      "Não há valor total de medicamentos informado na guia."}},
    {&binding::IValorTotal::ValorOPME,
     &binding::IOutrasDespesas::TotalOPME,
     {"O valor total de OPME deve ser igual a soma do valor das despesas com OPME. O valor {} foi "
      "encontrado, porém o esperado é {}.",
      "O valor total de OPME informado na guia está correto.",
      "Não há valor total de OPME informado na guia."}},
    {&binding::IValorTotal::ValorGasesMedicinais,
     &binding::IOutrasDespesas::TotalGasesMedicinais,
     {"O valor total de gases medicinais deve ser igual a soma do valor das despesas com gases "
      "medicinais. O valor {} foi encontrado, porém o esperado é {}.",
      "O valor total de gases medicinais informado na guia está correto.",
      "Não há valor total de gases medicinais informado na guia."}},
}};

// No text exists for an absent grand total, because Check compares an absent one as 0 instead of
// reporting its absence.
constexpr std::string_view kGeralCorreto = "O valor total geral informado na guia está correto.";
constexpr std::string_view kGeralDivergente =
    "O valor total geral deve ser igual a soma do valor dos procedimentos/despesas. O valor {} foi "
    "encontrado, porém o esperado é {}.";

constexpr std::string_view kSequencialCorreto =
    "O sequencial de referência dos procedimentos ou itens assistenciais estão de acordo com o "
    "componente organizacional.";
// {} the repeated number, then the line of the item that holds it.
constexpr std::string_view kSequencialRepetidoProcedimento =
    "O sequencial de número {} está repetido. O procedimento localizado na linha {} já o está "
    "utilizando.\r\n"
    "Em uma mesma guia, o sequencial de referência do procedimento ou item assistencial não pode "
    "se repetir, inclusive considerando os itens assistenciais do Anexo de Outras Despesas.";
// Used when an expense was the first to take the number. If a procedure holds it, the text above
// applies even though the repeat is an expense.
constexpr std::string_view kSequencialRepetidoDespesa =
    "O sequencial de número {} está repetido. A despesa localizada na linha {} já o está "
    "utilizando.\r\n"
    "Em uma mesma guia, o sequencial de referência do procedimento ou item assistencial não pode "
    "se repetir, inclusive considerando os itens assistenciais do Anexo de Outras Despesas.";

// The text is picked at run time, so fmt::runtime is needed and the compiler cannot check it. A
// text that asks for more than these two amounts throws when it is formatted.
std::string FormatAmounts(std::string_view text, double found, double expected) {
  return fmt::format(fmt::runtime(text), TPtBrFormat::Amount(found), TPtBrFormat::Amount(expected));
}

// The list when the guide has its element, else nothing.
template <class TList>
std::shared_ptr<TList> Present(std::shared_ptr<TList> list) {
  // Turns a list without its element into a null pointer, which is what the sequence Check tests.
  // The list object itself is dereferenced, so it must not be null.
  return list->HasNode() ? list : nullptr;
}

}  // namespace

// ---- stated totals ----

void TTotalizadorValidation::CheckTotal(const xml::Node<double>& stated, double expected,
                                        const TTotalTexts& texts, const std::string& numeroGuia) {
  // A total left out is not an error here, whatever the sum is: it gives a success message that
  // points at no element. The grand total is treated differently.
  if (!stated.HasNode()) {
    AddMessage(xml::mtSuccess, numeroGuia, std::string(texts.Ausente), nullptr);
    return;
  }
  const double found = stated.ValueOrDefault();
  const xml::IXmlNodePtr element = stated.XmlNode();
  // Sums of doubles are seldom exact, as 0.1 + 0.2 is not exactly 0.3, so the amounts are compared
  // through SameAmount and not with ==.
  if (SameAmount(found, expected)) {
    AddMessage(xml::mtSuccess, numeroGuia, std::string(texts.Correto), element);
    return;
  }
  const auto message = AddMessage(xml::mtError, numeroGuia,
                                  FormatAmounts(texts.Divergente, found, expected), element);
  // The HasNode test above means that there is an element to update, so this path never needs the
  // solver that creates one.
  message->Solvers().push_back(
      std::make_shared<xml::TUpdateNodeValueSolver>(element, TPtBrFormat::Amount(expected)));
}

// SP/SADT and hospitalisation-summary guides offer the same three parts under the same names, so
// both go through Check. The fees guide has no such value block and does its own comparison.
void TTotalizadorProcedimentosValidation::Visit(const binding::IGuiaSpSadtPtr& guia) {
  Check(guia->ProcedimentosExecutados(), guia->ValorTotal(), guia->NumeroGuia());
}

void TTotalizadorProcedimentosValidation::Visit(const binding::IGuiaResumoInternacaoPtr& guia) {
  Check(guia->ProcedimentosExecutados(), guia->ValorTotal(), guia->NumeroGuia());
}

void TTotalizadorProcedimentosValidation::Check(
    const binding::IProcedimentosExecutadosPtr& procedimentos,
    const binding::IValorTotalPtr& valorTotal, const std::string& numeroGuia) {
  BeginCheck();
  // Without a value block nothing is stated, and without the procedures element there is nothing
  // to sum, so the rule stays silent. The absent text is thus for a value block that exists but
  // lacks its procedures total.
  if (!valorTotal->HasNode() || !procedimentos->HasNode()) return;
  CheckTotal(valorTotal->ValorProcedimentos(), procedimentos->TotalProcedimentos(),
             kProcedimentosTexts, numeroGuia);
}

void TTotalizadorProcedimentosValidation::Visit(const binding::IGuiaHonorariosPtr& guia) {
  BeginCheck();
  if (!FromVersion(kDesde3_00_00)) return;
  const xml::Node<double> stated = guia->ValorTotalHonorarios();
  const binding::IProcedimentosExecutadosPtr procedimentos = guia->ProcedimentosRealizados();
  // An absent fees total ends the check without a message, unlike a procedures total missing from
  // an existing value block.
  if (!stated.HasNode() || !procedimentos->HasNode()) return;
  CheckTotal(stated, procedimentos->TotalProcedimentos(), kHonorariosTexts, guia->NumeroGuia());
}

TTotalizadorDespesaValidation::TTotalizadorDespesaValidation(std::string_view key,
                                                             std::string versaoTiss,
                                                             TTussRepository* tussManager,
                                                             TTipoDespesa tipo)
    : TTotalizadorValidation(key, std::move(versaoTiss), tussManager), FTipo(tipo) {}

void TTotalizadorDespesaValidation::Visit(const binding::IGuiaSpSadtPtr& guia) {
  Check(guia->OutrasDespesas(), guia->ValorTotal(), guia->NumeroGuia());
}

void TTotalizadorDespesaValidation::Visit(const binding::IGuiaResumoInternacaoPtr& guia) {
  Check(guia->OutrasDespesas(), guia->ValorTotal(), guia->NumeroGuia());
}

void TTotalizadorDespesaValidation::Check(const binding::IOutrasDespesasPtr& despesas,
                                          const binding::IValorTotalPtr& valorTotal,
                                          const std::string& numeroGuia) {
  BeginCheck();
  if (!FromVersion(kDesde3_00_00)) return;
  // A guide without an expense list gets no message for this kind, even if its value block states
  // an amount for it.
  if (!valorTotal->HasNode() || !despesas->HasNode()) return;
  // The index is not checked, so the entries must keep the order and number of the enumerators.
  // OPME is the fifth, with value 4, and picks the entry that pairs ValorOPME with TotalOPME.
  const TTotalDespesa& total = kTotaisDespesa[static_cast<std::size_t>(FTipo)];
  // The outer parentheses are required: a call binds tighter than .*, so without them the member
  // pointer itself would be called before it is joined to its object.
  CheckTotal(((*valorTotal).*total.Informado)(), ((*despesas).*total.Esperado)(), total.Texts,
             numeroGuia);
}

// ---- grand total ----

void TTotalizadorGeralValidation::Visit(const binding::IGuiaSpSadtPtr& guia) {
  Check(guia->ProcedimentosExecutados(), guia->OutrasDespesas(), guia->ValorTotal(),
        guia->NumeroGuia());
}

void TTotalizadorGeralValidation::Visit(const binding::IGuiaResumoInternacaoPtr& guia) {
  Check(guia->ProcedimentosExecutados(), guia->OutrasDespesas(), guia->ValorTotal(),
        guia->NumeroGuia());
}

void TTotalizadorGeralValidation::Check(const binding::IProcedimentosExecutadosPtr& procedimentos,
                                        const binding::IOutrasDespesasPtr& despesas,
                                        const binding::IValorTotalPtr& valorTotal,
                                        const std::string& numeroGuia) {
  BeginCheck();
  if (!FromVersion(kDesde3_00_00)) return;
  // A missing value block ends the check, but a missing grand total inside an existing block does
  // not: it is compared below.
  if (!valorTotal->HasNode()) return;
  // Added in this order in extended precision, stored as a double.
  long double sum = 0;
  // A missing list adds nothing instead of ending the check. Procedures of 100.00 with no expense
  // list give 100.00; with daily rates of 50.00 and materials of 25.50 the sum is 175.50.
  if (procedimentos->HasNode()) sum = procedimentos->TotalProcedimentos();
  if (despesas->HasNode()) {
    // A new kind of expense must be added here as well as to the table of expense totals, since
    // this sum names each kind by hand. Floating-point addition depends on order, so moving these
    // lines can change the last digits.
    sum += despesas->TotalDiarias();
    sum += despesas->TotalTaxasAlugueis();
    sum += despesas->TotalMateriais();
    sum += despesas->TotalMedicamentos();
    sum += despesas->TotalOPME();
    sum += despesas->TotalGasesMedicinais();
  }
  const double expected = static_cast<double>(sum);

  // Read without creating the element: an absent grand total reads as 0, and only its fix
  // writes the element.
  const xml::Node<double> stated = valorTotal->ValorTotalGeral();
  const double found = stated.ValueOrDefault();
  const xml::IXmlNodePtr element = stated.XmlNode();
  // With no element and a sum of 0 the amounts agree, and the success message carries a null
  // element. With no element and a sum of 175.50 the result is an error that shows 0 as the amount
  // found.
  if (SameAmount(found, expected)) {
    AddMessage(xml::mtSuccess, numeroGuia, std::string(kGeralCorreto), element);
    return;
  }
  const auto message = AddMessage(xml::mtError, numeroGuia,
                                  FormatAmounts(kGeralDivergente, found, expected), element);
  const std::string text = TPtBrFormat::Amount(expected);
  // An existing element is updated in place. An absent one gets the solver that creates it, unless
  // the node is inexistent; then the error stands without a correction.
  if (element) {
    message->Solvers().push_back(std::make_shared<xml::TUpdateNodeValueSolver>(element, text));
  } else if (!stated.IsInexistent()) {
    message->Solvers().push_back(std::make_shared<TNodeValueWriterSolver>(stated, text));
  }
}

// ---- item sequence ----

void TSequencialItemValidation::Visit(const binding::IGuiaSpSadtPtr& guia) {
  BeginCheck();
  // A guide without its own element gets no verdict on its numbering, not even a success. This is
  // tested before the lists and the guide number are asked for.
  if (!guia->HasNode()) return;
  Check(Present(guia->ProcedimentosExecutados()), Present(guia->OutrasDespesas()),
        guia->NumeroGuia());
}

void TSequencialItemValidation::Visit(const binding::IGuiaResumoInternacaoPtr& guia) {
  BeginCheck();
  if (!guia->HasNode()) return;
  Check(Present(guia->ProcedimentosExecutados()), Present(guia->OutrasDespesas()),
        guia->NumeroGuia());
}

void TSequencialItemValidation::Visit(const binding::IGuiaHonorariosPtr& guia) {
  BeginCheck();
  if (!guia->HasNode()) return;
  // Null stands for the expenses, so the procedures of a fees guide are compared just with one
  // another.
  Check(Present(guia->ProcedimentosRealizados()), nullptr, guia->NumeroGuia());
}

void TSequencialItemValidation::Check(const binding::IProcedimentosExecutadosPtr& procedimentos,
                                      const binding::IOutrasDespesasPtr& despesas,
                                      const std::string& numeroGuia) {
  if (!FromVersion(kDesde3_04_00)) return;
  // With neither list there are no items to compare, and returning here keeps the success message
  // below from being added.
  if (!procedimentos && !despesas) return;
  // Each number with the sequence element of the first item that used it.
  std::map<int, xml::IXmlNodePtr> numerosProcedimentos;
  // Kept apart from the procedures so that a repeat can say which kind of item holds the number
  // and choose the matching text.
  std::map<int, xml::IXmlNodePtr> numerosDespesas;
  const auto lineOf = [](const xml::IXmlNodePtr& element) {
    return element->NodePosition().StartLine;
  };
  // holder is the item that took the number first and supplies the line in the text; element is
  // the repeat, to which the message is attached.
  const auto repeated = [&](std::string_view text, int numero, const xml::IXmlNodePtr& holder,
                            const xml::IXmlNodePtr& element) {
    AddMessage(xml::mtError, numeroGuia, fmt::format(fmt::runtime(text), numero, lineOf(holder)),
               element);
  };

  if (procedimentos) {
    for (int i = 0; i < procedimentos->Count(); ++i) {
      const xml::Node<int> sequencial = procedimentos->GetProcedimento(i)->SequencialItem();
      // Items without a sequence element are left out. Read through ValueOrDefault, two of them
      // would share the default and be reported as a repeat.
      if (!sequencial.HasNode()) continue;
      const int numero = sequencial.ValueOrDefault();
      const xml::IXmlNodePtr element = sequencial.XmlNode();
      if (const auto found = numerosProcedimentos.find(numero);
          found != numerosProcedimentos.end()) {
        repeated(kSequencialRepetidoProcedimento, numero, found->second, element);
      } else {
        // Just the first use is stored, so later repeats name that same item. Procedures numbered
        // 1, 2, 2, 2 give two errors, both with the line of the second procedure.
        numerosProcedimentos.emplace(numero, element);
      }
    }
  }
  // Must follow the loop over the procedures, because each expense is looked up in their finished
  // map.
  if (despesas) {
    for (int i = 0; i < despesas->Count(); ++i) {
      const xml::Node<int> sequencial = despesas->GetDespesa(i)->SequencialItem();
      if (!sequencial.HasNode()) continue;
      const int numero = sequencial.ValueOrDefault();
      const xml::IXmlNodePtr element = sequencial.XmlNode();
      // Procedures are searched before expenses. With procedures 1, 2 and expenses 2, 3, 3, the
      // first expense is reported against procedure 2 and the third against the expense that took
      // 3.
      if (const auto found = numerosProcedimentos.find(numero);
          found != numerosProcedimentos.end()) {
        repeated(kSequencialRepetidoProcedimento, numero, found->second, element);
      } else if (const auto despesa = numerosDespesas.find(numero);
                 despesa != numerosDespesas.end()) {
        repeated(kSequencialRepetidoDespesa, numero, despesa->second, element);
      } else {
        // Reached when neither map has the number, so no number is ever in both maps.
        numerosDespesas.emplace(numero, element);
      }
    }
  }
  // One success message covers the whole guide and is added when no repeat was reported, even if
  // no item had a number.
  if (!HasValidationError()) {
    AddMessage(xml::mtSuccess, numeroGuia, std::string(kSequencialCorreto), nullptr);
  }
}

// ---- fix of an absent value ----

namespace {

// The document of a value whose element may be absent: that of the nearest binding on the way up
// that has its element.
xml::IXmlDocumentNodePtr DocumentOf(const xml::IXmlBindingPtr& binding) {
  // The walk starts at the value's own binding. A null binding, or one that is not a TXmlBinding,
  // makes the cast give null, and the result is then null too.
  for (auto current = std::dynamic_pointer_cast<xml::TXmlBinding>(binding); current;
       current = current->ParentBinding()) {
    // For a grand total missing from an existing value block, its own binding has no node, so the
    // document is found one or more steps up.
    if (const xml::IXmlNodePtr node = current->Node()) return node->OwnerDocument();
  }
  return nullptr;
}

}  // namespace

// The base class is initialised before the members, so DocumentOf reads the binding while value is
// still intact; FValue takes it over afterwards.
TNodeValueWriterSolver::TNodeValueWriterSolver(xml::Node<double> value, std::string text)
    : TAbstractSolver("TNodeValueWriterSolver", DocumentOf(value.Binding())),
      FValue(std::move(value)),
      FText(std::move(text)) {}

std::string TNodeValueWriterSolver::Description() const {
  return "Alterar o valor para " + FText;
}

void TNodeValueWriterSolver::Solve() {
  // The element is created here and not in the constructor, so offering the correction leaves the
  // document as it was. If no element can be had, nothing is written.
  if (const xml::IXmlNodePtr element = FValue.Binding()->EnsureNode()) {
    element->SetNodeValue(FText);
  }
}

}  // namespace vexa::tiss::validation
