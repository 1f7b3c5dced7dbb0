#pragma once

#include <SQLiteCpp/Database.h>

#include <memory>
#include <string>
#include <string_view>

#include "tiss/model/BindingInterfaces.h"
#include "tiss/validation/TussRepository.h"
#include "tiss/validation/Validation.h"

// The rules of a guide batch: the batch as a whole (no guides, guides of different kinds, more
// than 100 guides), then each guide handed to the rules of its kind. A message of any other
// transaction gets nothing from them.
namespace vexa::tiss::validation {

class TLoteGuiasValidation final : public TValidation {
 public:
  // tussConnection: the validation's TUSS database; nothing when the tree is only listed.
  TLoteGuiasValidation(std::string versaoTiss, SQLite::Database* tussConnection)
      : TValidation("tiss.mensagem.loteguias"),
        FVersaoTiss(std::move(versaoTiss)),
        FTussConnection(tussConnection) {}

  using TValidation::Visit;
  void Visit(const binding::IMensagemTissPtr& mensagem) override;
  void Visit(const binding::ILoteGuiasPtr& lote) override { VisitChildren(lote); }

 protected:
  void RegisterValidations() override;

 private:
  std::string FVersaoTiss;
  SQLite::Database* FTussConnection;
};

// A rule on the batch as a whole; it takes the batch from the message without looking at the
// transaction (in the tree it is reached only through the batch).
class TLoteGuiasRuleValidation : public TValidation {
 public:
  using TValidation::Visit;
  void Visit(const binding::IMensagemTissPtr& mensagem) override;

 protected:
  using TValidation::TValidation;
};

// A batch holds at least one guide.
class TLoteSemGuiasValidation final : public TLoteGuiasRuleValidation {
 public:
  TLoteSemGuiasValidation() : TLoteGuiasRuleValidation("tiss.mensagem.loteguias.lotesemguias") {}

  using TLoteGuiasRuleValidation::Visit;
  void Visit(const binding::ILoteGuiasPtr& lote) override;
};

// All guides of a batch are of one kind.
class TLoteComGuiasDeTiposDiferentesValidation final : public TLoteGuiasRuleValidation {
 public:
  TLoteComGuiasDeTiposDiferentesValidation()
      : TLoteGuiasRuleValidation("tiss.mensagem.loteguias.lotecomguiasdetiposdiferentes") {}

  using TLoteGuiasRuleValidation::Visit;
  void Visit(const binding::ILoteGuiasPtr& lote) override;
};

// A batch holds at most 100 guides.
class TLoteComMaisDeCemGuiasValidation final : public TLoteGuiasRuleValidation {
 public:
  TLoteComMaisDeCemGuiasValidation()
      : TLoteGuiasRuleValidation("tiss.mensagem.loteguias.lotecommaisdecemguias") {}

  using TLoteGuiasRuleValidation::Visit;
  void Visit(const binding::ILoteGuiasPtr& lote) override;
};

// The rules of one guide kind, run guide by guide, and the terminology look-ups they share.
// Instantiated for the five guide interfaces (below).
template <class TGuia>
class TLoteGuiaTissValidation final : public TValidation {
 public:
  TLoteGuiaTissValidation(std::string versaoTiss, SQLite::Database* tussConnection);

  const std::string& VersaoTiss() const { return FVersaoTiss; }
  // Nothing when the tree has no database.
  TTussRepository* TussManager() const { return FTussManager.get(); }

  using TValidation::Visit;
  void Visit(const binding::IMensagemTissPtr& mensagem) override;
  void Visit(const binding::ILoteGuiasPtr& lote) override;

 protected:
  void RegisterValidations() override;

 private:
  std::string FVersaoTiss;
  std::unique_ptr<TTussRepository> FTussManager;
};

using TLoteGuiaConsultaValidation = TLoteGuiaTissValidation<binding::IGuiaConsulta>;
using TLoteGuiaSpSadtValidation = TLoteGuiaTissValidation<binding::IGuiaSpSadt>;
using TLoteGuiaResumoInternacaoValidation = TLoteGuiaTissValidation<binding::IGuiaResumoInternacao>;
using TLoteGuiaHonorariosValidation = TLoteGuiaTissValidation<binding::IGuiaHonorarios>;
using TLoteGuiaOdontoValidation = TLoteGuiaTissValidation<binding::IGuiaOdonto>;

}  // namespace vexa::tiss::validation
