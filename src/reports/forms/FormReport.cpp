#include "reports/forms/FormReport.h"

#include <fmt/format.h>

#include <stdexcept>
#include <typeinfo>

#include "reports/rows/ArquivoRows.h"
#include "tiss/model/PtBrFormat.h"

namespace vexa::reports::forms {
namespace {

using namespace tiss::binding;

// Absent elements read as empty texts.
template <class T>
std::string Text(const xml::Node<T>& node) {
  return node.ValueOrDefault();
}

// "dd/mm/yyyy", only when the element is there.
std::string Date(const xml::Node<xml::TDate>& node) {
  return node.HasNode() ? tiss::TPtBrFormat::Date(node.ValueOrDefault()) : std::string();
}

// "#,0.00"; zero when absent.
std::string Amount(const xml::Node<double>& node) {
  return tiss::TPtBrFormat::Number(node.ValueOrDefault(), 2);
}

// The first of the contracted party's identifications that the guide holds, as written.
std::string CodigoContratado(IContratadoDados& contratado) {
  if (contratado.CodigoPrestadorNaOperadora().HasNode()) {
    return contratado.CodigoPrestadorNaOperadora();
  }
  if (contratado.Cpf().HasNode()) return contratado.Cpf();
  if (contratado.Cnpj().HasNode()) return contratado.Cnpj();
  return {};
}

// One sheet a page: box number, box title and value.
sheet::TSheet RecordSheet(const TFormLayout& layout, const TFormRecord& record, std::size_t page) {
  sheet::TSheet sheet;
  sheet.Name = fmt::format("Página {}", page);
  sheet.Columns = {{12}, {90}, {80}};
  sheet::TCellStyle heading;
  heading.Font.Bold = true;
  int row = 0;
  sheet.SetCell({row, 0, 0, std::string("Campo"), heading});
  sheet.SetCell({row, 1, 1, std::string("Título"), heading});
  sheet.SetCell({row++, 2, 2, std::string("Valor"), heading});
  for (const TFormBox& box : layout.Boxes) {
    const auto value = record.find(box.Field);
    sheet.SetCell({row, 0, 0, static_cast<double>(box.Number), {}});
    sheet.SetCell({row, 1, 1, box.Title, {}});
    sheet.SetCell({row++, 2, 2, value == record.end() ? std::string() : value->second, {}});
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

std::vector<TFormRecord> TFormularioReport::CriarDTOs() const {
  const IArquivoTissPtr arquivo = FArquivoTiss.lock();
  const ILoteGuiasPtr lote = arquivo ? rows::LoteGuiasOf(*arquivo) : nullptr;
  if (!lote) throw std::bad_cast();
  std::vector<TFormRecord> pages;
  for (const IGuiaTissPtr& guia : lote->Guias()) {
    if (FGuiaNodeId == kTodasAsGuias) {
      PreencherDTO(*guia, pages);
      continue;
    }
    const xml::IXmlNodePtr node = guia->Node();
    if (node && node->Id() == FGuiaNodeId) {
      PreencherDTO(*guia, pages);
      return pages;
    }
  }
  // An empty form would read as a guide without data.
  if (FGuiaNodeId != kTodasAsGuias) {
    throw EGuiaNaoEncontrada(
        fmt::format("A guia selecionada (nó {}) não está no lote.", FGuiaNodeId));
  }
  return pages;
}

TReportContent TFormularioReport::Build() {
  const TFormLayout& layout = Layout();
  TReportContent content;
  content.Title = layout.Title;
  content.Size = page::kA4Landscape;
  const std::vector<TFormRecord> records = CriarDTOs();
  for (std::size_t i = 0; i < records.size(); ++i) {
    content.Pages.push_back(FormPage(layout, records[i]));
    content.Sheets.push_back(RecordSheet(layout, records[i], i + 1));
  }
  return content;
}

const TFormLayout& TFormularioConsultaReport::Layout() const {
  return FormLayout("consulta");
}

void TFormularioConsultaReport::PreencherDTO(IGuiaTiss& guia,
                                             std::vector<TFormRecord>& pages) const {
  auto* guiaConsulta = dynamic_cast<IGuiaConsulta*>(&guia);
  if (!guiaConsulta) {
    throw std::invalid_argument("O formulário de consulta imprime somente guias de consulta.");
  }
  IGuiaConsulta& consulta = *guiaConsulta;
  TFormRecord& dto = pages.emplace_back();
  const auto cabecalho = consulta.Cabecalho();
  dto["Campo01"] = Text(cabecalho->RegistroAns());
  dto["Campo02"] = Text(cabecalho->NumeroGuiaPrestador());
  dto["Campo03"] = Text(consulta.NumeroGuiaOperadora());
  const auto beneficiario = consulta.DadosBeneficiario();
  dto["Campo04"] = Text(beneficiario->NumeroCarteira());
  dto["Campo06"] = Text(beneficiario->AtendimentoRN());
  dto["Campo07"] = Text(beneficiario->NomeBeneficiario());
  dto["Campo08"] = Text(beneficiario->NumeroCNS());
  const auto contratado = consulta.ContratadoExecutante();
  dto["Campo09"] = CodigoContratado(*contratado);
  dto["Campo10"] = Text(contratado->Nome());
  dto["Campo11"] = Text(contratado->CNES());
  const auto profissional = consulta.ProfissionalExecutante();
  dto["Campo12"] = Text(profissional->Nome());
  dto["Campo13"] = Text(profissional->Conselho());
  dto["Campo14"] = Text(profissional->NumeroConselho());
  dto["Campo15"] = Text(profissional->UF());
  dto["Campo16"] = Text(profissional->CBOS());
  dto["Campo17"] = Text(consulta.IndicacaoAcidente());
  const auto atendimento = consulta.DadosAtendimento();
  dto["Campo18"] = Date(atendimento->DataAtendimento());
  dto["Campo19"] = Text(atendimento->TipoConsulta());
  const auto procedimento = atendimento->Procedimento();
  dto["Campo20"] = Text(procedimento->CodigoTabela());
  dto["Campo21"] = Text(procedimento->CodigoProcedimento());
  dto["Campo22"] = Amount(procedimento->ValorProcedimento());
  dto["Campo23"] = Text(consulta.Observacao());
}

}  // namespace vexa::reports::forms
