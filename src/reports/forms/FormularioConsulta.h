/*
 * Declares the consultation report, which adds only its name, its layout and the mapping of a
 * guide to a record; paging and drawing stay in the base class.
 */
#pragma once

#include "reports/forms/FormReport.h"

namespace vexa::reports::forms {

// The consultation guide: one page a guide.
class TFormularioConsultaReport final : public TFormularioReport {
 public:
  using TFormularioReport::TFormularioReport;
  std::string Name() const override { return "report.formulario.consulta"; }

 protected:
  const TFormLayout& Layout() const override;
  void PreencherDTO(tiss::binding::IGuiaTiss& guia, std::vector<TFormRecord>& pages) const override;
};

}  // namespace vexa::reports::forms
