/*
 * Runs a guide form as a report and leaves the form's layout and the filling of its records to
 * derived classes. PaginasPorGuia walks the batch and has PreencherDTO turn each wanted guide into
 * page records; CriarDTOs flattens that result, while Build draws each record as a page and also
 * writes it to a sheet. Values that do not fit their box are collected per guide and printed after
 * that guide's own pages. The batch is held weakly, so it must still be alive when either of them
 * runs.
 */
#include "reports/forms/FormReport.h"

#include <fmt/format.h>

#include <iterator>
#include <typeinfo>

#include "reports/rows/ArquivoRows.h"

namespace vexa::reports::forms {
namespace {

using namespace tiss::binding;

sheet::TCellStyle Heading() {
  sheet::TCellStyle heading;
  heading.Font.Bold = true;
  return heading;
}

// One sheet a page: box number, box title and value; the table rows that hold a value, with
// their row number after the title.
sheet::TSheet RecordSheet(const TFormLayout& layout, const TFormRecord& record, std::size_t page) {
  sheet::TSheet sheet;
  sheet.Name = fmt::format("Página {}", page);
  sheet.Columns = {{12}, {90}, {80}};
  int row = 0;
  const auto add = [&](int number, const std::string& title, const std::string& value) {
    // Only the third cell advances the row, so the three cells of an entry stay side by side.
    sheet.SetCell({row, 0, 0, static_cast<double>(number), {}});
    sheet.SetCell({row, 1, 1, title, {}});
    sheet.SetCell({row++, 2, 2, value, {}});
  };
  sheet.SetCell({row, 0, 0, std::string("Campo"), Heading()});
  sheet.SetCell({row, 1, 1, std::string("Título"), Heading()});
  sheet.SetCell({row++, 2, 2, std::string("Valor"), Heading()});
  for (const TFormBox& box : layout.Boxes) {
    const auto value = record.find(box.Field);
    // A box without an entry in the record still gets its row, with an empty value, unlike the
    // table cells below.
    add(box.Number, box.Title, value == record.end() ? std::string() : value->second);
  }
  for (const TFormTable& table : layout.Tables) {
    for (int line = 1; line <= table.Rows; ++line) {
      for (const TFormColumn& column : table.Columns) {
        const std::string value = CellText(column, line, record);
        if (!value.empty()) add(column.Number, fmt::format("{} ({})", column.Title, line), value);
      }
    }
  }
  return sheet;
}

}  // namespace

TFormularioReport::TFormularioReport(const std::filesystem::path& fileName,
                                     IArquivoTissPtr arquivoTiss, int64_t guiaNodeId,
                                     TReportSettings settings)
    : TReportBase(fileName, arquivoTiss.get(), std::move(settings)),
      FArquivoTiss(arquivoTiss),
      FGuiaNodeId(guiaNodeId) {}

std::vector<TFormularioReport::TGuiaPaginas> TFormularioReport::PaginasPorGuia() const {
  // The lock keeps the binding alive until this method returns. An expired binding gives null and
  // ends in the same std::bad_cast as a file without a batch.
  const IArquivoTissPtr arquivo = FArquivoTiss.lock();
  const ILoteGuiasPtr lote = arquivo ? rows::LoteGuiasOf(*arquivo) : nullptr;
  if (!lote) throw std::bad_cast();
  std::vector<TGuiaPaginas> guias;
  const auto preencher = [&](IGuiaTiss& guia) {
    TGuiaPaginas& paginas = guias.emplace_back();
    paginas.NumeroGuia = guia.NumeroGuia();
    PreencherDTO(guia, paginas.Pages);
  };
  for (const IGuiaTissPtr& guia : lote->Guias()) {
    if (FGuiaNodeId == kTodasAsGuias) {
      preencher(*guia);
      continue;
    }
    const xml::IXmlNodePtr node = guia->Node();
    // A guide without a node can't be matched and is passed over; the first match ends the search.
    if (node && node->Id() == FGuiaNodeId) {
      preencher(*guia);
      return guias;
    }
  }
  // An empty form would read as a guide without data.
  if (FGuiaNodeId != kTodasAsGuias) {
    // Only a search for one guide gets here without a result. Printing all guides of an empty
    // batch returns an empty list instead.
    throw EGuiaNaoEncontrada(fmt::format(
        "A guia selecionada (nó {}) não está no lote: não há o que imprimir.", FGuiaNodeId));
  }
  return guias;
}

std::vector<TFormRecord> TFormularioReport::CriarDTOs() const {
  std::vector<TFormRecord> pages;
  for (TGuiaPaginas& guia : PaginasPorGuia()) {
    std::move(guia.Pages.begin(), guia.Pages.end(), std::back_inserter(pages));
  }
  return pages;
}

TReportContent TFormularioReport::Build() {
  const TFormLayout& layout = Layout();
  TReportContent content;
  content.Title = layout.TitleText();
  content.Size = page::kA4Landscape;
  std::vector<page::TPage> pages;
  // Shared with the MakeSheets closure, which is called after Build has returned.
  auto sheets = std::make_shared<std::vector<sheet::TSheet>>();
  // Each guide's pages, then its continuation sheet when a box could not hold its value.
  for (const TGuiaPaginas& guia : PaginasPorGuia()) {
    std::vector<TContinuedValue> continued;
    for (std::size_t i = 0; i < guia.Pages.size(); ++i) {
      const std::size_t before = continued.size();
      pages.push_back(FormPage(layout, guia.Pages[i], Metrics(), &continued));
      for (std::size_t c = before; c < continued.size(); ++c) {
        // FormPage only appends, so the entries from `before` on belong to this page. If page 1
        // leaves two values, entries 0 and 1 get Page 1, and page 2 starts at entry 2.
        continued[c].Page = static_cast<int>(i) + 1;
      }
      // Sheet numbers run on over all guides, while Page above starts again at 1 for each guide.
      // Continuation pages get no sheet.
      sheets->push_back(RecordSheet(layout, guia.Pages[i], sheets->size() + 1));
    }
    for (page::TPage& sheetPage :
         ContinuationPages(layout, guia.NumeroGuia, continued, guia.Pages.size() > 1, Metrics())) {
      pages.push_back(std::move(sheetPage));
    }
  }
  // The count has to be taken before the next line moves the pages away.
  content.PageCount = static_cast<int>(pages.size());
  content.MakePage = page::StoredPages(std::move(pages));
  content.MakeSheets = [sheets] { return *sheets; };
  return content;
}

}  // namespace vexa::reports::forms
