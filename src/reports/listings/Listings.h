#pragma once

#include <filesystem>
#include <vector>

#include "reports/framework/DatasetReport.h"
#include "reports/rows/GuiaMonitoramentoRows.h"
#include "reports/rows/GuiaTissRows.h"
#include "xml/XmlMessage.h"

// The three listings: the guides of a guide batch, the guides of a monitoring file with their
// procedures, and the validation messages of a file.
namespace vexa::reports {

class TListagemGuiasTissReport final : public TDatasetReport {
 public:
  TListagemGuiasTissReport(const std::filesystem::path& fileName,
                           tiss::binding::IArquivoTiss* arquivoTiss,
                           std::vector<rows::TGuiaTissRow> guias, TReportSettings settings);
  std::string Name() const override { return "report.guiastiss"; }

 protected:
  const TListingLayout& Layout() const override;
};

class TListagemGuiasMonitoramentoReport final : public TDatasetReport {
 public:
  TListagemGuiasMonitoramentoReport(const std::filesystem::path& fileName,
                                    tiss::binding::IArquivoTiss* arquivoTiss,
                                    std::vector<rows::TGuiaMonitoramentoRow> guias,
                                    TReportSettings settings);
  std::string Name() const override { return "report.guiasmonitoramento"; }

 protected:
  const TListingLayout& Layout() const override;
};

// One row per message: its position from 1 and its text (prefix and reason) in full.
struct TMensagemRow {
  int Id = 0;
  std::string Msg;
};
std::vector<TMensagemRow> MensagemRows(const std::vector<xml::IXmlMessagePtr>& messages);

class TMensagensReport final : public TDatasetReport {
 public:
  TMensagensReport(const std::filesystem::path& fileName, tiss::binding::IArquivoTiss* arquivoTiss,
                   std::vector<TMensagemRow> mensagens, TReportSettings settings);
  std::string Name() const override { return "report.mensagens"; }

 protected:
  const TListingLayout& Layout() const override;
};

}  // namespace vexa::reports
