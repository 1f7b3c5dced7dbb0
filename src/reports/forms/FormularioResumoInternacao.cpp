/*
 * Turns one hospitalisation summary guide into form records, one a page, keyed by box number. The
 * boxes that repeat are filled once into a base record, and each page starts as a copy of it and
 * then gets its own share of procedures and team members. The two lists advance independently from
 * page to page, so one may run out while the other still fills rows.
 */
#include "reports/forms/FormularioResumoInternacao.h"

#include "reports/forms/FormBoxes.h"
#include "reports/forms/FormTables.h"
#include "reports/forms/FormValues.h"

namespace vexa::reports::forms {
namespace {

using namespace tiss::binding;

// Used both to count the pages and to fill them; the two uses must agree, or procedures would be
// left out or pages come out short.
constexpr int kLinhasProcedimento = 10;
constexpr int kLinhasEquipe = 8;
// The procedure rows are boxes 34 to 45, the team rows boxes 46 to 53.
constexpr int kPrimeiraCaixaProcedimento = 34;
// A procedure row takes twelve boxes, so the team starts at 34 + 12 = 46.
constexpr int kPrimeiraCaixaEquipe = 46;
// The row labels of this form spell the row with two digits: "Campo34_seq01".
constexpr int kDigitosRotulo = 2;

// The four values of a birth or death declaration, in the order of boxes 30 to 33.
using TValorDeclaracao = xml::Node<std::string> (IDeclaracao::*)();
// The order is the box order: PreencherCabecalho counts up from box 30 through this table, so
// moving an entry moves its value to another box.
constexpr TValorDeclaracao kValoresDeclaracao[] = {
    &IDeclaracao::DeclaracaoNascido,
    &IDeclaracao::DiagnosticoObito,
    &IDeclaracao::DeclaracaoObito,
    &IDeclaracao::IndicadorDORN,
};

// The value of the first declaration that holds one of that kind; empty when none does.
std::string PrimeiraDeclaracao(TValorDeclaracao valor,
                               xml::IXmlBindingComplexList<IDeclaracao>& declaracoes) {
  // Each kind of value is searched for on its own, so boxes 30 to 33 may come from different
  // declarations: if the first holds only DeclaracaoNascido and the second only DiagnosticoObito,
  // box 30 is filled from the first and box 31 from the second. Later values of the same kind are
  // not printed.
  for (const auto& declaracao : declaracoes.AsReadOnlyList()) {
    const xml::Node<std::string> node = ((*declaracao).*valor)();
    if (node.HasNode()) return Texto(node);
  }
  return {};
}

// Boxes 1 to 33: the same on every page of the guide.
void PreencherCabecalho(IGuiaResumoInternacao& guia, TFormRecord& dto) {
  PreencherIdentificacaoGuia(*guia.Cabecalho(), *guia.DadosAutorizacao(), dto);
  dto[Campo(3)] = Texto(guia.NumeroGuiaSolicitacaoInternacao());
  PreencherBeneficiario(*guia.DadosBeneficiario(), dto);
  const auto executante = guia.DadosExecutante();
  const auto contratado = executante->ContratadoExecutante();
  dto[Campo(13)] = CodigoNaOperadora(*contratado, TMascara::CpfCnpj);
  dto[Campo(14)] = Texto(contratado->Nome());
  dto[Campo(15)] = Texto(executante->CNES());
  const auto internacao = guia.DadosInternacao();
  dto[Campo(16)] = Texto(internacao->CaraterAtendimento());
  dto[Campo(17)] = Texto(internacao->TipoFaturamento());
  dto[Campo(18)] = Data(internacao->DataInicioFaturamento());
  // An absent time stays empty: "00:00:00" would read as billing from midnight.
  dto[Campo(19)] = Hora(internacao->HoraInicioFaturamento());
  dto[Campo(20)] = Data(internacao->DataFinalFaturamento());
  dto[Campo(21)] = Hora(internacao->HoraFinalFaturamento());
  dto[Campo(22)] = Texto(internacao->TipoInternacao());
  dto[Campo(23)] = Texto(internacao->RegimeInternacao());
  const auto saida = guia.DadosSaidaInternacao();
  dto[Campo(28)] = Texto(saida->IndicadorAcidente());
  dto[Campo(29)] = Texto(saida->MotivoEncerramento());
  const auto declaracoes = internacao->Declaracoes();
  int box = 30;
  for (const TValorDeclaracao valor : kValoresDeclaracao) {
    dto[Campo(box++)] = PrimeiraDeclaracao(valor, *declaracoes);
  }
}

// Boxes 54 to 61 and 65: the same on every page of the guide.
void PreencherTotais(IGuiaResumoInternacao& guia, TFormRecord& dto) {
  const auto total = guia.ValorTotal();
  dto[Campo(54)] = ValorSePresente(total->ValorProcedimentos());
  dto[Campo(55)] = ValorSePresente(total->ValorDiarias());
  dto[Campo(56)] = ValorSePresente(total->ValorTaxasAlugueis());
  dto[Campo(57)] = ValorSePresente(total->ValorMateriais());
  dto[Campo(58)] = ValorSePresente(total->ValorOPME());
  dto[Campo(59)] = ValorSePresente(total->ValorMedicamentos());
  dto[Campo(60)] = ValorSePresente(total->ValorGasesMedicinais());
  // Read from the guide like the others, not added up from the boxes above.
  dto[Campo(61)] = ValorSePresente(total->ValorTotalGeral());
  dto[Campo(65)] = Texto(guia.Observacao());
}

}  // namespace

const TFormLayout& TFormularioResumoInternacaoReport::Layout() const {
  return FormLayout("internacao");
}

void TFormularioResumoInternacaoReport::PreencherDTO(IGuiaTiss& guia,
                                                     std::vector<TFormRecord>& pages) const {
  // Narrows the guide to the summary kind before any box is read; the text is the message for a
  // guide of another kind.
  auto& resumo = GuiaDoFormulario<IGuiaResumoInternacao>(
      guia, "O formulário de resumo de internação imprime somente guias de resumo de internação.");
  const IProcedimentosExecutadosPtr procedimentos = resumo.ProcedimentosExecutados();
  const int quantidade = procedimentos->Count();
  // The longer list decides: 23 procedures need 3 pages of ten and 9 team members need 2 pages of
  // eight, so the guide takes 3 pages and the last has no team rows.
  const int paginas = QuantidadePaginas(
      {{quantidade, kLinhasProcedimento}, {QuantidadeEquipe(*procedimentos), kLinhasEquipe}});
  TFormRecord fixos;
  PreencherCabecalho(resumo, fixos);
  PreencherTotais(resumo, fixos);
  // Made once, outside the page loop, so that each page goes on with the team where the one before
  // stopped; proximo does the same for the procedures.
  TEquipeIterator equipe(procedimentos);
  int proximo = 0;
  for (int pagina = 0; pagina < paginas; ++pagina) {
    // A fresh copy for each page: filling the base record itself would leave the rows of a full
    // page showing under a shorter last page.
    TFormRecord dto = fixos;
    PreencherLinhas(proximo, quantidade, kLinhasProcedimento, [&](int linha, int indice) {
      // The row chooses the boxes and indice + 1 is the number printed, which runs on over the
      // pages: the first row of the second page has index 10 and prints 11.
      PreencherProcedimentoExecutado(*procedimentos->GetProcedimento(indice),
                                     kPrimeiraCaixaProcedimento, linha, indice + 1, kDigitosRotulo,
                                     dto);
    });
    equipe.PreencherLinhas(kLinhasEquipe, [&](int linha, IEquipe& membro, int sequencia) {
      PreencherMembroEquipe(membro, kPrimeiraCaixaEquipe, linha, sequencia, dto);
    });
    pages.push_back(std::move(dto));
  }
}

}  // namespace vexa::reports::forms
