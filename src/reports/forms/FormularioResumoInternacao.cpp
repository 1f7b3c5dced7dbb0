#include "reports/forms/FormularioResumoInternacao.h"

#include "reports/forms/FormTables.h"
#include "reports/forms/FormValues.h"

namespace vexa::reports::forms {
namespace {

using namespace tiss::binding;

constexpr int kLinhasProcedimento = 10;
constexpr int kLinhasEquipe = 8;
// The row labels of this form spell the row with two digits: "Campo34_seq01".
constexpr int kDigitosRotulo = 2;

// The four values of a birth or death declaration, in the order of boxes 30 to 33.
using TValorDeclaracao = xml::Node<std::string> (IDeclaracao::*)();
constexpr TValorDeclaracao kValoresDeclaracao[] = {
    &IDeclaracao::DeclaracaoNascido,
    &IDeclaracao::DiagnosticoObito,
    &IDeclaracao::DeclaracaoObito,
    &IDeclaracao::IndicadorDORN,
};

// The value of the first declaration that holds one of that kind; empty when none does.
std::string PrimeiraDeclaracao(TValorDeclaracao valor,
                               xml::IXmlBindingComplexList<IDeclaracao>& declaracoes) {
  for (const auto& declaracao : declaracoes.AsReadOnlyList()) {
    const xml::Node<std::string> node = ((*declaracao).*valor)();
    if (node.HasNode()) return Texto(node);
  }
  return {};
}

// Boxes 1 to 33: the same on every page of the guide.
void PreencherCabecalho(IGuiaResumoInternacao& guia, TFormRecord& dto) {
  const auto cabecalho = guia.Cabecalho();
  dto[Campo(1)] = Texto(cabecalho->RegistroAns());
  dto[Campo(2)] = Texto(cabecalho->NumeroGuiaPrestador());
  dto[Campo(3)] = Texto(guia.NumeroGuiaSolicitacaoInternacao());
  const auto autorizacao = guia.DadosAutorizacao();
  dto[Campo(4)] = Data(autorizacao->DataAutorizacao());
  dto[Campo(5)] = Texto(autorizacao->Senha());
  dto[Campo(6)] = Data(autorizacao->DataValidadeSenha());
  dto[Campo(7)] = Texto(autorizacao->NumeroGuiaOperadora());
  const auto beneficiario = guia.DadosBeneficiario();
  dto[Campo(8)] = Texto(beneficiario->NumeroCarteira());
  dto[Campo(10)] = Texto(beneficiario->NomeBeneficiario());
  dto[Campo(11)] = Texto(beneficiario->NumeroCNS());
  dto[Campo(12)] = Texto(beneficiario->AtendimentoRN());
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

void PreencherProcedimento(IProcedimento& procedimento, int linha, int numero, TFormRecord& dto) {
  dto[CampoSeq(34, linha, kDigitosRotulo)] = RotuloLinha(numero);
  dto[Campo(34, linha)] = Data(procedimento.DataExecucao());
  const THorario horario = Horario(procedimento.HoraInicial(), procedimento.HoraFinal());
  dto[Campo(35, linha)] = horario.Inicial;
  dto[Campo(36, linha)] = horario.Final;
  const auto identificacao = procedimento.Procedimento();
  dto[Campo(37, linha)] = Texto(identificacao->CodigoTabela());
  dto[Campo(38, linha)] = Texto(identificacao->CodigoProcedimento());
  dto[Campo(39, linha)] = Texto(identificacao->DescricaoProcedimento());
  dto[Campo(40, linha)] = Valor(procedimento.QuantidadeExecutada());
  dto[Campo(41, linha)] = Texto(procedimento.ViaAcesso());
  dto[Campo(42, linha)] = Texto(procedimento.TecnicaUtilizada());
  dto[Campo(43, linha)] = ValorSePresente(procedimento.ReducaoAcrescimo());
  dto[Campo(44, linha)] = ValorSePresente(procedimento.ValorUnitario());
  dto[Campo(45, linha)] = ValorSePresente(procedimento.ValorTotal());
}

void PreencherMembro(IEquipe& membro, int linha, int sequencia, TFormRecord& dto) {
  dto[Campo(46, linha)] = Sequencia(sequencia);
  dto[Campo(47, linha)] = Texto(membro.GrauParticipacao());
  dto[Campo(48, linha)] = CodigoProfissional(membro);
  dto[Campo(49, linha)] = Texto(membro.NomeProfissional());
  dto[Campo(50, linha)] = Texto(membro.Conselho());
  dto[Campo(51, linha)] = Texto(membro.NumeroConselho());
  dto[Campo(52, linha)] = Texto(membro.UF());
  dto[Campo(53, linha)] = Texto(membro.CBOS());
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
  dto[Campo(61)] = ValorSePresente(total->ValorTotalGeral());
  dto[Campo(65)] = Texto(guia.Observacao());
}

}  // namespace

const TFormLayout& TFormularioResumoInternacaoReport::Layout() const {
  return FormLayout("internacao");
}

void TFormularioResumoInternacaoReport::PreencherDTO(IGuiaTiss& guia,
                                                     std::vector<TFormRecord>& pages) const {
  auto& resumo = GuiaDoFormulario<IGuiaResumoInternacao>(
      guia, "O formulário de resumo de internação imprime somente guias de resumo de internação.");
  const IProcedimentosExecutadosPtr procedimentos = resumo.ProcedimentosExecutados();
  const int quantidade = procedimentos->Count();
  const int paginas = QuantidadePaginas(
      {{quantidade, kLinhasProcedimento}, {QuantidadeEquipe(*procedimentos), kLinhasEquipe}});
  TFormRecord fixos;
  PreencherCabecalho(resumo, fixos);
  PreencherTotais(resumo, fixos);
  TEquipeIterator equipe(procedimentos);
  int proximo = 0;
  for (int pagina = 0; pagina < paginas; ++pagina) {
    TFormRecord dto = fixos;
    PreencherLinhas(proximo, quantidade, kLinhasProcedimento, [&](int linha, int indice) {
      PreencherProcedimento(*procedimentos->GetProcedimento(indice), linha, indice + 1, dto);
    });
    equipe.PreencherLinhas(kLinhasEquipe, [&](int linha, IEquipe& membro, int sequencia) {
      PreencherMembro(membro, linha, sequencia, dto);
    });
    pages.push_back(std::move(dto));
  }
}

}  // namespace vexa::reports::forms
