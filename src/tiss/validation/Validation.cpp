#include "tiss/validation/Validation.h"

namespace vexa::tiss::validation {

TValidation::TValidation(std::string_view key) : FEntry(&TValidationCatalogue::Entry(key)) {}

TValidationIdentityList TValidation::Validations(bool recursive) const {
  TValidationIdentityList identities;
  for (const TValidationPtr& child : FValidations) {
    identities.push_back(
        TValidationIdentity::Create(child->Name(), child->Description(), child->Required()));
    if (recursive && !child->Validations().empty()) {
      const TValidationIdentityList descendants = child->Validations(true);
      identities.insert(identities.end(), descendants.begin(), descendants.end());
    }
  }
  return identities;
}

void TCatalogueValidation::RegisterValidations() {
  for (const TValidationEntry* child : TValidationCatalogue::Children(Name())) {
    AddValidation(New<TCatalogueValidation>(child->Key));
  }
}

}  // namespace vexa::tiss::validation
