/*
 * Fills the page records of the dental treatment guide, with twenty procedures a page.
 * CabecalhoERodape gathers the boxes that repeat, and PreencherDTO copies them for each page
 * before PreencherProcedimento adds the rows. The index of the next procedure lives outside the
 * page loop, so the rows continue where the page before stopped. Flags and totals that the guide
 * leaves out stay blank, while absent amounts in a row print as zero.
 */
#include "reports/forms/FormularioOdonto.h"

#include "reports/forms/FormBoxes.h"
#include "reports/forms/FormTables.h"
#include "reports/forms/FormValues.h"

namespace vexa::reports::forms {
namespace {

using namespace tiss::binding;

constexpr int kLinhasProcedimento = 20;
// The row labels of this form spell the row with two digits: "Campo30_seq01".
constexpr int kDigitosRotulo = 2;

// Boxes 1 to 29 and 43 to 49: the same on every page of the guide.
TFormRecord CabecalhoERodape(IGuiaOdonto& guia) {
  TFormRecord dto;
  // Shared with other boxes' code through FormBoxes.h; the assignments after it would replace an
  // entry of the same name.
  PreencherIdentificacaoGuia(*guia.Cabecalho(), *guia.DadosAutorizacao(), dto);
  dto[Campo(3)] = Texto(guia.NumeroGuiaPrincipal());
  const auto beneficiario = guia.DadosBeneficiario();
  dto[Campo(8)] = Texto(beneficiario->NumeroCarteira());
  dto[Campo(9)] = Texto(beneficiario->Plano());
  dto[Campo(10)] = Texto(beneficiario->NomeEmpresa());
  dto[Campo(12)] = Texto(beneficiario->NumeroCNS());
  dto[Campo(13)] = Texto(beneficiario->NomeBeneficiario());
  dto[Campo(14)] = Texto(beneficiario->NumeroTelefone());
  dto[Campo(15)] = Texto(beneficiario->NomeTitular());
  dto[Campo(16)] = Texto(beneficiario->AtendimentoRN());
  const auto profissionais = guia.ProfissionaisResponsaveis();
  dto[Campo(17)] = Texto(profissionais->NomeProfissionalSolicitante());
  dto[Campo(18)] = Texto(profissionais->CroSolicitante());
  dto[Campo(19)] = Texto(profissionais->UfSolicitante());
  dto[Campo(20)] = Texto(profissionais->CbosSolicitante());
  dto[Campo(21)] = Texto(profissionais->CodigoProfissionalExecutante());
  dto[Campo(22)] = Texto(profissionais->NomeProfissionalExecutante());
  dto[Campo(23)] = Texto(profissionais->CroExecutante());
  dto[Campo(24)] = Texto(profissionais->UfExecutante());
  dto[Campo(25)] = Texto(profissionais->CnesExecutante());
  dto[Campo(26)] = Texto(profissionais->NomeProfissionalExecutante2());
  dto[Campo(27)] = Texto(profissionais->CroExecutante2());
  dto[Campo(28)] = Texto(profissionais->UfExecutante2());
  dto[Campo(29)] = Texto(profissionais->CbosExecutante2());
  dto[Campo(43)] = Data(guia.DataTerminoTratamento());
  dto[Campo(44)] = Texto(guia.TipoAtendimento());
  dto[Campo(45)] = Texto(guia.TipoFaturamento());
  dto[Campo(46)] = ValorSePresente(guia.QuantidadeTotalUS());
  // Goes through the amount format, so the total always has two decimals where a format can show
  // it, while the quantities in the rows may show up to four.
  dto[Campo(47)] = ValorSePresente(guia.ValorTotalProc());
  dto[Campo(48)] = ValorSePresente(guia.ValorTotalFranquia());
  dto[Campo(49)] = Texto(guia.Observacao());
  return dto;
}

// The tooth when the procedure names one, else the region.
std::string DenteOuRegiao(IDenteRegiao& denteRegiao) {
  // The presence of the tooth element decides: if it is there but empty, the box stays empty and
  // the region is not used.
  if (denteRegiao.CodigoDente().HasNode()) return Texto(denteRegiao.CodigoDente());
  return Texto(denteRegiao.CodigoRegiao());
}

// "S" or "N" when the flag is there, empty when it is not.
std::string SimOuNao(const xml::Node<bool>& node) {
  // Three outcomes are kept apart: a missing flag must not print as "N", which would state a
  // refusal.
  if (!node.HasNode()) return {};
  return node.ValueOrDefault() ? "S" : "N";
}

// `linha` (1 to 20) names the fields of the page, `numero` is the label counted over the guide.
// Procedure 21 comes first on page 2: "Campo30_seq01" holds "21 - ".
void PreencherProcedimento(IProcedimentoOdonto& procedimento, int linha, int numero,
                           TFormRecord& dto) {
  const auto solicitado = procedimento.ProcedimentoSolicitado();
  dto[CampoSeq(30, linha, kDigitosRotulo)] = RotuloLinha(numero);
  dto[Campo(30, linha)] = Texto(solicitado->CodigoTabela());
  dto[Campo(31, linha)] = Texto(solicitado->CodigoProcedimento());
  dto[Campo(32, linha)] = Texto(solicitado->DescricaoProcedimento());
  dto[Campo(33, linha)] = DenteOuRegiao(*procedimento.DenteRegiao());
  dto[Campo(34, linha)] = Texto(procedimento.DenteFace());
  dto[Campo(35, linha)] = Quantidade(procedimento.QuantidadeProcedimento());
  dto[Campo(36, linha)] = Quantidade(procedimento.QuantidadeUS());
  // Both quantities keep the decimals they have, up to four, and print a zero when absent.
  dto[Campo(37, linha)] = Valor(procedimento.ValorProcedimento());
  dto[Campo(38, linha)] = Valor(procedimento.ValorFanquia());
  dto[Campo(39, linha)] = SimOuNao(procedimento.Autorizado());
  dto[Campo(41, linha)] = Data(procedimento.DataRealizacao());
}

}  // namespace

const TFormLayout& TFormularioOdontoReport::Layout() const {
  return FormLayout("odonto");
}

void TFormularioOdontoReport::PreencherDTO(IGuiaTiss& guia, std::vector<TFormRecord>& pages) const {
  // Checked before anything is built, so a guide of another kind adds no page.
  auto& odonto = GuiaDoFormulario<IGuiaOdonto>(
      guia, "O formulário odontológico imprime somente guias de tratamento odontológico.");
  // Built once, because these boxes do not depend on the page.
  const TFormRecord fixos = CabecalhoERodape(odonto);
  const auto procedimentos = odonto.ProcedimentosExecutados();
  const int quantidade = procedimentos->Count();
  // 45 procedures give 3 pages with 20, 20 and 5 rows. A guide without procedures still gets one
  // page with the repeated boxes.
  const int paginas = QuantidadePaginas({{quantidade, kLinhasProcedimento}});
  int proximo = 0;
  for (int pagina = 0; pagina < paginas; ++pagina) {
    // Has to be a fresh copy for each page: reusing one record would leave rows of a full page
    // standing on a shorter last page.
    TFormRecord dto = fixos;
    PreencherLinhas(proximo, quantidade, kLinhasProcedimento, [&](int linha, int indice) {
      PreencherProcedimento(*procedimentos->GetItem(indice), linha, indice + 1, dto);
    });
    // The record is added only when its rows are filled. The move is harmless, as the next pass
    // starts from `fixos` again.
    pages.push_back(std::move(dto));
  }
}

}  // namespace vexa::reports::forms
