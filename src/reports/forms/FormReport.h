#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "reports/forms/FormLayout.h"
#include "reports/framework/Report.h"
#include "tiss/model/BindingInterfaces.h"

// The paper guide forms: a report that turns the guides of a batch into page records and draws
// its form once per record. Without the shared page header and footer; its spreadsheet holds
// one sheet a page of box number, box title and value.
namespace vexa::reports::forms {

// The node id that stands for every guide of the batch.
inline constexpr int64_t kTodasAsGuias = -1;

// A node id that names no guide of the batch.
class EGuiaNaoEncontrada : public EReportNotApplicable {
 public:
  using EReportNotApplicable::EReportNotApplicable;
};

class TFormularioReport : public TReportBase {
 public:
  // The binding is read during the run: the caller keeps it until the report has run.
  TFormularioReport(const std::filesystem::path& fileName,
                    tiss::binding::IArquivoTissPtr arquivoTiss, int64_t guiaNodeId,
                    TReportSettings settings);

  // The page records of the guide (or of every guide), in print order. EGuiaNaoEncontrada for a
  // node id that matches no guide; std::invalid_argument for a guide of another kind than the
  // form's; std::bad_cast for a file that is no guide batch.
  std::vector<TFormRecord> CriarDTOs() const;

 protected:
  // The page records of one guide, with its number for the continuation sheet.
  struct TGuiaPaginas {
    std::string NumeroGuia;
    std::vector<TFormRecord> Pages;
  };
  // CriarDTOs guide by guide.
  std::vector<TGuiaPaginas> PaginasPorGuia() const;

  bool ShowPageHeaderAndFooter() const override { return false; }
  virtual const TFormLayout& Layout() const = 0;
  // Appends the pages of one guide.
  virtual void PreencherDTO(tiss::binding::IGuiaTiss& guia,
                            std::vector<TFormRecord>& pages) const = 0;

 private:
  TReportContent Build() final;

  std::weak_ptr<tiss::binding::IArquivoTiss> FArquivoTiss;
  int64_t FGuiaNodeId;
};

// The guide as the form's kind of guide; EReportNotApplicable with the message when it is not.
template <class TGuia>
TGuia& GuiaDoFormulario(tiss::binding::IGuiaTiss& guia, const char* message) {
  auto* guiaDoTipo = dynamic_cast<TGuia*>(&guia);
  if (!guiaDoTipo) throw EReportNotApplicable(message);
  return *guiaDoTipo;
}

}  // namespace vexa::reports::forms
