/*
 * Runs one field rule on one guide and turns what it finds into messages. A visit drops the old
 * messages, remembers the guide and hands Check a reading of it. Check reports through AddError,
 * which takes the guide's number from the remembered pointer and so works only during a visit.
 */
#include "tiss/validation/MonitoramentoCampoRules.h"

#include <memory>

#include "tiss/validation/ValidationUtils.h"
#include "xml/Solver.h"

namespace vexa::tiss::validation {

void TCampoMonitoramentoValidation::Visit(const binding::IGuiaMonitoramentoPtr& guia) {
  ClearValidationMessages();
  SetValidated();
  const TPointingWhileInScope<binding::IGuiaMonitoramento> visiting(FGuia, guia.get());
  TLeituraGuia* shared = Context().LeituraAtual ? *Context().LeituraAtual : nullptr;
  // The shared reading serves only if it wraps this very guide, compared by address; otherwise a
  // reading that lives for this visit takes its place.
  if (shared && &shared->Guia() == guia.get()) {
    Check(*shared);
  } else {
    TLeituraGuia own(*guia);
    Check(own);
  }
}

std::string TCampoMonitoramentoValidation::Campo() const {
  const std::string key = Name();
  return key.substr(key.size() - 3);
}

TLoteGuiasMonitoramentoValidationMessage& TCampoMonitoramentoValidation::AddError(
    std::string reason, const xml::IXmlNodePtr& element, TExcerpt excerpt) {
  TMessageSource source = SourceOf(element);
  if (excerpt == TExcerpt::Without) source.SrcText.clear();
  // The text object is replaced only when the wording changes, so a run of equal errors builds it
  // once.
  if (!FLastReason || FLastReason->Text() != reason) FLastReason.emplace(std::move(reason));
  // The guide's number is read only for a message: most guides get none.
  auto message = TLoteGuiasMonitoramentoValidationMessage::CreateError(
      Self(), Campo(), FGuia->NumeroGuiaOperadora().ValueOrDefault(), *FLastReason,
      std::move(source.SrcText), source.Line, source.LinePos, 0);
  AddValidationMessage(message);
  return *message;
}

void TCampoMonitoramentoValidation::AddErrorWithFix(std::string reason,
                                                    const xml::IXmlNodePtr& element,
                                                    std::string value) {
  AddError(std::move(reason), element)
      .Solvers()
      .push_back(std::make_shared<xml::TUpdateNodeValueSolver>(element, std::move(value)));
}

std::string WrittenText(const xml::IXmlNodePtr& element) {
  return element ? element->NodeValue() : std::string();
}

}  // namespace vexa::tiss::validation
