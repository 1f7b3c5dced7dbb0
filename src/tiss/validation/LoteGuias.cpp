/*
 * Checks a batch of guides as a whole and then runs the guide rules on its contents. The group
 * registers three batch rules and one subgroup for each of the five guide kinds, and passes on
 * just messages that send a batch. The batch rules look at the number and mix of guides. A
 * subgroup takes the list of its own kind, lets each guide accept each rule and gathers the
 * messages as it goes.
 */
#include "tiss/validation/LoteGuias.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <vector>

#include "tiss/model/PtBrFormat.h"
#include "tiss/validation/GuiaTiss.h"

namespace vexa::tiss::validation {
namespace {

constexpr int kMaximoGuias = 100;

// The names of the guide kinds in the mixed-kinds message, indexed by TEnumTipoGuia.
constexpr std::array<std::string_view, 5> kNomesTipoGuia{
    "Consulta", "SP-SADT", "Resumo de Internação", "Honorários", "Odonto"};

// Each guide kind: its group's key and its list in the batch.
template <class TGuia>
struct TGuiaKind;

// The general template has no body, so a guide kind without a specialisation like this one fails
// to compile.
template <>
struct TGuiaKind<binding::IGuiaConsulta> {
  static constexpr std::string_view Key = "tiss.mensagem.loteguias.consulta";
  static auto Guias(binding::IGuiasTiss& guias) { return guias.GuiasConsulta(); }
};

template <>
struct TGuiaKind<binding::IGuiaSpSadt> {
  static constexpr std::string_view Key = "tiss.mensagem.loteguias.spsadt";
  static auto Guias(binding::IGuiasTiss& guias) { return guias.GuiasSpSadt(); }
};

template <>
struct TGuiaKind<binding::IGuiaResumoInternacao> {
  static constexpr std::string_view Key = "tiss.mensagem.loteguias.internacao";
  static auto Guias(binding::IGuiasTiss& guias) { return guias.GuiasResumoInternacao(); }
};

template <>
struct TGuiaKind<binding::IGuiaHonorarios> {
  static constexpr std::string_view Key = "tiss.mensagem.loteguias.honorarios";
  static auto Guias(binding::IGuiasTiss& guias) { return guias.GuiasHonorarios(); }
};

template <>
struct TGuiaKind<binding::IGuiaOdonto> {
  static constexpr std::string_view Key = "tiss.mensagem.loteguias.odonto";
  static auto Guias(binding::IGuiasTiss& guias) { return guias.GuiasOdonto(); }
};

bool IsEnvioLoteGuias(const binding::IMensagemTissPtr& mensagem) {
  return mensagem->TipoTransacao() == tmEnvioLoteGuias;
}

// Follows the provider-to-operator part without testing it, so callers should first know that the
// message sends a batch.
binding::ILoteGuiasPtr LoteOf(const binding::IMensagemTissPtr& mensagem) {
  return mensagem->PrestadorParaOperadora()->LoteGuias();
}

// Where a message about an element points; its text is not rendered, the batch rules show none.
struct TPosition {
  int Line = 0;
  int LinePos = 0;
};

TPosition PositionOf(const xml::IXmlNodePtr& element) {
  if (!element) return {};
  const xml::TNodePosition& position = element->NodePosition();
  return {static_cast<int>(position.StartLine), static_cast<int>(position.StartLinePos)};
}

}  // namespace

// ---- the batch ----

void TLoteGuiasValidation::RegisterValidations() {
  // The batch rules are registered ahead of the guide kinds.
  AddValidation(New<TLoteSemGuiasValidation>());
  AddValidation(New<TLoteComGuiasDeTiposDiferentesValidation>());
  AddValidation(New<TLoteComMaisDeCemGuiasValidation>());
  AddValidation(New<TLoteGuiaConsultaValidation>(FVersaoTiss, FTussConnection));
  AddValidation(New<TLoteGuiaSpSadtValidation>(FVersaoTiss, FTussConnection));
  AddValidation(New<TLoteGuiaResumoInternacaoValidation>(FVersaoTiss, FTussConnection));
  AddValidation(New<TLoteGuiaHonorariosValidation>(FVersaoTiss, FTussConnection));
  AddValidation(New<TLoteGuiaOdontoValidation>(FVersaoTiss, FTussConnection));
}

void TLoteGuiasValidation::Visit(const binding::IMensagemTissPtr& mensagem) {
  // Other transactions return before a batch is looked for.
  if (!IsEnvioLoteGuias(mensagem)) return;
  Visit(LoteOf(mensagem));
}

// Does not test the transaction type itself, unlike the group's Visit above.
void TLoteGuiasRuleValidation::Visit(const binding::IMensagemTissPtr& mensagem) {
  Visit(LoteOf(mensagem));
}

void TLoteSemGuiasValidation::Visit(const binding::ILoteGuiasPtr& lote) {
  // Clearing comes first so that a rule used on a second batch does not keep the messages of the
  // first.
  ClearValidationMessages();
  SetValidated();
  if (lote->QtdGuias() != 0) {
    AddValidationMessage(TValidationMessage::CreateSuccess(
        Self(), "O lote atende o limite mínimo exigido de 1 guia.", "", 0, 0, 0));
    return;
  }
  const TPosition position = PositionOf(lote->Node());
  AddValidationMessage(TValidationMessage::CreateError(
      Self(),
      "Como o tipo da transação foi definida como sendo \"ENVIO_LOTE_GUIAS\", é necessário que o "
      "XML contenha um lote com pelo menos uma guia TISS. Porém, não foram localizadas guias TISS "
      "no conteúdo do XML.",
      "", position.Line, position.LinePos, 0));
}

void TLoteComGuiasDeTiposDiferentesValidation::Visit(const binding::ILoteGuiasPtr& lote) {
  ClearValidationMessages();
  SetValidated();
  const binding::TGuiaTissList guias = lote->Guias();
  // An empty batch gets no message here; the rule on batches without guides reports it.
  if (guias.empty()) return;

  std::array<int, kNomesTipoGuia.size()> counts{};
  // at() throws for a kind outside the five names instead of writing past the array.
  for (const binding::IGuiaTissPtr& guia : guias) ++counts.at(guia->TipoGuia());
  std::vector<std::string> kinds;
  for (std::size_t tipo = 0; tipo < counts.size(); ++tipo) {
    // Kinds come out in enumeration order, not batch order. Three Consulta and two Honorários give
    // "3 de Consulta, 2 de Honorários", and two entries mean an error.
    if (counts[tipo] > 0)
      kinds.push_back(fmt::format("{} de {}", counts[tipo], kNomesTipoGuia[tipo]));
  }
  if (kinds.size() == 1) {
    AddValidationMessage(TValidationMessage::CreateSuccess(
        Self(), "Todas as guias do lote são do mesmo tipo.", "", 0, 0, 0));
    return;
  }
  // The error points at the first guide of the batch, whichever kind it is.
  const TPosition position = PositionOf(guias.front()->Node());
  AddValidationMessage(TValidationMessage::CreateError(
      Self(),
      fmt::format("Um lote só pode conter guias de um mesmo tipo. Porém, foram encontradas tipos "
                  "diferentes de guias dentro do lote ({}).",
                  fmt::join(kinds, ", ")),
      "", position.Line, position.LinePos, 0));
}

void TLoteComMaisDeCemGuiasValidation::Visit(const binding::ILoteGuiasPtr& lote) {
  ClearValidationMessages();
  SetValidated();
  const binding::TGuiaTissList guias = lote->Guias();
  // The limit is inclusive: 100 guides pass and 101 fail.
  if (guias.size() <= kMaximoGuias) {
    AddValidationMessage(TValidationMessage::CreateSuccess(
        Self(), "O lote não excede o limite máximo permitido de 100 guias.", "", 0, 0, 0));
    return;
  }
  // Index 100 is the 101st guide, the first one over the limit. It exists because the size is
  // above 100 here.
  const TPosition position = PositionOf(guias[kMaximoGuias]->Node());
  AddValidationMessage(TValidationMessage::CreateError(
      Self(),
      fmt::format("De acordo com o padrão TISS, um lote pode conter no máximo 100 guias. Porém, {} "
                  "guias foram encontradas no XML.",
                  TPtBrFormat::Count(static_cast<int64_t>(guias.size()))),
      "", position.Line, position.LinePos, 0));
}

// ---- the guide kinds ----

template <class TGuia>
TLoteGuiaTissValidation<TGuia>::TLoteGuiaTissValidation(std::string versaoTiss,
                                                        SQLite::Database* tussConnection)
    : TValidation(TGuiaKind<TGuia>::Key),
      FVersaoTiss(std::move(versaoTiss)),
      FTussManager(tussConnection ? std::make_unique<TTussRepository>(*tussConnection) : nullptr) {}

template <class TGuia>
void TLoteGuiaTissValidation<TGuia>::RegisterValidations() {
  // The repository belongs to this object and the rules get a plain pointer to it, which is null
  // when no connection was given.
  for (TValidationPtr& rule : NewGuiaTissRules(Name(), FVersaoTiss, FTussManager.get())) {
    AddValidation(std::move(rule));
  }
}

template <class TGuia>
void TLoteGuiaTissValidation<TGuia>::Visit(const binding::IMensagemTissPtr& mensagem) {
  if (!IsEnvioLoteGuias(mensagem)) return;
  Visit(LoteOf(mensagem));
}

template <class TGuia>
void TLoteGuiaTissValidation<TGuia>::Visit(const binding::ILoteGuiasPtr& lote) {
  const auto lista = TGuiaKind<TGuia>::Guias(*lote->GuiasTiss());
  // A kind that the batch lacks returns before it is marked as validated, so it does not appear as
  // checked.
  if (lista->Count() == 0) return;
  // Guide by guide, and within a guide rule by rule.
  ClearValidationMessages();
  SetValidated();
  // The scope needs a name: an unnamed temporary would end on this line instead of spanning the
  // loops.
  const TTussRepository::TReadScope reading(FTussManager.get());
  for (const std::shared_ptr<TGuia>& guia : lista->AsReadOnlyList()) {
    for (const TValidationPtr& rule : Validations()) {
      // Accept leads back to the rule's Visit for this guide. The messages are collected straight
      // away because the same rule object goes on to the next guide. Two guides and two rules give
      // guide 1 rule 1, guide 1 rule 2, guide 2 rule 1, guide 2 rule 2.
      guia->Accept(*rule);
      AddValidationMessages(rule->ValidationMessages());
    }
  }
}

// The member functions are defined in this source file, so other units can link just to the kinds
// instantiated here. A new kind needs a line here, a TGuiaKind specialisation and a registration
// in the group.
template class TLoteGuiaTissValidation<binding::IGuiaConsulta>;
template class TLoteGuiaTissValidation<binding::IGuiaSpSadt>;
template class TLoteGuiaTissValidation<binding::IGuiaResumoInternacao>;
template class TLoteGuiaTissValidation<binding::IGuiaHonorarios>;
template class TLoteGuiaTissValidation<binding::IGuiaOdonto>;

}  // namespace vexa::tiss::validation
