#pragma once

#include <string>
#include <string_view>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/TussRepository.h"
#include "tiss/validation/Validation.h"
#include "tiss/validation/ValidationMessages.h"

// The base of every rule below a guide kind of a guide batch: the rules that check one guide
// at a time, and the groups that hand the guide on to them.
namespace vexa::tiss::validation {

class TGuiaTissValidation : public TValidation {
 public:
  // key: the rule's catalogue entry; its children there are created with the same version and
  // manager. tussManager: the terminology look-ups of the guide kind's group; nothing when the
  // tree has no database (the code rules then refuse to run).
  TGuiaTissValidation(std::string_view key, std::string versaoTiss, TTussRepository* tussManager);

  const std::string& VersaoTiss() const { return FVersaoTiss; }
  // EValidationException "Manager not defined." when the rule has none.
  TTussRepository& TussManager() const;

  // The composite visit, with the guide as target.
  using TValidation::Visit;
  void Visit(const binding::IGuiaConsultaPtr& guia) override { VisitChildren(guia); }
  void Visit(const binding::IGuiaSpSadtPtr& guia) override { VisitChildren(guia); }
  void Visit(const binding::IGuiaResumoInternacaoPtr& guia) override { VisitChildren(guia); }
  void Visit(const binding::IGuiaHonorariosPtr& guia) override { VisitChildren(guia); }
  void Visit(const binding::IGuiaOdontoPtr& guia) override { VisitChildren(guia); }

 protected:
  void RegisterValidations() override;

  // Starts a check of one guide: no message of an earlier guide stays.
  void BeginCheck() {
    ClearValidationMessages();
    SetValidated();
  }
  // False for a file older than the version in which the check begins (texts compared in
  // ordinal order: "2.02.03" < "3.00.00" <= "3.00.01" < "3.04.00").
  bool FromVersion(std::string_view versao) const { return FVersaoTiss >= versao; }

  // A message about the element (its position and trimmed XML), or about the guide as a whole
  // when element is nothing.
  std::shared_ptr<TLoteGuiasValidationMessage> AddMessage(TMessageType type,
                                                          const std::string& numeroGuia,
                                                          std::string reason,
                                                          const xml::IXmlNodePtr& element);

 private:
  std::string FVersaoTiss;
  TTussRepository* FTussManager;
};

// Amounts are equal when they differ by at most max(1e-12, 1e-12 x the smaller magnitude).
bool SameAmount(double a, double b);

// The rules that the catalogue registers under parentKey, each created with the version and
// the manager of its guide kind, in registration order.
TValidationList NewGuiaTissRules(std::string_view parentKey, const std::string& versaoTiss,
                                 TTussRepository* tussManager);

}  // namespace vexa::tiss::validation
