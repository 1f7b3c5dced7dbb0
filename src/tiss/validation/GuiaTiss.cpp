/*
 * Gives guide rules their children, created from the rule table under the rule's own name with the
 * same version and manager, and their messages, which join the rule's list and are returned so
 * that callers can attach fixes.
 */
#include "tiss/validation/GuiaTiss.h"

#include <algorithm>
#include <cmath>

#include "tiss/validation/ValidationExceptions.h"
#include "tiss/validation/ValidationUtils.h"

namespace vexa::tiss::validation {

TGuiaTissValidation::TGuiaTissValidation(std::string_view key, std::string versaoTiss,
                                         TTussRepository* tussManager)
    : TValidation(key), FVersaoTiss(std::move(versaoTiss)), FTussManager(tussManager) {}

TTussRepository& TGuiaTissValidation::TussManager() const {
  if (!FTussManager) throw EValidationException::ManagerNotDefined();
  return *FTussManager;
}

void TGuiaTissValidation::RegisterValidations() {
  for (TValidationPtr& rule : NewGuiaTissRules(Name(), FVersaoTiss, FTussManager)) {
    AddValidation(std::move(rule));
  }
}

std::shared_ptr<TLoteGuiasValidationMessage> TGuiaTissValidation::AddMessage(
    TMessageType type, const std::string& numeroGuia, std::string reason,
    const xml::IXmlNodePtr& element) {
  const TMessageSource source = SourceOf(element);
  auto message = TLoteGuiasValidationMessage::Create(
      Self(), type, numeroGuia, std::move(reason), source.SrcText, source.Line, source.LinePos, 0);
  AddValidationMessage(message);
  return message;
}

// The relative part serves large amounts: at 10000 the tolerance is 1e-8, while neighbouring
// doubles already lie about 1.8e-12 apart. Below 1 the fixed 1e-12 applies.
bool SameAmount(double a, double b) {
  return std::fabs(a - b) <= std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
}

}  // namespace vexa::tiss::validation
