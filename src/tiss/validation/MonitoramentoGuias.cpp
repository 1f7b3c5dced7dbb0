/*
 * Builds the rule tree of a monitoring batch and runs it. The batch group first runs the size
 * rule, then sends the guides one after another through a single guide group and gathers its
 * messages into its own list. Below the guide group the tree follows the catalogue:
 * NewGuiaMonitoramentoRules asks for the children of a key, FactoryOf finds their constructors,
 * and a sub-group repeats this under its own key. Every rule gets a copy of one context, filled
 * from the file's header, whose slot leads to the reading of the guide being visited.
 */
#include "tiss/validation/MonitoramentoGuias.h"

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>

#include "tiss/model/PtBrFormat.h"
#include "tiss/validation/MonitoramentoCampoRules.h"
#include "tiss/validation/MonitoramentoLeitura.h"
#include "tiss/validation/ValidationExceptions.h"
#include "xml/XmlBinding.h"

namespace vexa::tiss::validation {
namespace {

// Doubles as the zero-based index of the first guide beyond the limit. The two messages of the
// size rule spell the number out, so they must change along with it.
constexpr int kMaximoGuias = 10000;

constexpr std::string_view kGuiaPrefix = "tiss.monitoramento.loteguias.guia.";

// The sub-groups only hand the guide on to the rules the catalogue places under them.
const TGuiaMonitoramentoRuleEntry kSubGroups[] = {
    {"prestador", NewGuiaMonitoramentoRule<TGuiaMonitoramentoBaseValidation>},
    {"beneficiario", NewGuiaMonitoramentoRule<TGuiaMonitoramentoBaseValidation>},
    {"valores", NewGuiaMonitoramentoRule<TGuiaMonitoramentoBaseValidation>},
    {"procedimentos", NewGuiaMonitoramentoRule<TGuiaMonitoramentoBaseValidation>},
    {"procedimentos.detalhepacote", NewGuiaMonitoramentoRule<TGuiaMonitoramentoBaseValidation>},
};

// Compares the whole remainder after the prefix, so a field rule is found as "campo064" even when
// the catalogue places it under a sub-group, while "procedimentos.detalhepacote" matches as one
// key. A key with no factory stops the building of the tree instead of dropping the rule
// unnoticed.
TGuiaMonitoramentoRuleFactory FactoryOf(std::string_view key) {
  if (key.starts_with(kGuiaPrefix)) {
    const std::string_view suffix = key.substr(kGuiaPrefix.size());
    for (const auto table : {std::span<const TGuiaMonitoramentoRuleEntry>(kSubGroups),
                             GuiaCampoRules(), ValoresCampoRules(), ProcedimentosCampoRules()}) {
      for (const TGuiaMonitoramentoRuleEntry& entry : table) {
        if (entry.Key == suffix) return entry.Factory;
      }
    }
  }
  throw std::logic_error("No monitoring rule for " + std::string(key));
}

xml::TNodePosition PositionOf(const xml::IXmlNodePtr& element) {
  if (!element) return {};
  return element->NodePosition();
}

// The header's transaction identification, or nothing when the file is no monitoring file or
// its header or identification is absent.
binding::IIdentificacaoTransacaoMonitoramentoPtr IdentificacaoOf(
    const binding::IArquivoTissPtr& arquivoTiss) {
  // The cast gives null both for a null file and for one of another kind. Further down, absence is
  // asked with HasNode, since the bindings stand for elements that may not be there.
  const auto monitoramento = std::dynamic_pointer_cast<binding::IMonitoramento>(arquivoTiss);
  if (!monitoramento) return nullptr;
  const binding::ICabecalhoMonitoramentoPtr cabecalho = monitoramento->Cabecalho();
  if (!cabecalho->HasNode()) return nullptr;
  binding::IIdentificacaoTransacaoMonitoramentoPtr identificacao =
      cabecalho->IdentificacaoTransacao();
  return identificacao->HasNode() ? identificacao : nullptr;
}

}  // namespace

// Shifts the UTC epoch time by the zone's offset at that very instant. With an offset of -10800
// seconds, 1700000000123 ms becomes 1699989200 s and 123 ms.
xml::TDateTime CurrentLocalTime() {
  const int64_t milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
  const int64_t seconds = milliseconds / 1000;
  return xml::FromEpochSeconds(seconds + xml::TTimeZone::Process().OffsetAt(seconds),
                               static_cast<int>(milliseconds % 1000));
}

// ---- the batch ----

TMonitoramentoLoteValidation::TMonitoramentoLoteValidation(
    const binding::IArquivoTissPtr& arquivoTiss, SQLite::Database* tussConnection, TClock clock)
    : TValidation("tiss.monitoramento.loteguias"),
      FArquivoTiss(arquivoTiss),
      FTussManager(tussConnection ? std::make_unique<TTussRepository>(*tussConnection) : nullptr),
      FClock(std::move(clock)) {}

void TMonitoramentoLoteValidation::RegisterValidations() {
  FLoteComMaisDeDezMilGuias = New<TLoteComMaisDeDezMilGuiasValidation>();
  // If the file is already gone, lock() gives null, and the guide group falls back to an empty
  // version and the clock. The repository is only lent; the batch group keeps owning it.
  FGuia = New<TGuiaMonitoramentoValidation>(FArquivoTiss.lock(), FTussManager.get(), FClock);
  AddValidation(FLoteComMaisDeDezMilGuias);
  AddValidation(FGuia);
}

// Needs RegisterValidations to have run, because both rules are null until then. An oversized
// batch gets its error and its guides are still checked.
void TMonitoramentoLoteValidation::Visit(const binding::IMonitoramentoPtr& monitoramento) {
  ClearValidationMessages();
  SetValidated();
  FLoteComMaisDeDezMilGuias->Visit(monitoramento);
  AddValidationMessages(FLoteComMaisDeDezMilGuias->ValidationMessages());
  // Opened before the loop so that the look-ups of all guides fall within one scope; the pointer
  // is null when the tree has no database.
  const TTussRepository::TReadScope reading(FTussManager.get());
  const auto guias = monitoramento->OperadoraParaAns()->GuiasMonitoramento();
  const int count = guias->Count();
  for (int i = 0; i < count; ++i) {
    // Through a binding of its own, dropped once the guide is checked with the child bindings
    // that its rules made: through the file's list they would stay as long as the file.
    xml::Unshared(guias->GetItem(i))->Accept(*FGuia);
    // One by one, so that the batch's list grows geometrically: appending a whole list reserves
    // its exact size, which would copy every earlier guide's messages again at each guide.
    for (const IValidationMessagePtr& message : FGuia->ValidationMessages()) {
      AddValidationMessage(message);
    }
  }
}

// Leaves exactly one message per visit: 10,000 guides give the success, 10,001 the error.
void TLoteComMaisDeDezMilGuiasValidation::Visit(const binding::IMonitoramentoPtr& monitoramento) {
  ClearValidationMessages();
  SetValidated();
  const binding::IOperadoraParaAnsPtr operadora = monitoramento->OperadoraParaAns();
  const auto guias = operadora->GuiasMonitoramento();
  const int count = guias->Count();
  if (count > kMaximoGuias) {
    // Index 10000 is the 10,001st guide, which exists because count is greater than the limit; the
    // error points at the first guide too many.
    const xml::TNodePosition position = PositionOf(guias->GetItem(kMaximoGuias)->Node());
    AddValidationMessage(TValidationMessage::CreateError(
        Self(),
        fmt::format("De acordo com o padrão TISS, um lote de monitoramento pode conter no máximo "
                    "10.000 guias. Porém, {} guias foram encontradas no XML.",
                    TPtBrFormat::Count(count)),
        "", static_cast<int>(position.StartLine), static_cast<int>(position.StartLinePos), 0));
    return;
  }
  const xml::TNodePosition position = PositionOf(operadora->Node());
  AddValidationMessage(TValidationMessage::CreateSuccess(
      Self(), "O lote não excede o limite máximo permitido de 10.000 guias.", "",
      static_cast<int>(position.StartLine), static_cast<int>(position.StartLinePos), 0));
}

// ---- the guide ----

TGuiaMonitoramentoValidation::TGuiaMonitoramentoValidation(
    const binding::IArquivoTissPtr& arquivoTiss, TTussRepository* tussManager, const TClock& clock)
    : TValidation("tiss.monitoramento.loteguias.guia") {
  FContext.VersaoTiss = arquivoTiss ? arquivoTiss->Versao() : std::string();
  FContext.TussManager = tussManager;
  // The address of the slot, not its present value: rules copy the context while the slot is still
  // null, and through the address they see each later guide.
  FContext.LeituraAtual = &FLeituraAtual;
  const auto identificacao = IdentificacaoOf(arquivoTiss);
  // A date in the header wins, with a default time of day, and the clock is then not called.
  if (identificacao && identificacao->DataRegistroTransacao().HasNode()) {
    FContext.DataAtual = {identificacao->DataRegistroTransacao().Value(), {}};
  } else {
    FContext.DataAtual = clock();
  }
  if (identificacao && identificacao->CompetenciaLote().HasNode()) {
    FContext.Competencia = identificacao->CompetenciaLote().Value();
  }
}

// The reading lives on the stack for one guide, so nothing cached passes to the next. It is
// declared before the scope object, which is therefore destroyed first and clears the slot while
// the reading still exists.
void TGuiaMonitoramentoValidation::Visit(const binding::IGuiaMonitoramentoPtr& guia) {
  TLeituraGuia leitura(*guia);
  const TPointingWhileInScope<TLeituraGuia> shared(FLeituraAtual, &leitura);
  VisitChildren(guia);
}

void TGuiaMonitoramentoValidation::RegisterValidations() {
  for (TValidationPtr& rule : NewGuiaMonitoramentoRules(Name(), FContext)) {
    AddValidation(std::move(rule));
  }
}

TGuiaMonitoramentoBaseValidation::TGuiaMonitoramentoBaseValidation(
    std::string_view key, const TGuiaMonitoramentoContext& context)
    : TValidation(key), FContext(context) {}

// The check is made at the look-up, not at construction, so a tree without a database can still be
// built and listed.
TTussRepository& TGuiaMonitoramentoBaseValidation::TussManager() const {
  if (!FContext.TussManager) throw EValidationException::ManagerNotDefined();
  return *FContext.TussManager;
}

void TGuiaMonitoramentoBaseValidation::RegisterValidations() {
  for (TValidationPtr& rule : NewGuiaMonitoramentoRules(Name(), FContext)) {
    AddValidation(std::move(rule));
  }
}

TValidationList NewGuiaMonitoramentoRules(std::string_view parentKey,
                                          const TGuiaMonitoramentoContext& context) {
  TValidationList rules;
  for (const TValidationEntry* child : TValidationCatalogue::Children(parentKey)) {
    rules.push_back(FactoryOf(child->Key)(child->Key, context));
  }
  return rules;
}

}  // namespace vexa::tiss::validation
