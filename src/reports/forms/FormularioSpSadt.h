#pragma once

#include "reports/forms/FormReport.h"

namespace vexa::reports::forms {

// The SP/SADT guide: five procedure lines and four lines of professionals a page, as many pages
// as the longer of the two needs.
class TFormularioSpSadtReport final : public TFormularioReport {
 public:
  using TFormularioReport::TFormularioReport;
  std::string Name() const override { return "report.formulario.spsadt"; }

 protected:
  const TFormLayout& Layout() const override;
  void PreencherDTO(tiss::binding::IGuiaTiss& guia, std::vector<TFormRecord>& pages) const override;
};

}  // namespace vexa::reports::forms
