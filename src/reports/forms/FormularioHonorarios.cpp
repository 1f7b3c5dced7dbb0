/*
 * Fills the page records of the fees guide, whose two tables run on over the pages independently.
 * GuiaInteira builds the boxes that repeat, and each page starts as a copy of them. The procedures
 * advance through a shared index and the team members through one iterator, both living as long as
 * the guide's page loop. When one table is finished, its rows stay empty while the other goes on.
 */
#include "reports/forms/FormularioHonorarios.h"

#include "reports/forms/FormBoxes.h"
#include "reports/forms/FormTables.h"
#include "reports/forms/FormValues.h"

namespace vexa::reports::forms {
namespace {

using namespace tiss::binding;

constexpr int kLinhasProcedimento = 10;
constexpr int kLinhasEquipe = 5;
constexpr int kDigitosRotulo = 2;

// Boxes 1 to 16 and 37 to 39: the same on every page of the guide.
TFormRecord GuiaInteira(IGuiaHonorarios& guia) {
  TFormRecord dto;
  const auto cabecalho = guia.Cabecalho();
  dto[Campo(1)] = Texto(cabecalho->RegistroAns());
  dto[Campo(2)] = Texto(cabecalho->NumeroGuiaPrestador());
  dto[Campo(3)] = Texto(guia.GuiaSolicitacaoInternacao());
  const auto autorizacao = guia.DadosAutorizacao();
  dto[Campo(4)] = Texto(autorizacao->Senha());
  dto[Campo(5)] = Texto(autorizacao->NumeroGuiaOperadora());
  const auto beneficiario = guia.DadosBeneficiario();
  dto[Campo(6)] = Texto(beneficiario->NumeroCarteira());
  dto[Campo(7)] = Texto(beneficiario->NomeBeneficiario());
  dto[Campo(8)] = Texto(beneficiario->AtendimentoRN());
  const auto local = guia.LocalContratado();
  // The place of execution may be identified by a masked CPF or CNPJ when it has no code at the
  // operator.
  dto[Campo(9)] = CodigoNaOperadora(*local, TMascara::CpfCnpj);
  dto[Campo(10)] = Texto(local->Nome());
  dto[Campo(11)] = Texto(local->CNES());
  // The executing contractor has only its code at the operator: no CPF or CNPJ to fall back on.
  const auto executante = guia.ContratadoExecutante();
  dto[Campo(12)] = Texto(executante->CodigoPrestadorNaOperadora());
  dto[Campo(13)] = Texto(executante->Nome());
  dto[Campo(14)] = Texto(executante->CNES());
  const auto internacao = guia.DadosInternacao();
  dto[Campo(15)] = Data(internacao->DataInicioFaturamento());
  dto[Campo(16)] = Data(internacao->DataFimFaturamento());
  dto[Campo(37)] = Texto(guia.Observacao());
  // The total that the guide states, not a sum of its procedures.
  dto[Campo(38)] = ValorSePresente(guia.ValorTotalHonorarios());
  dto[Campo(39)] = Data(guia.DataEmissaoGuia());
  return dto;
}

}  // namespace

const TFormLayout& TFormularioHonorariosReport::Layout() const {
  return FormLayout("honorarios");
}

void TFormularioHonorariosReport::PreencherDTO(IGuiaTiss& guia,
                                               std::vector<TFormRecord>& pages) const {
  auto& honorarios = GuiaDoFormulario<IGuiaHonorarios>(
      guia, "O formulário de honorários imprime somente guias de honorários.");
  const TFormRecord guiaInteira = GuiaInteira(honorarios);
  const IProcedimentosExecutadosPtr procedimentos = honorarios.ProcedimentosRealizados();
  const int quantidade = procedimentos->Count();
  // The longer table decides: 12 procedures need 2 pages and 18 team members need 4, so the guide
  // gets 4 pages, the last two without procedures.
  const int paginas = QuantidadePaginas(
      {{quantidade, kLinhasProcedimento}, {QuantidadeEquipe(*procedimentos), kLinhasEquipe}});
  // One iterator serves all pages of the guide; a new one inside the loop would print the first
  // five members again on every page.
  TEquipeIterator equipe(procedimentos);
  int proximo = 0;
  for (int pagina = 0; pagina < paginas; ++pagina) {
    TFormRecord& dto = pages.emplace_back(guiaInteira);
    PreencherLinhas(proximo, quantidade, kLinhasProcedimento, [&](int linha, int indice) {
      PreencherProcedimentoExecutado(*procedimentos->GetProcedimento(indice), 17, linha, indice + 1,
                                     kDigitosRotulo, dto);
    });
    // `sequencia` is the number of the member's procedure in the guide, counted from 1 like the
    // procedure labels. It links the two tables even when the procedure and its member fall on
    // different pages.
    equipe.PreencherLinhas(kLinhasEquipe, [&](int linha, IEquipe& membro, int sequencia) {
      PreencherMembroEquipe(membro, 29, linha, sequencia, dto);
    });
  }
}

}  // namespace vexa::reports::forms
