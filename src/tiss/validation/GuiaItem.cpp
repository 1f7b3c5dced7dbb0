/*
 * Checks the code, quantity, factor, unit value and total of each procedure or expense in a guide
 * and reports the results as messages. A visit flattens the guide's list into TGuiaItem records;
 * CheckList then clears the earlier guide's messages and passes the records one by one to the
 * rule's CheckItem. The rule's kind picks both the list to read and the table of texts. A
 * consultation holds one procedure instead of a list, so the code and total rules visit it
 * directly. An element that a check needs but does not find ends that check without a message,
 * neither success nor error.
 */
#include "tiss/validation/GuiaItem.h"

#include <fmt/format.h>

#include <array>

#include "tiss/model/PtBrFormat.h"
#include "tiss/validation/TussValidation.h"
#include "xml/MathUtils.h"
#include "xml/Solver.h"

namespace vexa::tiss::validation {
namespace {

// The texts of one list of items. {} takes the element's text; in the decimals and mismatch
// texts the second {} takes the expected value.
struct TItemTexts {
  // Sent as a success when the list element is there but holds no item.
  std::string_view SemItens;
  std::string_view CodigoValido;
  // Ends in a space in both tables because the look-up's own message is appended to it directly.
  std::string_view CodigoInvalido;
  std::string_view QuantidadeInvalida;
  std::string_view QuantidadeValida;
  std::string_view FatorInvalido;
  std::string_view FatorValido;
  std::string_view UnitarioNegativo;
  std::string_view UnitarioDecimais;
  std::string_view UnitarioValido;
  // For an item without a factor element. As soon as the element exists, whatever its value, the
  // ComFator text is used.
  std::string_view TotalDivergenteSemFator;
  std::string_view TotalDivergenteComFator;
  std::string_view TotalNegativo;
  std::string_view TotalValido;
};

// The texts are matched to the fields by position and all have the same type, so two swapped texts
// would still compile and only show up as wrong messages. A new field needs its text at the same
// place in both tables.
constexpr TItemTexts kProcedimentoTexts{
    "Não há procedimentos na guia.",
    "O código do procedimento está válido. ",
    "O código do procedimento está inválido. ",
    "A quantidade informada de procedimentos deve ser maior que zero. Valor encontrado: {}.",
    "A quantidade informada de procedimentos está válida.",
    "O valor do fator de redução ou acréscimo sobre o procedimento deve ser maior que zero. Caso "
    "não haja redução ou acréscimo o fator deverá ser igual a 1,00. Valor encontrado: {}.",
    "O valor do fator de redução ou acréscimo do procedimento está válido.",
    "O valor unitário do procedimento deve ser maior ou igual a zero. Valor encontrado: {}.",
    "O valor unitário do procedimento deve ter apenas duas casas decimais. O valor encontrado foi "
    "{}, porém o esperado é {}.",
    "O valor unitário do procedimento está válido.",
    "O valor total do procedimento deve considerar a quantidade de procedimentos realizados, o "
    "valor unitário e o fator de redução ou acréscimo. O valor encontrado foi {}, porém o "
    "esperado é {}.",
    "O valor total do procedimento deve considerar a quantidade de procedimentos realizados, o "
    "valor unitário e o fator de redução ou acréscimo. Caso não haja redução ou acréscimo sobre o "
    "valor do procedimento, o fator deverá ser igual a 1.00. O valor encontrado foi {}, porém o "
    "esperado é {}.",
    "O valor total do procedimento deve ser maior ou igual a zero. Valor informado: {}.",
    "O valor total do procedimento está válido.",
};

// Must keep the same number of placeholders per field as the procedure table, since both go
// through the same Format calls.
constexpr TItemTexts kDespesaTexts{
    "Não há despesas na guia.",
    "O código da despesa está válido.",
    "O código da despesa está inválido. ",
    "A quantidade informada de itens de despesa deve ser maior que zero. Valor encontrado: {}.",
    "A quantidade informada de itens de despesa está válida.",
    "O valor do fator de redução ou acréscimo sobre a despesa deve ser maior que zero. Caso não "
    "haja redução ou acréscimo o fator deverá ser igual a 1,00. Valor encontrado: {}.",
    "O valor do fator de redução ou acréscimo da despesa está válido.",
    "O valor unitário da despesa deve ser maior ou igual a zero. Valor encontrado: {}.",
    "O valor unitário da despesa deve ter apenas duas casas decimais. O valor encontrado foi {}, "
    "porém o esperado é {}.",
    "O valor unitário da despesa está válido.",
    "O valor total do item da despesa deve considerar a quantidade de itens, o valor unitário e o "
    "fator de redução ou acréscimo. O valor encontrado foi {}, porém o esperado é {}.",
    "O valor total do item da despesa deve considerar a quantidade de itens, o valor unitário e o "
    "fator de redução ou acréscimo. Caso não haja redução ou acréscimo sobre o valor do item de "
    "despesa, o fator deverá ser igual a 1.00. O valor encontrado foi {}, porém o esperado é {}.",
    "O valor total da despesa deve ser maior ou igual a zero. Valor informado: {}.",
    "O valor total do item da despesa está válido.",
};

// The consultation's procedure value, checked as a unit value is.
constexpr std::string_view kConsultaValorNegativo =
    "O valor do procedimento deve ser maior ou igual a zero. Valor informado: {}.";
constexpr std::string_view kConsultaValorDecimais =
    "O valor do procedimento deve ter apenas duas casas decimais. O valor encontrado foi {}, "
    "porém o esperado é {}.";
constexpr std::string_view kConsultaValorValido = "O valor do procedimento está válido.";

// The TUSS tables whose codes are looked up; other tables are not checked.
constexpr std::array<std::string_view, 4> kTabelasTuss{"18", "19", "20", "22"};

// Anything other than Procedimento gets the expense texts, so a third kind would need its own
// branch here. The tables are static, which lets callers keep the reference.
const TItemTexts& TextsOf(TItemKind kind) {
  return kind == TItemKind::Procedimento ? kProcedimentoTexts : kDespesaTexts;
}

// The text of a found value as the file writes it.
std::string Written(const xml::Node<double>& value) {
  // The element's own text is used rather than the parsed number, so the message shows the digits
  // that stand in the file. Without an element the result is an empty string.
  const xml::IXmlNodePtr element = value.XmlNode();
  return element ? element->NodeValue() : std::string();
}

// The text is chosen at run time, so fmt cannot check it while compiling: a text with more
// placeholders than arguments, or with a stray brace, throws fmt::format_error when the message is
// built.
std::string Format(std::string_view text, std::string_view first) {
  return fmt::format(fmt::runtime(text), first);
}

// The first argument is the value found and the second the value expected; the texts name them in
// that order.
std::string Format(std::string_view text, std::string_view first, std::string_view second) {
  return fmt::format(fmt::runtime(text), first, second);
}

// Tells a missing list from an empty one: nothing when the guide lacks the element, an empty
// vector when it is there without items. CheckList stays silent on the first and sends a success
// on the second.
std::optional<std::vector<TGuiaItem>> Procedimentos(
    const binding::IProcedimentosExecutadosPtr& lista) {
  if (!lista->HasNode()) return std::nullopt;
  std::vector<TGuiaItem> items;
  for (int i = 0; i < lista->Count(); ++i) {
    const binding::IProcedimentoPtr procedimento = lista->GetProcedimento(i);
    const binding::IProcedimentoIdentificacaoPtr codigo = procedimento->Procedimento();
    // Filled by position: the last four fields are all nodes of double, so their order must follow
    // TGuiaItem exactly or a quantity could pass for a price unnoticed.
    items.push_back({procedimento->DataExecucao(), codigo->CodigoTabela(),
                     codigo->CodigoProcedimento(), procedimento->QuantidadeExecutada(),
                     procedimento->ReducaoAcrescimo(), procedimento->ValorUnitario(),
                     procedimento->ValorTotal()});
  }
  return items;
}

// Same contract as Procedimentos, but table and code sit on the executed expense itself rather
// than on a separate identification element.
std::optional<std::vector<TGuiaItem>> Despesas(const binding::IOutrasDespesasPtr& lista) {
  if (!lista->HasNode()) return std::nullopt;
  std::vector<TGuiaItem> items;
  for (int i = 0; i < lista->Count(); ++i) {
    const binding::IDespesaExecutadaPtr despesa = lista->GetDespesa(i)->DespesaExecutada();
    items.push_back({despesa->DataExecucao(), despesa->CodigoTabela(),
                     despesa->CodigoProcedimento(), despesa->QuantidadeExecutada(),
                     despesa->ReducaoAcrescimo(), despesa->ValorUnitario(), despesa->ValorTotal()});
  }
  return items;
}

// Attaches a correction to a message that is already in the rule's list; it only creates the
// solver and leaves the element unchanged.
void AddFix(TLoteGuiasValidationMessage& message, const xml::IXmlNodePtr& element,
            const std::string& value) {
  message.Solvers().push_back(std::make_shared<xml::TUpdateNodeValueSolver>(element, value));
}

}  // namespace

// ---- the frame of a list ----

TGuiaItemValidation::TGuiaItemValidation(std::string_view key, std::string versaoTiss,
                                         TTussRepository* tussManager, TItemKind kind)
    : TGuiaTissValidation(key, std::move(versaoTiss), tussManager), FKind(kind) {}

// Replaces the composite visit of the base: the guide is checked here and is not handed on to
// children.
void TGuiaItemValidation::Visit(const binding::IGuiaSpSadtPtr& guia) {
  CheckList(FKind == TItemKind::Procedimento ? Procedimentos(guia->ProcedimentosExecutados())
                                             : Despesas(guia->OutrasDespesas()),
            guia->NumeroGuia());
}

// Reads the same two lists as the SP/SADT visit, through the summary's own binding type.
void TGuiaItemValidation::Visit(const binding::IGuiaResumoInternacaoPtr& guia) {
  CheckList(FKind == TItemKind::Procedimento ? Procedimentos(guia->ProcedimentosExecutados())
                                             : Despesas(guia->OutrasDespesas()),
            guia->NumeroGuia());
}

// With an expense rule the list is nothing, so the visit still clears the old messages but adds
// none.
void TGuiaItemValidation::Visit(const binding::IGuiaHonorariosPtr& guia) {
  // A fees guide has no other expenses.
  CheckList(FKind == TItemKind::Procedimento ? Procedimentos(guia->ProcedimentosRealizados())
                                             : std::nullopt,
            guia->NumeroGuia());
}

void TGuiaItemValidation::CheckList(const std::optional<std::vector<TGuiaItem>>& items,
                                    const std::string& numeroGuia) {
  // Comes before the early returns, so that a guide without the list does not keep the messages of
  // the guide checked before it.
  BeginCheck();
  if (!items) return;
  if (items->empty()) {
    AddMessage(xml::mtSuccess, numeroGuia, std::string(TextsOf(FKind).SemItens), nullptr);
    return;
  }
  // Messages of all items pile up in one list. BeginCheck must stay outside this loop, or each
  // item would erase the results of those before it.
  for (const TGuiaItem& item : *items) CheckItem(item, numeroGuia);
}

// Expects a value whose element exists; both callers test HasNode first. The two tests are
// independent: 10.25 gets the success, 10.256 the decimals error with 10.26 as expected value, and
// -3.456 both errors.
void TGuiaItemValidation::CheckTwoDecimals(const xml::Node<double>& value,
                                           const TTwoDecimalsTexts& texts,
                                           const std::string& numeroGuia) {
  const xml::IXmlNodePtr element = value.XmlNode();
  const double v = value.ValueOrDefault();
  const double rounded = utils::TMathUtils::RoundTo(v, -2);
  bool valid = true;
  if (v < 0) {
    AddMessage(xml::mtError, numeroGuia, Format(texts.Negative, Written(value)), element);
    valid = false;
  }
  // A tolerant comparison, because most two-decimal amounts have no exact double and a plain
  // inequality could reject a correct value for its last bits.
  if (!SameAmount(v, rounded)) {
    const std::string expected = TPtBrFormat::Amount(rounded);
    const auto message = AddMessage(xml::mtError, numeroGuia,
                                    Format(texts.Decimals, Written(value), expected), element);
    // Only this error carries a fix; the negative one has no computable right value.
    AddFix(*message, element, expected);
    valid = false;
  }
  if (valid) AddMessage(xml::mtSuccess, numeroGuia, std::string(texts.Valid), element);
}

// ---- code ----

void TCodigoValidation::Visit(const binding::IGuiaConsultaPtr& guia) {
  BeginCheck();
  // The only item read from a consultation is its procedure, so a rule for expenses ends here with
  // no message.
  if (Kind() != TItemKind::Procedimento) return;
  const binding::IDadosAtendimentoConsultaPtr atendimento = guia->DadosAtendimento();
  if (!atendimento->HasNode()) return;
  const binding::IProcedimentoConsultaPtr procedimento = atendimento->Procedimento();
  if (!procedimento->HasNode()) return;
  CheckCode(atendimento->DataAtendimento(), procedimento->CodigoTabela(),
            procedimento->CodigoProcedimento(), guia->NumeroGuia());
}

void TCodigoValidation::CheckItem(const TGuiaItem& item, const std::string& numeroGuia) {
  CheckCode(item.DataExecucao, item.CodigoTabela, item.CodigoProcedimento, numeroGuia);
}

// Shared by the list items and the consultation, which differ only in where the date comes from.
void TCodigoValidation::CheckCode(const xml::Node<xml::TDate>& dataReferencia,
                                  const xml::Node<std::string>& codigoTabela,
                                  const xml::Node<std::string>& codigoProcedimento,
                                  const std::string& numeroGuia) {
  // The look-up needs all three values; with one absent there is nothing to judge and no message
  // is sent.
  if (!dataReferencia.HasNode() || !codigoTabela.HasNode() || !codigoProcedimento.HasNode()) {
    return;
  }
  const std::string tabela = codigoTabela.ValueOrDefault();
  // A code from another table gets no message at all, not even a success.
  if (std::find(kTabelasTuss.begin(), kTabelasTuss.end(), tabela) == kTabelasTuss.end()) return;

  // TussManager() throws when the rule has no manager. As it is called only here, a tree without a
  // database fails only on a guide that really has a code to look up.
  TTussValidation tuss(TussManager(), dataReferencia.ValueOrDefault(), tabela,
                       codigoProcedimento.ValueOrDefault());
  const TItemTexts& texts = TextsOf(Kind());
  const xml::IXmlNodePtr element = codigoProcedimento.XmlNode();
  if (tuss.IsValid()) {
    AddMessage(xml::mtSuccess, numeroGuia, std::string(texts.CodigoValido), element);
  } else {
    AddMessage(xml::mtError, numeroGuia,
               std::string(texts.CodigoInvalido) + tuss.ValidationMessage(), element);
  }
}

// ---- quantity and factor ----

void TQuantidadeValidation::CheckItem(const TGuiaItem& item, const std::string& numeroGuia) {
  if (!item.Quantidade.HasNode()) return;
  const TItemTexts& texts = TextsOf(Kind());
  const xml::IXmlNodePtr element = item.Quantidade.XmlNode();
  // Zero is an error as well as a negative quantity.
  if (item.Quantidade.ValueOrDefault() <= 0) {
    AddMessage(xml::mtError, numeroGuia, Format(texts.QuantidadeInvalida, Written(item.Quantidade)),
               element);
  } else {
    AddMessage(xml::mtSuccess, numeroGuia, std::string(texts.QuantidadeValida), element);
  }
}

void TFatorReducaoAcrescimoValidation::CheckItem(const TGuiaItem& item,
                                                 const std::string& numeroGuia) {
  if (!item.ReducaoAcrescimo.HasNode()) return;
  const TItemTexts& texts = TextsOf(Kind());
  const xml::IXmlNodePtr element = item.ReducaoAcrescimo.XmlNode();
  // Zero is refused too: a neutral factor is written as 1, or the element is left out.
  if (item.ReducaoAcrescimo.ValueOrDefault() <= 0) {
    AddMessage(xml::mtError, numeroGuia,
               Format(texts.FatorInvalido, Written(item.ReducaoAcrescimo)), element);
  } else {
    AddMessage(xml::mtSuccess, numeroGuia, std::string(texts.FatorValido), element);
  }
}

// ---- values ----

void TValorUnitarioValidation::CheckItem(const TGuiaItem& item, const std::string& numeroGuia) {
  if (!item.ValorUnitario.HasNode()) return;
  const TItemTexts& texts = TextsOf(Kind());
  CheckTwoDecimals(item.ValorUnitario,
                   {texts.UnitarioNegativo, texts.UnitarioDecimais, texts.UnitarioValido},
                   numeroGuia);
}

// A consultation offers no quantity or factor to multiply, so only the sign and decimals of the
// value are checked.
void TValorTotalValidation::Visit(const binding::IGuiaConsultaPtr& guia) {
  BeginCheck();
  if (Kind() != TItemKind::Procedimento) return;
  const binding::IDadosAtendimentoConsultaPtr atendimento = guia->DadosAtendimento();
  if (!atendimento->HasNode()) return;
  const binding::IProcedimentoConsultaPtr procedimento = atendimento->Procedimento();
  if (!procedimento->HasNode() || !procedimento->ValorProcedimento().HasNode()) return;
  CheckTwoDecimals(procedimento->ValorProcedimento(),
                   {kConsultaValorNegativo, kConsultaValorDecimais, kConsultaValorValido},
                   guia->NumeroGuia());
}

// Recomputes the total and compares it with the one in the file. Quantity 2, unit value 10.33 and
// factor 0.7 give 14.462, rounded to 14.46; a total of 14.46 passes, while 14.462 is reported with
// 14.46 as the fix.
void TValorTotalValidation::CheckItem(const TGuiaItem& item, const std::string& numeroGuia) {
  // The factor is not required here, since an item may leave it out; the other three are.
  if (!item.Quantidade.HasNode() || !item.ValorUnitario.HasNode() || !item.ValorTotal.HasNode()) {
    return;
  }
  const TItemTexts& texts = TextsOf(Kind());
  // The product in extended precision, stored as a double before the rounding.
  long double product = static_cast<long double>(item.Quantidade.ValueOrDefault()) *
                        item.ValorUnitario.ValueOrDefault();
  std::string_view divergente = texts.TotalDivergenteSemFator;
  // A factor element that exists is multiplied in as it stands, even at zero;
  // TFatorReducaoAcrescimoValidation reports such a factor.
  if (item.ReducaoAcrescimo.HasNode()) {
    // The cast on the first operand makes the whole chain long double, as it is evaluated from
    // left to right.
    product = static_cast<long double>(item.ReducaoAcrescimo.ValueOrDefault()) *
              item.Quantidade.ValueOrDefault() * item.ValorUnitario.ValueOrDefault();
    divergente = texts.TotalDivergenteComFator;
  }
  const double expected = utils::TMathUtils::RoundTo(static_cast<double>(product), -2);

  const xml::IXmlNodePtr element = item.ValorTotal.XmlNode();
  const double total = item.ValorTotal.ValueOrDefault();
  bool valid = true;
  if (total < 0) {
    AddMessage(xml::mtError, numeroGuia, Format(texts.TotalNegativo, Written(item.ValorTotal)),
               element);
    valid = false;
  }
  // Tested even after a negative total: -5 against an expected 14.46 gives two errors, with the
  // fix on this one.
  if (!SameAmount(total, expected)) {
    const std::string expectedText = TPtBrFormat::Amount(expected);
    const auto message =
        AddMessage(xml::mtError, numeroGuia,
                   Format(divergente, Written(item.ValorTotal), expectedText), element);
    AddFix(*message, element, expectedText);
    valid = false;
  }
  // One success for the item, sent only when neither test failed.
  if (valid) AddMessage(xml::mtSuccess, numeroGuia, std::string(texts.TotalValido), element);
}

}  // namespace vexa::tiss::validation
