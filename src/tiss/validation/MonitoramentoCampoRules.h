#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tiss/validation/MonitoramentoGuias.h"
#include "tiss/validation/MonitoramentoLeitura.h"
#include "tiss/validation/ValidationMessages.h"

// The frame of the field rules of a monitoring guide, and the tables that say which rule checks
// under each field key.
namespace vexa::tiss::validation {

using TGuiaMonitoramentoRuleFactory = TValidationPtr (*)(std::string_view key,
                                                         const TGuiaMonitoramentoContext& context);

struct TGuiaMonitoramentoRuleEntry {
  // After "tiss.monitoramento.loteguias.guia.".
  std::string_view Key;
  TGuiaMonitoramentoRuleFactory Factory;
};

template <class TRule>
TValidationPtr NewGuiaMonitoramentoRule(std::string_view key,
                                        const TGuiaMonitoramentoContext& context) {
  return TValidation::New<TRule>(key, context);
}

// The field rules of the guide's own fields (010 to 049), of its values (050 to 061, 084) and
// of its procedures and packages (064 to 085).
std::span<const TGuiaMonitoramentoRuleEntry> GuiaCampoRules();
std::span<const TGuiaMonitoramentoRuleEntry> ValoresCampoRules();
std::span<const TGuiaMonitoramentoRuleEntry> ProcedimentosCampoRules();

enum class TExcerpt { With, Without };

// A rule on one field of one guide. Each visit starts without messages; every finding is an
// error naming the field, the guide's operator number and the element it points at. The rule
// reads the guide through the reading that the guide group shares among its rules, or through
// one of its own when visited alone.
class TCampoMonitoramentoValidation : public TGuiaMonitoramentoBaseValidation {
 public:
  using TGuiaMonitoramentoBaseValidation::TGuiaMonitoramentoBaseValidation;

  using TGuiaMonitoramentoBaseValidation::Visit;
  void Visit(const binding::IGuiaMonitoramentoPtr& guia) final;

 protected:
  virtual void Check(TLeituraGuia& guia) = 0;

  // The field number: the last three digits of the key ("010").
  std::string Campo() const;

  // An error pointing at element: its position and, with the excerpt, its XML trimmed; about
  // nothing in particular (line 0, no excerpt) when element is nothing.
  TLoteGuiasMonitoramentoValidationMessage& AddError(std::string reason,
                                                     const xml::IXmlNodePtr& element,
                                                     TExcerpt excerpt = TExcerpt::With);
  // The same, with the fix that writes value into element.
  void AddErrorWithFix(std::string reason, const xml::IXmlNodePtr& element, std::string value);

 private:
  // The guide being checked, during a visit.
  binding::IGuiaMonitoramento* FGuia = nullptr;
  // The text of the last error, which the next one shares when it says the same.
  std::optional<TMessageText> FLastReason;
};

// A field rule whose checks are rows of a table (each row naming its field): the rows of the
// rule's own field, run in table order.
template <class TRow>
class TCampoTabelaValidation : public TCampoMonitoramentoValidation {
 public:
  TCampoTabelaValidation(std::string_view key, const TGuiaMonitoramentoContext& context,
                         std::span<const TRow> table)
      : TCampoMonitoramentoValidation(key, context) {
    for (const TRow& row : table) {
      if (row.Campo == Campo()) FRows.push_back(&row);
    }
    if (FRows.empty()) throw std::logic_error("No check for " + Name());
  }

 protected:
  void Check(TLeituraGuia& guia) override {
    for (const TRow* row : FRows) CheckRow(guia, *row);
  }
  virtual void CheckRow(TLeituraGuia& guia, const TRow& row) = 0;

 private:
  std::vector<const TRow*> FRows;
};

// The text of an element exactly as the document holds it; empty for nothing.
std::string WrittenText(const xml::IXmlNodePtr& element);

// Codes are compared as exact texts.
template <class TCodes>
bool OneOf(const std::string& value, const TCodes& codes) {
  return std::find(codes.begin(), codes.end(), value) != codes.end();
}

}  // namespace vexa::tiss::validation
