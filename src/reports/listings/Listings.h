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
  std::size_t RecordCount() const override { return FGuias.size(); }
  TListingRecord Record(std::size_t index) const override;

 private:
  std::vector<rows::TGuiaTissRow> FGuias;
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
  std::size_t RecordCount() const override { return FGuias.size(); }
  TListingRecord Record(std::size_t index) const override;
  std::size_t DetailCount(std::size_t index) const override {
    return FGuias[index].Procedimentos.size();
  }

 private:
  std::vector<rows::TGuiaMonitoramentoRow> FGuias;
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
  std::size_t RecordCount() const override { return FMensagens.size(); }
  TListingRecord Record(std::size_t index) const override;

 private:
  std::vector<TMensagemRow> FMensagens;
};

}  // namespace vexa::reports
