#include "reports/framework/Report.h"

#include <fmt/format.h>

#include "platform/Funcoes.h"
#include "reports/framework/PageFrame.h"
#include "tiss/model/BindingInterfaces.h"

namespace vexa::reports {

std::vector<TGrupo> CriarGrupos(const std::filesystem::path& fileName,
                                tiss::binding::IArquivoTiss* arquivoTiss) {
  std::string folder = fileName.parent_path().string();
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

void TReportBase::Run() {
  if (FDocument) return;
  TReportContent content = Build();
  page::TPageDocument::TPageMaker makePage = std::move(content.MakePage);
  if (ShowPageHeaderAndFooter()) {
    makePage = [body = std::move(makePage),
                frame =
                    TPageFrame(content.Size, FSettings.Footer,
                               FSettings.GeneratedAt.value_or(std::chrono::system_clock::now())),
                count = content.PageCount](int index) {
      page::TPage page = body(index);
      frame.Add(page, index, count);
      return page;
    };
  }
  FSheets = std::move(content.Sheets);
  FDocument = std::make_shared<page::TPageDocument>(std::move(content.Title), content.Size,
                                                    content.PageCount, std::move(makePage));
}

page::TPageDocumentPtr TReportBase::Document() {
  Run();
  return FDocument;
}

const std::vector<sheet::TSheet>& TReportBase::Sheets() {
  Run();
  return *FSheets;
}

}  // namespace vexa::reports
