#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "reports/framework/ReportFwd.h"
#include "reports/page/PageModel.h"
#include "reports/page/TextMetrics.h"
#include "reports/sheet/Sheet.h"
#include "tiss/model/ModelInterfacesFwd.h"

// The contract of every printable document and the base that the listings and the guide forms
// build on. A report is made once (Run) into an immutable page document, with the shared page
// header and footer, and, when first asked for, into the worksheets of its spreadsheet export,
// without them: each of the two is laid out only for the output that needs it. The run finds
// where the pages break; each page is drawn up when the screen, printer or PDF asks.
namespace vexa::reports {

namespace sheet {
class TSheetPagination;
}  // namespace sheet

// Raised with the reason when a report does not apply to the file: it has no such data, or a
// guide of another kind than the form's.
class EReportNotApplicable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IReport {
 public:
  virtual ~IReport() = default;
  // "report.guiastiss" and the like, for the usage log.
  virtual std::string Name() const = 0;
  // Builds the report's pages; does nothing when they are built already.
  virtual void Run() = 0;
  // The pages as the preview shows them, the printer prints them and the PDF holds them; runs
  // first when needed.
  page::TPageDocumentPtr Document() { return Document(sheet::TPrintOptions{}); }
  // The same with the worksheet's print options (grid lines, headings) as chosen; a report whose
  // pages are not a worksheet's has the same pages whatever the options.
  virtual page::TPageDocumentPtr Document(const sheet::TPrintOptions& options) = 0;
  // The worksheets of the spreadsheet export, made when first asked for (on a worker: a long
  // listing takes its time); raises what the report's build raises, as Run does.
  virtual const std::vector<sheet::TSheet>& Sheets() = 0;
  // Whether the report makes worksheets at all, without making them.
  virtual bool HasSheets() = 0;
};

struct TValor {
  std::string Descricao;
  std::string Valor;
};

struct TGrupo {
  std::string Nome;
  std::vector<TValor> Valores;
};

// The texts of the shared page footer.
struct TPageFooter {
  std::string RightsNotice = "© Morvessa TISS. Todos os direitos reservados.";
  // The maker's web address; printed only when set.
  std::string WebAddress;
};

// What every report needs besides its data.
struct TReportSettings {
  // How the fonts that the renderer draws with measure.
  std::shared_ptr<const page::ITextMetrics> Metrics;
  TPageFooter Footer;
  // "Gerado em ... às ...": the moment of the run when not set.
  std::optional<std::chrono::system_clock::time_point> GeneratedAt;
};

// The groups every report starts with: "Informações Gerais" (name, folder and size of the
// file), then the file's own summary groups in order.
std::vector<TGrupo> CriarGrupos(const std::filesystem::path& fileName,
                                tiss::binding::IArquivoTiss* arquivoTiss);

// The body of a report: its pages without the shared header and footer, or the worksheet they
// are printed from, and the worksheets of its spreadsheet export.
struct TReportContent {
  std::string Title;
  page::TPageSize Size = page::kA4Landscape;
  int PageCount = 0;
  page::TPageDocument::TPageMaker MakePage;
  // When set, makes the worksheet whose pages these are, paged with the print options asked
  // for, in place of PageCount and MakePage; called once, by the run.
  std::function<std::shared_ptr<const sheet::TSheetPagination>()> MakePrintSheet = {};
  // Makes the worksheets of the spreadsheet export; called once, when they are first asked for.
  // Not set: the report has none.
  std::function<std::vector<sheet::TSheet>()> MakeSheets = {};
};

class TReportBase : public IReport {
 public:
  // The binding is read here, for the groups, and not kept.
  TReportBase(const std::filesystem::path& fileName, tiss::binding::IArquivoTiss* arquivoTiss,
              TReportSettings settings);

  using IReport::Document;
  void Run() final;
  page::TPageDocumentPtr Document(const sheet::TPrintOptions& options) final;
  const std::vector<sheet::TSheet>& Sheets() final;
  bool HasSheets() final;

  const std::vector<TGrupo>& Grupos() const { return FGrupos; }
  const std::filesystem::path& FileName() const { return FFileName; }

  // The area between the shared header and footer.
  static constexpr double kTopMarginMm = 1.03125 * 25.4;
  static constexpr double kBottomMarginMm = 20;

 protected:
  const TReportSettings& Settings() const { return FSettings; }
  const page::ITextMetrics& Metrics() const { return *FSettings.Metrics; }
  // True (the default) adds the shared page header and footer to every page.
  virtual bool ShowPageHeaderAndFooter() const { return true; }
  // Says how the report's pages and worksheets are made; called once. What makes either is
  // called later, and only for the output that needs it.
  virtual TReportContent Build() = 0;

 private:
  // Builds the content once.
  void Prepare();
  // The pages with the shared header and footer, when the report shows them.
  page::TPageDocumentPtr Framed(int pageCount, page::TPageDocument::TPageMaker body) const;
  page::TPageDocumentPtr PagesOf(std::shared_ptr<const sheet::TSheetPagination> pagination) const;

  std::filesystem::path FFileName;
  std::vector<TGrupo> FGrupos;
  TReportSettings FSettings;
  // Held while the content is built and while the pages are laid out.
  std::mutex FRunMutex;
  std::optional<TReportContent> FContent;
  bool FRan = false;
  std::string FTitle;
  page::TPageSize FSize;
  std::chrono::system_clock::time_point FGeneratedAt;
  std::shared_ptr<const sheet::TSheetPagination> FPrintSheet;
  // The pages by print options, made when first asked for.
  std::mutex FDocumentsMutex;
  std::map<sheet::TPrintOptions, page::TPageDocumentPtr> FDocuments;
  // Held while the worksheets are made: apart from the pages, which the window keeps drawing.
  std::mutex FSheetsMutex;
  std::optional<std::vector<sheet::TSheet>> FSheets;
};

}  // namespace vexa::reports
