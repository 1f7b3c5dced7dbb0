#pragma once

#include <SQLiteCpp/Database.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/model/MonitoramentoInterfaces.h"
#include "tiss/validation/TussRepository.h"
#include "tiss/validation/Validation.h"
#include "xml/XmlValueTypes.h"

// The business rules of a monitoring file: one rule on the batch as a whole (at most 10,000
// guides) and the guide group, which hands every guide to the field rules of the ANS monitoring
// data dictionary, directly or through its sub-groups. The rules read the file only through the
// version-independent model, so one tree serves every monitoring version, and they never create
// an element: a missing group on the way to a value is simply not there.
namespace vexa::tiss::validation {

// The local date and time at which a rule tree is built; tests give a fixed one.
using TClock = std::function<xml::TDateTime()>;
xml::TDateTime CurrentLocalTime();

class TLeituraGuia;

// Points a slot at an object for as long as it lives, and at nothing afterwards, however the
// scope ends: what a rule reads of the guide it is visiting is not left behind.
template <class T>
class TPointingWhileInScope {
 public:
  TPointingWhileInScope(T*& slot, T* object) : FSlot(slot) { FSlot = object; }
  ~TPointingWhileInScope() { FSlot = nullptr; }
  TPointingWhileInScope(const TPointingWhileInScope&) = delete;
  TPointingWhileInScope& operator=(const TPointingWhileInScope&) = delete;

 private:
  T*& FSlot;
};

// What every rule below the guide group is built with. Fixed when the tree is built: a tree
// built before midnight and run after it keeps the earlier reference date.
struct TGuiaMonitoramentoContext {
  std::string VersaoTiss;
  // The terminology look-ups of the batch group; nothing when the tree has no database.
  TTussRepository* TussManager = nullptr;
  // The header's transaction date, or the moment the tree was built (time of day included).
  xml::TDateTime DataAtual;
  // The header's competence ("yyyymm"), or empty.
  std::string Competencia;
  // Where the guide group keeps the reading of the guide whose rules it is running, which
  // those rules share (nothing outside such a run); nothing without a guide group.
  TLeituraGuia* const* LeituraAtual = nullptr;
};

// The batch group: the batch-size rule once, then the guide group guide by guide.
class TMonitoramentoLoteValidation final : public TValidation {
 public:
  // arquivoTiss is held weakly and may be nothing; so may tussConnection when the tree is built
  // only to list it. clock gives the reference date of a file whose header has none.
  TMonitoramentoLoteValidation(const binding::IArquivoTissPtr& arquivoTiss,
                               SQLite::Database* tussConnection, TClock clock = CurrentLocalTime);

  using TValidation::Visit;
  void Visit(const binding::IMonitoramentoPtr& monitoramento) override;

 protected:
  void RegisterValidations() override;

 private:
  std::weak_ptr<binding::IArquivoTiss> FArquivoTiss;
  std::unique_ptr<TTussRepository> FTussManager;
  TClock FClock;
  TValidationPtr FLoteComMaisDeDezMilGuias;
  TValidationPtr FGuia;
};

// A monitoring batch holds at most 10,000 guides.
class TLoteComMaisDeDezMilGuiasValidation final : public TValidation {
 public:
  TLoteComMaisDeDezMilGuiasValidation()
      : TValidation("tiss.monitoramento.loteguias.lotecommaisdedezmilguias") {}

  using TValidation::Visit;
  void Visit(const binding::IMonitoramentoPtr& monitoramento) override;
};

// The guide group: the reference date and the competence, read once from the file's header,
// and the field rules and sub-groups run on one guide at a time.
class TGuiaMonitoramentoValidation final : public TValidation {
 public:
  TGuiaMonitoramentoValidation(const binding::IArquivoTissPtr& arquivoTiss,
                               TTussRepository* tussManager, const TClock& clock);

  const xml::TDateTime& DataAtual() const { return FContext.DataAtual; }
  const std::string& Competencia() const { return FContext.Competencia; }

  using TValidation::Visit;
  void Visit(const binding::IGuiaMonitoramentoPtr& guia) override;

 protected:
  void RegisterValidations() override;

 private:
  TGuiaMonitoramentoContext FContext;
  TLeituraGuia* FLeituraAtual = nullptr;
};

// The base of the sub-groups and of every field rule. As a sub-group it registers the rules
// that the catalogue places under its key and hands each of them the guide.
class TGuiaMonitoramentoBaseValidation : public TValidation {
 public:
  TGuiaMonitoramentoBaseValidation(std::string_view key, const TGuiaMonitoramentoContext& context);

  const std::string& VersaoTiss() const { return FContext.VersaoTiss; }
  // EValidationException "Manager not defined." when the tree has no database.
  TTussRepository& TussManager() const;

  using TValidation::Visit;
  void Visit(const binding::IGuiaMonitoramentoPtr& guia) override { VisitChildren(guia); }

 protected:
  void RegisterValidations() override;
  const TGuiaMonitoramentoContext& Context() const { return FContext; }

 private:
  TGuiaMonitoramentoContext FContext;
};

// The rules that the catalogue registers under parentKey (the guide group or a sub-group), in
// registration order, each built with context.
TValidationList NewGuiaMonitoramentoRules(std::string_view parentKey,
                                          const TGuiaMonitoramentoContext& context);

}  // namespace vexa::tiss::validation
