#pragma once

#include "reports/forms/FormReport.h"

namespace vexa::reports::forms {

// The fees guide: ten procedure rows and five rows of executing professionals a page, as many
// pages as the longer of the two needs.
class TFormularioHonorariosReport final : public TFormularioReport {
 public:
  using TFormularioReport::TFormularioReport;
  std::string Name() const override { return "report.formulario.honorarios"; }

 protected:
  const TFormLayout& Layout() const override;
  void PreencherDTO(tiss::binding::IGuiaTiss& guia, std::vector<TFormRecord>& pages) const override;
};

}  // namespace vexa::reports::forms
