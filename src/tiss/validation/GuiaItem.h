#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tiss/validation/GuiaTiss.h"

// The rules on each item of a guide: each executed procedure and each item of the
// other-expenses annex. Every rule gives each item it examines a success or one or two errors;
// an error with a computable right value offers the fix that writes it.
namespace vexa::tiss::validation {

// The two lists of items a guide can hold; they differ only in their texts.
enum class TItemKind { Procedimento, Despesa };

// The values that the rules read from one item.
struct TGuiaItem {
  xml::Node<xml::TDate> DataExecucao;
  xml::Node<std::string> CodigoTabela;
  xml::Node<std::string> CodigoProcedimento;
  xml::Node<double> Quantidade;
  xml::Node<double> ReducaoAcrescimo;
  xml::Node<double> ValorUnitario;
  xml::Node<double> ValorTotal;
};

// A rule on every item of one list of a SP/SADT, hospitalisation-summary or fees guide.
class TGuiaItemValidation : public TGuiaTissValidation {
 public:
  TGuiaItemValidation(std::string_view key, std::string versaoTiss, TTussRepository* tussManager,
                      TItemKind kind);

  using TGuiaTissValidation::Visit;
  void Visit(const binding::IGuiaSpSadtPtr& guia) override;
  void Visit(const binding::IGuiaResumoInternacaoPtr& guia) override;
  void Visit(const binding::IGuiaHonorariosPtr& guia) override;

 protected:
  TItemKind Kind() const { return FKind; }
  // The check of one item.
  virtual void CheckItem(const TGuiaItem& item, const std::string& numeroGuia) = 0;

  // Negative and more than two decimals are errors, the second with the fix to the rounded
  // value; a value with neither gets one success. The texts take the element's text and, for
  // decimals, the rounded value.
  struct TTwoDecimalsTexts {
    std::string_view Negative;
    std::string_view Decimals;
    std::string_view Valid;
  };
  void CheckTwoDecimals(const xml::Node<double>& value, const TTwoDecimalsTexts& texts,
                        const std::string& numeroGuia);

 private:
  // items: nothing when the guide lacks the list's element.
  void CheckList(const std::optional<std::vector<TGuiaItem>>& items, const std::string& numeroGuia);

  TItemKind FKind;
};

// The code is a term of TUSS tables 18, 19, 20 or 22 in force on the day of execution; on a
// consultation, the day of the consultation.
class TCodigoValidation : public TGuiaItemValidation {
 public:
  using TGuiaItemValidation::TGuiaItemValidation;
  using TGuiaItemValidation::Visit;
  void Visit(const binding::IGuiaConsultaPtr& guia) override;

 protected:
  void CheckItem(const TGuiaItem& item, const std::string& numeroGuia) override;

 private:
  void CheckCode(const xml::Node<xml::TDate>& dataReferencia,
                 const xml::Node<std::string>& codigoTabela,
                 const xml::Node<std::string>& codigoProcedimento, const std::string& numeroGuia);
};

// The quantity is above zero.
class TQuantidadeValidation : public TGuiaItemValidation {
 public:
  using TGuiaItemValidation::TGuiaItemValidation;

 protected:
  void CheckItem(const TGuiaItem& item, const std::string& numeroGuia) override;
};

// The reduction or increase factor is above zero.
class TFatorReducaoAcrescimoValidation : public TGuiaItemValidation {
 public:
  using TGuiaItemValidation::TGuiaItemValidation;

 protected:
  void CheckItem(const TGuiaItem& item, const std::string& numeroGuia) override;
};

// The unit value is not negative and has at most two decimals.
class TValorUnitarioValidation : public TGuiaItemValidation {
 public:
  using TGuiaItemValidation::TGuiaItemValidation;

 protected:
  void CheckItem(const TGuiaItem& item, const std::string& numeroGuia) override;
};

// The total is not negative and equals factor x quantity x unit value; on a consultation, the
// procedure's value is not negative and has at most two decimals.
class TValorTotalValidation : public TGuiaItemValidation {
 public:
  using TGuiaItemValidation::TGuiaItemValidation;
  using TGuiaItemValidation::Visit;
  void Visit(const binding::IGuiaConsultaPtr& guia) override;

 protected:
  void CheckItem(const TGuiaItem& item, const std::string& numeroGuia) override;
};

// A check bound to one list of items.
template <class TCheck, TItemKind Kind>
class TGuiaItemRule final : public TCheck {
 public:
  TGuiaItemRule(std::string_view key, std::string versaoTiss, TTussRepository* tussManager)
      : TCheck(key, std::move(versaoTiss), tussManager, Kind) {}
};

using TProcedimentosCodigoValidation = TGuiaItemRule<TCodigoValidation, TItemKind::Procedimento>;
using TProcedimentosQuantidadeValidation =
    TGuiaItemRule<TQuantidadeValidation, TItemKind::Procedimento>;
using TProcedimentosFatorReducaoAcrescimoValidation =
    TGuiaItemRule<TFatorReducaoAcrescimoValidation, TItemKind::Procedimento>;
using TProcedimentosValorUnitarioValidation =
    TGuiaItemRule<TValorUnitarioValidation, TItemKind::Procedimento>;
using TProcedimentosValorTotalValidation =
    TGuiaItemRule<TValorTotalValidation, TItemKind::Procedimento>;
using TDespesasCodigoValidation = TGuiaItemRule<TCodigoValidation, TItemKind::Despesa>;
using TDespesasQuantidadeValidation = TGuiaItemRule<TQuantidadeValidation, TItemKind::Despesa>;
using TDespesasFatorReducaoAcrescimoValidation =
    TGuiaItemRule<TFatorReducaoAcrescimoValidation, TItemKind::Despesa>;
using TDespesasValorUnitarioValidation =
    TGuiaItemRule<TValorUnitarioValidation, TItemKind::Despesa>;
using TDespesasValorTotalValidation = TGuiaItemRule<TValorTotalValidation, TItemKind::Despesa>;

}  // namespace vexa::tiss::validation
