/*
 * Fills the page records of the annex of other expenses for two kinds of guide that share a
 * template. PreencherDTO picks the guide's interface; PreencherAnexo then builds the fixed boxes
 * once, copies them to each page and has PreencherDespesa add up to ten items. The position in the
 * list of expenses is carried from page to page, so each item is printed once.
 */
#include "reports/forms/FormularioAnexoOutrasDespesas.h"

#include "reports/forms/FormTables.h"
#include "reports/forms/FormValues.h"

namespace vexa::reports::forms {
namespace {

using namespace tiss::binding;

constexpr int kLinhasDespesa = 10;
constexpr int kDigitosRotulo = 2;

// `linha` is the row on the page and names the fields; `numero` counts over the whole guide and is
// what the reader sees. The 13th item fills the fields of row 3 on page 2, where "Campo06_seq03"
// holds "13 - ".
void PreencherDespesa(IDespesa& despesa, int linha, int numero, TFormRecord& dto) {
  const auto executada = despesa.DespesaExecutada();
  dto[CampoSeq(6, linha, kDigitosRotulo)] = RotuloLinha(numero);
  dto[Campo(6, linha)] = Texto(despesa.CodigoDespesa());
  dto[Campo(7, linha)] = Data(executada->DataExecucao());
  // Boxes 8 and 9 are filled together or both stay empty.
  const THorario horario = Horario(executada->HoraInicial(), executada->HoraFinal());
  dto[Campo(8, linha)] = horario.Inicial;
  dto[Campo(9, linha)] = horario.Final;
  dto[Campo(10, linha)] = Texto(executada->CodigoTabela());
  dto[Campo(11, linha)] = Texto(executada->CodigoProcedimento());
  dto[Campo(12, linha)] = Quantidade(executada->QuantidadeExecutada());
  dto[Campo(13, linha)] = Texto(executada->UnidadeMedida());
  // An absent amount in an item prints as "0,00", unlike the totals of the guide, which stay
  // blank.
  dto[Campo(14, linha)] = Valor(executada->ReducaoAcrescimo());
  dto[Campo(15, linha)] = Valor(executada->ValorUnitario());
  dto[Campo(16, linha)] = Valor(executada->ValorTotal());
  dto[Campo(17, linha)] = Texto(executada->RegistroANVISA());
  dto[Campo(18, linha)] = Texto(executada->CodigoReferenciaFabricante());
  dto[Campo(19, linha)] = Texto(executada->AutorizacaoFuncionamento());
  // The caption is part of the record and not of the fixed form, so rows without an item show no
  // caption.
  dto[CampoSeq(20, linha, kDigitosRotulo)] = "20 - Descrição: ";
  dto[Campo(20, linha)] = Texto(executada->DescricaoProcedimento());
}

// The SP/SADT and the hospitalisation summary guides hold the annex's data under the same
// names.
template <class TGuia>
void PreencherAnexo(TGuia& guia, std::vector<TFormRecord>& pages) {
  // The header and the totals, the same on every page.
  TFormRecord guiaInteira;
  const auto cabecalho = guia.Cabecalho();
  guiaInteira[Campo(1)] = Texto(cabecalho->RegistroAns());
  guiaInteira[Campo(2)] = Texto(cabecalho->NumeroGuiaPrestador());
  const auto executante = guia.DadosExecutante();
  const auto contratado = executante->ContratadoExecutante();
  guiaInteira[Campo(3)] = CodigoNaOperadora(*contratado, TMascara::CpfCnpj);
  guiaInteira[Campo(4)] = Texto(contratado->Nome());
  guiaInteira[Campo(5)] = Texto(executante->CNES());
  // The totals that the guide states, not sums of the items listed.
  const auto total = guia.ValorTotal();
  guiaInteira[Campo(21)] = ValorSePresente(total->ValorGasesMedicinais());
  guiaInteira[Campo(22)] = ValorSePresente(total->ValorMedicamentos());
  guiaInteira[Campo(23)] = ValorSePresente(total->ValorMateriais());
  guiaInteira[Campo(24)] = ValorSePresente(total->ValorOPME());
  guiaInteira[Campo(25)] = ValorSePresente(total->ValorTaxasAlugueis());
  guiaInteira[Campo(26)] = ValorSePresente(total->ValorDiarias());
  guiaInteira[Campo(27)] = ValorSePresente(total->ValorTotalGeral());

  const IOutrasDespesasPtr despesas = guia.OutrasDespesas();
  const int quantidade = despesas->Count();
  // Declared outside the page loop, since PreencherLinhas moves it on: with 23 items it stands at
  // 10, 20 and 23 after the three pages.
  int proximo = 0;
  // The loop variable only counts the pages down. A guide without expenses still gets one page
  // with its header and totals.
  for (int pagina = QuantidadePaginas({{quantidade, kLinhasDespesa}}); pagina > 0; --pagina) {
    // The reference is good only until the next emplace_back, so it must not be kept beyond this
    // pass.
    TFormRecord& dto = pages.emplace_back(guiaInteira);
    PreencherLinhas(proximo, quantidade, kLinhasDespesa, [&](int linha, int indice) {
      PreencherDespesa(*despesas->GetDespesa(indice), linha, indice + 1, dto);
    });
  }
}

}  // namespace

const TFormLayout& TFormularioAnexoOutrasDespesasReport::Layout() const {
  return FormLayout("anexo");
}

void TFormularioAnexoOutrasDespesasReport::PreencherDTO(IGuiaTiss& guia,
                                                        std::vector<TFormRecord>& pages) const {
  // Other kinds of guide have no other expenses.
  constexpr const char* kSomenteSpSadtOuInternacao =
      "O anexo de outras despesas imprime somente guias de SP/SADT e de resumo de internação.";
  // Every kind other than the hospitalisation summary is tried as SP/SADT; the cast in
  // GuiaDoFormulario rejects the rest with the message above.
  if (guia.TipoGuia() == tiss::tgResumoInternacao) {
    PreencherAnexo(GuiaDoFormulario<IGuiaResumoInternacao>(guia, kSomenteSpSadtOuInternacao),
                   pages);
  } else {
    PreencherAnexo(GuiaDoFormulario<IGuiaSpSadt>(guia, kSomenteSpSadtOuInternacao), pages);
  }
}

}  // namespace vexa::reports::forms
