/*
 * Builds the child rules of a guide rule by joining the catalogue, which says which keys exist
 * under a parent, with a fixed table from key to rule class. NewGuiaTissRules walks the
 * catalogue's children, FactoryOf finds the table row for each, and the factory there creates the
 * rule. Groups are plain TGuiaTissValidation objects whose RegisterValidations calls
 * NewGuiaTissRules again with their own name, so the tree grows level by level. A catalogue key
 * without a row stops the construction with an exception.
 */
#include <stdexcept>
#include <string>

#include "tiss/validation/GuiaItem.h"
#include "tiss/validation/GuiaTiss.h"
#include "tiss/validation/GuiaTotais.h"

// Which rule class checks under each key below the guide kinds. The catalogue holds the keys,
// labels and order; this table only says what each key does.
namespace vexa::tiss::validation {
namespace {

using TRuleFactory = TValidationPtr (*)(std::string_view key, const std::string& versaoTiss,
                                        TTussRepository* tussManager);

// Gives every rule class the same function signature, so that the table can hold plain function
// pointers. TRule must accept key, version and manager; the item checks, which also need a kind,
// therefore appear under their TGuiaItemRule aliases, which supply it.
template <class TRule>
TValidationPtr NewRule(std::string_view key, const std::string& versaoTiss,
                       TTussRepository* tussManager) {
  return TValidation::New<TRule>(key, versaoTiss, tussManager);
}

// A group that hands the guide to the rules that the catalogue places under it.
constexpr TRuleFactory kGroup = NewRule<TGuiaTissValidation>;

struct TRuleEntry {
  // After "tiss.mensagem.loteguias.".
  std::string_view Key;
  // Either kGroup or a NewRule instance; never null in this table, and FactoryOf's result is
  // called without a test.
  TRuleFactory Factory;
};

// The final point belongs to the prefix, so the keys in the table start directly with the guide
// kind.
constexpr std::string_view kPrefix = "tiss.mensagem.loteguias.";

// The order of the rows does not affect the order of the rules, which follows the catalogue. One
// class may stand under several guide kinds, because it picks its list by the type of guide it
// visits. The procedure's value on a consultation uses the total rule, whose consultation visit
// checks only sign and decimals. A new catalogue key below a guide kind needs a row here, and a
// group row needs rows for its children too.
const TRuleEntry kRules[] = {
    {"consulta.procedimento", kGroup},
    {"consulta.procedimento.codigo", NewRule<TProcedimentosCodigoValidation>},
    {"consulta.procedimento.valor", NewRule<TProcedimentosValorTotalValidation>},

    {"spsadt.procedimento", kGroup},
    {"spsadt.procedimento.codigo", NewRule<TProcedimentosCodigoValidation>},
    {"spsadt.procedimento.quantidade", NewRule<TProcedimentosQuantidadeValidation>},
    {"spsadt.procedimento.fator", NewRule<TProcedimentosFatorReducaoAcrescimoValidation>},
    {"spsadt.procedimento.valorunitario", NewRule<TProcedimentosValorUnitarioValidation>},
    {"spsadt.procedimento.valortotal", NewRule<TProcedimentosValorTotalValidation>},
    {"spsadt.despesa", kGroup},
    {"spsadt.despesa.codigo", NewRule<TDespesasCodigoValidation>},
    {"spsadt.despesa.quantidade", NewRule<TDespesasQuantidadeValidation>},
    {"spsadt.despesa.fator", NewRule<TDespesasFatorReducaoAcrescimoValidation>},
    {"spsadt.despesa.valorunitario", NewRule<TDespesasValorUnitarioValidation>},
    {"spsadt.despesa.valortotal", NewRule<TDespesasValorTotalValidation>},
    {"spsadt.sequencial", NewRule<TSequencialItemValidation>},
    {"spsadt.valortotal", kGroup},
    {"spsadt.valortotal.procedimentos", NewRule<TTotalizadorProcedimentosValidation>},
    {"spsadt.valortotal.diarias", NewRule<TTotalizadorDiariasValidation>},
    {"spsadt.valortotal.taxasalugueis", NewRule<TTotalizadorTaxasAlugueisValidation>},
    {"spsadt.valortotal.materiais", NewRule<TTotalizadorMateriaisValidation>},
    {"spsadt.valortotal.medicamentos", NewRule<TTotalizadorMedicamentosValidation>},
    {"spsadt.valortotal.opme", NewRule<TTotalizadorOPMEValidation>},
    {"spsadt.valortotal.gases", NewRule<TTotalizadorGasesValidation>},
    {"spsadt.valortotal.totalgeral", NewRule<TTotalizadorGeralValidation>},

    {"internacao.procedimento", kGroup},
    {"internacao.procedimento.codigo", NewRule<TProcedimentosCodigoValidation>},
    {"internacao.procedimento.quantidade", NewRule<TProcedimentosQuantidadeValidation>},
    {"internacao.procedimento.fator", NewRule<TProcedimentosFatorReducaoAcrescimoValidation>},
    {"internacao.procedimento.valorunitario", NewRule<TProcedimentosValorUnitarioValidation>},
    {"internacao.procedimento.valortotal", NewRule<TProcedimentosValorTotalValidation>},
    {"internacao.despesa", kGroup},
    {"internacao.despesa.codigo", NewRule<TDespesasCodigoValidation>},
    {"internacao.despesa.quantidade", NewRule<TDespesasQuantidadeValidation>},
    {"internacao.despesa.fator", NewRule<TDespesasFatorReducaoAcrescimoValidation>},
    {"internacao.despesa.valorunitario", NewRule<TDespesasValorUnitarioValidation>},
    {"internacao.despesa.valortotal", NewRule<TDespesasValorTotalValidation>},
    {"internacao.sequencial", NewRule<TSequencialItemValidation>},
    {"internacao.valortotal", kGroup},
    {"internacao.valortotal.procedimentos", NewRule<TTotalizadorProcedimentosValidation>},
    {"internacao.valortotal.diarias", NewRule<TTotalizadorDiariasValidation>},
    {"internacao.valortotal.taxasalugueis", NewRule<TTotalizadorTaxasAlugueisValidation>},
    {"internacao.valortotal.materiais", NewRule<TTotalizadorMateriaisValidation>},
    {"internacao.valortotal.medicamentos", NewRule<TTotalizadorMedicamentosValidation>},
    {"internacao.valortotal.opme", NewRule<TTotalizadorOPMEValidation>},
    {"internacao.valortotal.gases", NewRule<TTotalizadorGasesValidation>},
    {"internacao.valortotal.totalgeral", NewRule<TTotalizadorGeralValidation>},

    {"honorarios.procedimento", kGroup},
    {"honorarios.procedimento.codigo", NewRule<TProcedimentosCodigoValidation>},
    {"honorarios.procedimento.quantidade", NewRule<TProcedimentosQuantidadeValidation>},
    {"honorarios.procedimento.fator", NewRule<TProcedimentosFatorReducaoAcrescimoValidation>},
    {"honorarios.procedimento.valorunitario", NewRule<TProcedimentosValorUnitarioValidation>},
    {"honorarios.procedimento.valortotal", NewRule<TProcedimentosValorTotalValidation>},
    {"honorarios.sequencial", NewRule<TSequencialItemValidation>},
    {"honorarios.valortotal", NewRule<TTotalizadorProcedimentosValidation>},
};

// The view is a local copy, so cutting the prefix leaves the caller's key whole.
// "tiss.mensagem.loteguias.spsadt.despesa" becomes "spsadt.despesa", which must equal a row's key
// in full; a partial match does not count.
TRuleFactory FactoryOf(std::string_view key) {
  if (key.starts_with(kPrefix)) {
    key.remove_prefix(kPrefix.size());
    for (const TRuleEntry& entry : kRules) {
      if (entry.Key == key) return entry.Factory;
    }
  }
  // Reached by a key without the prefix or without a row. Throwing keeps a catalogue entry from
  // being dropped silently, which would leave its check out of the results. After the prefix is
  // cut, the text shows only the rest of the key.
  throw std::logic_error("No guide rule for " + std::string(key));
}

}  // namespace

// Returns direct children only; deeper levels come from the groups themselves. One unknown child
// throws and no partial list is returned.
TValidationList NewGuiaTissRules(std::string_view parentKey, const std::string& versaoTiss,
                                 TTussRepository* tussManager) {
  TValidationList rules;
  for (const TValidationEntry* child : TValidationCatalogue::Children(parentKey)) {
    // The rule receives the catalogue's full key, not the shortened one used for the search,
    // because its own children are looked up by that name.
    rules.push_back(FactoryOf(child->Key)(child->Key, versaoTiss, tussManager));
  }
  return rules;
}

}  // namespace vexa::tiss::validation
