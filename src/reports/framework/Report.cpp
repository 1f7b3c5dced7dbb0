/*
 * Turns the content that a derived class describes into page documents and worksheets, and keeps
 * what it has made. Prepare obtains the content, Run stores the pages for the default print
 * options, Document adds pages for other options on demand, and Sheets makes the worksheets
 * separately. Where two locks are held together, FSheetsMutex comes before FRunMutex and FRunMutex
 * before FDocumentsMutex; another order could deadlock.
 */
#include "reports/framework/Report.h"

#include <fmt/format.h>

#include "platform/Funcoes.h"
#include "reports/framework/PageFrame.h"
#include "reports/sheet/SheetPages.h"
#include "tiss/model/BindingInterfaces.h"

namespace vexa::reports {

std::vector<TGrupo> CriarGrupos(const std::filesystem::path& fileName,
                                tiss::binding::IArquivoTiss* arquivoTiss) {
  std::string folder = fileName.parent_path().string();
  // "/data/a.xml" gives "/data/"; a file in the root keeps its single "/", and a bare file name
  // leaves the folder empty.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<TGrupo> grupos{{"Informações Gerais",
                              {{"Nome", fileName.filename().string()},
                               {"Endereço", folder},
                               {"Tamanho", platform::TFuncoes::GetTamanhoArquivo(fileName)}}}};
  if (!arquivoTiss) return grupos;
  for (const tiss::IInformationGroupPtr& group : arquivoTiss->Informations()) {
    TGrupo grupo{group->Name(), {}};
    for (const tiss::IInformationValuePtr& value : group->Values()) {
      grupo.Valores.push_back({value->Description(), value->Value()});
    }
    grupos.push_back(std::move(grupo));
  }
  return grupos;
}

TReportBase::TReportBase(const std::filesystem::path& fileName,
                         tiss::binding::IArquivoTiss* arquivoTiss, TReportSettings settings)
    : FFileName(fileName),
      FGrupos(CriarGrupos(fileName, arquivoTiss)),
      FSettings(std::move(settings)) {}

// The caller must hold FRunMutex. If Build throws, FContent stays empty and the next call builds
// again. The generation time is fixed here, so pages made later for other options show the same
// one.
void TReportBase::Prepare() {
  if (FContent) return;
  FContent = Build();
  FTitle = FContent->Title;
  FSize = FContent->Size;
  FGeneratedAt = FSettings.GeneratedAt.value_or(std::chrono::system_clock::now());
}

void TReportBase::Run() {
  const std::lock_guard lock(FRunMutex);
  if (FRan) return;
  Prepare();
  if (FContent->MakePrintSheet) FPrintSheet = FContent->MakePrintSheet();
  // MakePage can be moved out of the content because FRan keeps a later call from reaching this
  // line.
  page::TPageDocumentPtr document =
      FPrintSheet ? PagesOf(FPrintSheet)
                  : Framed(FContent->PageCount, std::move(FContent->MakePage));
  const std::lock_guard documents(FDocumentsMutex);
  FDocuments.emplace(sheet::TPrintOptions{}, std::move(document));
  FRan = true;
}

page::TPageDocumentPtr TReportBase::Framed(int pageCount,
                                           page::TPageDocument::TPageMaker body) const {
  if (!ShowPageHeaderAndFooter()) {
    return std::make_shared<page::TPageDocument>(FTitle, FSize, pageCount, std::move(body));
  }
  auto framed = [body = std::move(body), frame = TPageFrame(FSize, FSettings.Footer, FGeneratedAt),
                 pageCount](int index) {
    page::TPage page = body(index);
    frame.Add(page, index, pageCount);
    return page;
  };
  return std::make_shared<page::TPageDocument>(FTitle, FSize, pageCount, std::move(framed));
}

page::TPageDocumentPtr TReportBase::PagesOf(
    std::shared_ptr<const sheet::TSheetPagination> pagination) const {
  // Read before the call below, since the lambda's capture moves the pointer away and arguments
  // have no fixed order of evaluation.
  const int count = pagination->PageCount();
  return Framed(
      count, [pagination = std::move(pagination)](int index) { return pagination->Page(index); });
}

page::TPageDocumentPtr TReportBase::Document(const sheet::TPrintOptions& options) {
  Run();
  const std::lock_guard lock(FDocumentsMutex);
  // Without a print sheet the map holds just the entry that Run stored, so it answers for whatever
  // options are asked.
  if (!FPrintSheet) return FDocuments.begin()->second;
  auto found = FDocuments.find(options);
  if (found == FDocuments.end()) {
    found = FDocuments.emplace(options, PagesOf(FPrintSheet->WithOptions(options))).first;
  }
  return found->second;
}

bool TReportBase::HasSheets() {
  const std::lock_guard run(FRunMutex);
  Prepare();
  return static_cast<bool>(FContent->MakeSheets);
}

const std::vector<sheet::TSheet>& TReportBase::Sheets() {
  const std::lock_guard lock(FSheetsMutex);
  if (FSheets) return *FSheets;
  // The maker is copied out so that FRunMutex is free again while the worksheets are made, and
  // pages can be run meanwhile. FSheetsMutex stays held, so a second caller waits for the same
  // result.
  std::function<std::vector<sheet::TSheet>()> makeSheets;
  {
    const std::lock_guard run(FRunMutex);
    Prepare();
    makeSheets = FContent->MakeSheets;
  }
  FSheets = makeSheets ? makeSheets() : std::vector<sheet::TSheet>{};
  return *FSheets;
}

}  // namespace vexa::reports
