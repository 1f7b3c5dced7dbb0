/*
 * Implements the shared behaviour of rules: their identity, the listing of their descendants, the
 * visit of a file's root rule and the registration of catalogue-only rules. A visit clears the old
 * messages, lets the children run and then collects their messages into the parent.
 */
#include "tiss/validation/Validation.h"

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/DocumentWalk.h"

namespace vexa::tiss::validation {

TValidation::TValidation(std::string_view key)
    : FEntry(&TValidationCatalogue::Entry(key)),
      FIdentity(TValidationIdentity::Create(std::string(FEntry->Key),
                                            std::string(FEntry->Description), FEntry->Required)) {}

TValidationIdentityList TValidation::Validations(bool recursive) const {
  TValidationIdentityList identities;
  for (const TValidationPtr& child : FValidations) {
    identities.push_back(child->Identity());
    if (recursive && !child->Validations().empty()) {
      const TValidationIdentityList descendants = child->Validations(true);
      identities.insert(identities.end(), descendants.begin(), descendants.end());
    }
  }
  return identities;
}

void TValidation::VisitFileChildren(const binding::IArquivoTissPtr& arquivoTiss) {
  ClearValidationMessages();
  SetValidated();
  // Made before the children run, so that the walk can proceed while the other rules do their
  // visits.
  TDocumentWalkAhead walk(arquivoTiss->Xml()->DocumentNode());
  std::vector<TDocumentWalkValidation*> walkRules;
  for (const TValidationPtr& child : FValidations) {
    if (auto* walkRule = dynamic_cast<TDocumentWalkValidation*>(child.get())) {
      walkRules.push_back(walkRule);
    } else {
      arquivoTiss->Accept(*child);
    }
  }
  for (TDocumentWalkValidation* walkRule : walkRules)
    walkRule->VisitWithFacts(arquivoTiss, walk.Facts());
  // Collected in a loop of its own, because the walk rules ran last and gathering during the
  // visits would put their messages at the end.
  for (const TValidationPtr& child : FValidations) {
    AddValidationMessages(child->ValidationMessages());
  }
}

// The three file visits convert their object to the common file interface, so a derived rule
// writes a single Check.
void TArquivoTissValidation::Visit(const binding::IMensagemTissPtr& mensagem) {
  Check(mensagem);
}

void TArquivoTissValidation::Visit(const binding::IMonitoramentoPtr& monitoramento) {
  Check(monitoramento);
}

void TArquivoTissValidation::Visit(const binding::IMonitoramentoQualidadePtr& monitoramento) {
  Check(monitoramento);
}

void TCatalogueValidation::RegisterValidations() {
  for (const TValidationEntry* child : TValidationCatalogue::Children(Name())) {
    // New registers the child's own children in turn, so one call builds the whole subtree, ending
    // at entries without children.
    AddValidation(New<TCatalogueValidation>(child->Key));
  }
}

}  // namespace vexa::tiss::validation
