#pragma once

#include "reports/forms/FormReport.h"

namespace vexa::reports::forms {

// The annex of other expenses of SP/SADT and hospitalisation summary guides: ten items a page,
// with the guide's totals per group of expenses on every page.
class TFormularioAnexoOutrasDespesasReport final : public TFormularioReport {
 public:
  using TFormularioReport::TFormularioReport;
  std::string Name() const override { return "report.formulario.anexooutrasdespesas"; }

 protected:
  const TFormLayout& Layout() const override;
  void PreencherDTO(tiss::binding::IGuiaTiss& guia, std::vector<TFormRecord>& pages) const override;
};

}  // namespace vexa::reports::forms
