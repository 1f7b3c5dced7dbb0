#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tiss/model/ArquivoTissVisitor.h"
#include "tiss/validation/ValidationCatalogue.h"
#include "tiss/validation/ValidationMessages.h"

// The rule framework. Every check of a bound TISS file is a rule: a visitor of the data model
// with its identity from the catalogue, its child rules in registration order and the messages
// of its last visit. A rule that checks something overrides the Visit of the model interface it
// checks; a composite hands the visit on to its children through the model's Accept, so each
// child gets the overload that fits the object.
namespace vexa::tiss::validation {

class TValidation;
using TValidationPtr = std::shared_ptr<TValidation>;
using TValidationList = std::vector<TValidationPtr>;
using TValidationIdentityList = std::vector<IValidationIdentityPtr>;

class TValidation : public IValidation,
                    public binding::IArquivoTissVisitor,
                    public std::enable_shared_from_this<TValidation> {
 public:
  // Rules are made only through New: a rule registers its children once it is fully built, and
  // its messages refer to it through a shared pointer.
  template <class TRule, class... TArgs>
  static std::shared_ptr<TRule> New(TArgs&&... args) {
    auto rule = std::make_shared<TRule>(std::forward<TArgs>(args)...);
    static_cast<TValidation&>(*rule).RegisterValidations();
    return rule;
  }

  TValidation(const TValidation&) = delete;
  TValidation& operator=(const TValidation&) = delete;

  std::string Name() const override { return std::string(FEntry->Key); }
  std::string Description() const override { return std::string(FEntry->Description); }
  bool Required() const override { return FEntry->Required; }
  // A rule's identity is its catalogue entry's: one snapshot serves all its messages.
  IValidationIdentityPtr Identity() const override { return FIdentity; }

  // The child rules in registration order.
  const TValidationList& Validations() const { return FValidations; }
  // A new list of identities of the descendants: each child, followed, when recursive, by its
  // own descendants (pre-order).
  TValidationIdentityList Validations(bool recursive) const;
  // The messages of the last visit.
  const TValidationMessages& ValidationMessages() const { return FValidationMessages; }
  // True once a visit of this rule has done its work.
  bool Validated() const { return FValidated; }

  // A rule ignores every object it does not check.
  void Visit(const binding::IMensagemTissPtr&) override {}
  void Visit(const binding::ILoteGuiasPtr&) override {}
  void Visit(const binding::IGuiaConsultaPtr&) override {}
  void Visit(const binding::IGuiaSpSadtPtr&) override {}
  void Visit(const binding::IGuiaResumoInternacaoPtr&) override {}
  void Visit(const binding::IGuiaHonorariosPtr&) override {}
  void Visit(const binding::IGuiaOdontoPtr&) override {}
  void Visit(const binding::IMonitoramentoPtr&) override {}
  void Visit(const binding::IMonitoramentoQualidadePtr&) override {}
  void Visit(const binding::IGuiaMonitoramentoPtr&) override {}

 protected:
  // key: the rule's entry in the catalogue (std::out_of_range when it has none).
  explicit TValidation(std::string_view key);

  // Creates the children with AddValidation, in the order of their visits and messages.
  virtual void RegisterValidations() {}

  void AddValidation(TValidationPtr validation) { FValidations.push_back(std::move(validation)); }
  void AddValidationMessage(IValidationMessagePtr message) {
    FValidationMessages.Add(std::move(message));
  }
  void AddValidationMessages(const TValidationMessages& messages) {
    FValidationMessages.AddRange(messages);
  }
  void ClearValidationMessages() { FValidationMessages.Clear(); }
  bool HasValidationError() const { return FValidationMessages.HasError(); }
  void SetValidated() { FValidated = true; }

  // This rule, as the messages keep it.
  IValidationPtr Self() { return shared_from_this(); }

  // The composite visit: the target hands itself to every child in registration order, and the
  // children's messages are gathered in that order.
  template <class TTarget>
  void VisitChildren(const std::shared_ptr<TTarget>& target) {
    ClearValidationMessages();
    SetValidated();
    for (const TValidationPtr& child : FValidations) {
      target->Accept(*child);
      AddValidationMessages(child->ValidationMessages());
    }
  }
  // The composite visit of a file's root rule: as VisitChildren, except that the rules that
  // read only the walk of the whole tree (TDocumentWalkValidation) run after the others, with
  // the facts of one walk made meanwhile on a second processor when there is one. The messages
  // keep registration order.
  void VisitFileChildren(const binding::IArquivoTissPtr& arquivoTiss);

 private:
  const TValidationEntry* FEntry;
  IValidationIdentityPtr FIdentity;
  TValidationList FValidations;
  TValidationMessages FValidationMessages;
  bool FValidated = false;
};

// A rule on a whole file, whatever its kind: each of the three file visits is one check.
class TArquivoTissValidation : public TValidation {
 public:
  using TValidation::Visit;
  void Visit(const binding::IMensagemTissPtr& mensagem) override;
  void Visit(const binding::IMonitoramentoPtr& monitoramento) override;
  void Visit(const binding::IMonitoramentoQualidadePtr& monitoramento) override;

 protected:
  using TValidation::TValidation;

  virtual void Check(const binding::IArquivoTissPtr& arquivoTiss) = 0;
};

// A rule known only by its catalogue entry: it registers the catalogue's children of its key in
// the same form and checks nothing. It holds the place of the rule groups whose checks are not
// built yet, so that the whole catalogue is listed and the settings keep every key.
class TCatalogueValidation final : public TValidation {
 public:
  explicit TCatalogueValidation(std::string_view key) : TValidation(key) {}

 protected:
  void RegisterValidations() override;
};

}  // namespace vexa::tiss::validation
