#pragma once

#include "reports/forms/FormReport.h"

namespace vexa::reports::forms {

// The dental treatment guide: twenty procedure rows a page, as many pages as its procedures
// need.
class TFormularioOdontoReport final : public TFormularioReport {
 public:
  using TFormularioReport::TFormularioReport;
  std::string Name() const override { return "report.formulario.odonto"; }

 protected:
  const TFormLayout& Layout() const override;
  void PreencherDTO(tiss::binding::IGuiaTiss& guia, std::vector<TFormRecord>& pages) const override;
};

}  // namespace vexa::reports::forms
