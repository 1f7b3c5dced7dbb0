#pragma once

#include "reports/forms/FormReport.h"

namespace vexa::reports::forms {

// The hospitalisation summary guide: ten procedure rows and eight team rows a page, as many
// pages as the longer of the two needs.
class TFormularioResumoInternacaoReport final : public TFormularioReport {
 public:
  using TFormularioReport::TFormularioReport;
  std::string Name() const override { return "report.formulario.internacao"; }

 protected:
  const TFormLayout& Layout() const override;
  void PreencherDTO(tiss::binding::IGuiaTiss& guia, std::vector<TFormRecord>& pages) const override;
};

}  // namespace vexa::reports::forms
