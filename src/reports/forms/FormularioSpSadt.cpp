/*
 * Turns one SP/SADT guide into form records, one a page, keyed by box number. Each page gets a new
 * record with the header boxes, the next procedures, the next professionals and the totals, in
 * that order. Every procedure is written twice on its line, as requested and as executed. The
 * positions in both lists are kept outside the page loop, so a page continues where the previous
 * one ended.
 */
#include "reports/forms/FormularioSpSadt.h"

#include "reports/forms/FormBoxes.h"
#include "reports/forms/FormTables.h"
#include "reports/forms/FormValues.h"

namespace vexa::reports::forms {
namespace {

using namespace tiss::binding;

// Serves both the page count and the filling of the lines, so that the pages counted are enough
// for the procedures.
constexpr int kLinhasProcedimento = 5;
constexpr int kLinhasEquipe = 4;
// Follows the last box of the executed procedures, which take boxes 36 to 47.
constexpr int kPrimeiraCaixaEquipe = 48;
// The row labels of this form spell the row with one digit: "Campo24_seq1".
constexpr int kDigitosRotulo = 1;

// Boxes 1 to 23 and 29 to 35: the same on every page of the guide.
void PreencherCabecalho(IGuiaSpSadt& guia, TFormRecord& dto) {
  // Kept in a variable because box 3, the main guide's number, is read from the header too.
  const auto cabecalho = guia.Cabecalho();
  PreencherIdentificacaoGuia(*cabecalho, *guia.DadosAutorizacao(), dto);
  dto[Campo(3)] = Texto(cabecalho->GuiaPrincipal());
  PreencherBeneficiario(*guia.DadosBeneficiario(), dto);
  const auto solicitante = guia.DadosSolicitante();
  const auto contratadoSolicitante = solicitante->ContratadoSolicitante();
  dto[Campo(13)] = CodigoNaOperadora(*contratadoSolicitante, TMascara::CpfCnpj);
  dto[Campo(14)] = Texto(contratadoSolicitante->Nome());
  const auto profissional = solicitante->ProfissionalSolicitante();
  dto[Campo(15)] = Texto(profissional->Nome());
  dto[Campo(16)] = Texto(profissional->Conselho());
  dto[Campo(17)] = Texto(profissional->NumeroConselho());
  dto[Campo(18)] = Texto(profissional->UF());
  dto[Campo(19)] = Texto(profissional->CBOS());
  const auto solicitacao = guia.DadosSolicitacao();
  dto[Campo(21)] = Texto(solicitacao->CaraterAtendimento());
  dto[Campo(22)] = Data(solicitacao->DataSolicitacao());
  dto[Campo(23)] = Texto(solicitacao->IndicacaoClinica());
  const auto executante = guia.DadosExecutante();
  const auto contratadoExecutante = executante->ContratadoExecutante();
  dto[Campo(29)] = CodigoNaOperadora(*contratadoExecutante, TMascara::CpfCnpj);
  dto[Campo(30)] = Texto(contratadoExecutante->Nome());
  dto[Campo(31)] = Texto(executante->CNES());
  const auto atendimento = guia.DadosAtendimento();
  dto[Campo(32)] = Texto(atendimento->TipoAtendimento());
  dto[Campo(33)] = Texto(atendimento->IndicacaoAcidente());
  dto[Campo(34)] = Texto(atendimento->TipoConsulta());
  dto[Campo(35)] = Texto(atendimento->MotivoEncerramento());
}

// The requested (24 to 28) and the executed (36 to 47) procedure lines, both from the executed
// procedures.
void PreencherProcedimento(IProcedimento& procedimento, int linha, int numero, TFormRecord& dto) {
  // Here linha is the line on the page and chooses the boxes, while numero is the procedure's
  // place in the whole guide and is what gets printed.
  const auto identificacao = procedimento.Procedimento();
  dto[CampoSeq(24, linha, kDigitosRotulo)] = RotuloLinha(numero);
  dto[Campo(24, linha)] = Texto(identificacao->CodigoTabela());
  dto[Campo(25, linha)] = Texto(identificacao->CodigoProcedimento());
  dto[Campo(26, linha)] = Texto(identificacao->DescricaoProcedimento());
  // Boxes 27 and 28 both take the executed quantity, so they show the same figure on every line.
  dto[Campo(27, linha)] = Quantidade(procedimento.QuantidadeExecutada());
  dto[Campo(28, linha)] = Quantidade(procedimento.QuantidadeExecutada());
  // The same helper fills the summary guide's rows; only the first box, 36 here and 34 there, and
  // the digits of the row label differ.
  PreencherProcedimentoExecutado(procedimento, 36, linha, numero, kDigitosRotulo, dto);
}

// Boxes 58 to 65: the same on every page of the guide. The daily rates have no box here.
void PreencherTotais(IGuiaSpSadt& guia, TFormRecord& dto) {
  dto[Campo(58)] = Texto(guia.Observacao());
  const auto total = guia.ValorTotal();
  dto[Campo(59)] = ValorSePresente(total->ValorProcedimentos());
  dto[Campo(60)] = ValorSePresente(total->ValorTaxasAlugueis());
  dto[Campo(61)] = ValorSePresente(total->ValorMateriais());
  dto[Campo(62)] = ValorSePresente(total->ValorOPME());
  dto[Campo(63)] = ValorSePresente(total->ValorMedicamentos());
  dto[Campo(64)] = ValorSePresente(total->ValorGasesMedicinais());
  // The guide's own grand total, not a sum of boxes 59 to 64.
  dto[Campo(65)] = ValorSePresente(total->ValorTotalGeral());
}

}  // namespace

const TFormLayout& TFormularioSpSadtReport::Layout() const {
  return FormLayout("spsadt");
}

void TFormularioSpSadtReport::PreencherDTO(IGuiaTiss& guia, std::vector<TFormRecord>& pages) const {
  // Comes first because everything below needs the guide as an SP/SADT one; the text is the
  // message for a guide of another kind.
  auto& spSadt = GuiaDoFormulario<IGuiaSpSadt>(
      guia, "O formulário de SP/SADT imprime somente guias de SP/SADT.");
  const IProcedimentosExecutadosPtr procedimentos = spSadt.ProcedimentosExecutados();
  const int quantidade = procedimentos->Count();
  // With 6 procedures and 9 professionals, the procedures need 2 pages of five and the
  // professionals 3 pages of four: the guide takes 3 pages, and the third has no procedure lines.
  const int paginas = QuantidadePaginas(
      {{quantidade, kLinhasProcedimento}, {QuantidadeEquipe(*procedimentos), kLinhasEquipe}});
  // Must outlive the page loop, as must proximo: made anew for each page, they would start again
  // from the first professional and the first procedure.
  TEquipeIterator equipe(procedimentos);
  int proximo = 0;
  for (int pagina = 0; pagina < paginas; ++pagina) {
    // Starts empty on each page, so lines left unused on the last page hold nothing from the page
    // before.
    TFormRecord dto;
    PreencherCabecalho(spSadt, dto);
    PreencherLinhas(proximo, quantidade, kLinhasProcedimento, [&](int linha, int indice) {
      // The count runs on over the pages: the sixth procedure, index 5, opens the second page and
      // prints 6.
      PreencherProcedimento(*procedimentos->GetProcedimento(indice), linha, indice + 1, dto);
    });
    equipe.PreencherLinhas(kLinhasEquipe, [&](int linha, IEquipe& membro, int sequencia) {
      PreencherMembroEquipe(membro, kPrimeiraCaixaEquipe, linha, sequencia, dto);
    });
    // These are the amounts of the whole guide, not of the procedures on this page.
    PreencherTotais(spSadt, dto);
    // Moved only once all its boxes are filled; the next turn of the loop declares a new record.
    pages.push_back(std::move(dto));
  }
}

}  // namespace vexa::reports::forms
