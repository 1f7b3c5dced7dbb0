/*
 * Turns the guides of a monitoring file into flat rows. GuiasMonitoramentoRows walks the list and
 * numbers it, GuiaMonitoramentoRow reads one guide field by field, and ProcedimentosRows adds its
 * procedures under the same node id. Codes are kept as written, and some get a Portuguese
 * description beside them, looked up in the small tables below. Optional numbers and dates pass
 * through ValueIfPresent, so absent ones stay nullopt; the guide's totals, apart from the
 * co-participation, are plain numbers.
 */
#include "reports/rows/GuiaMonitoramentoRows.h"

#include <span>
#include <string_view>
#include <utility>

#include "reports/rows/RowValues.h"
#include "tiss/model/Formatador.h"
#include "xml/XmlBinding.h"

namespace vexa::reports::rows {
namespace {

using namespace tiss::binding;
// Both views point at string literals, which live as long as the program, so the tables own no
// memory.
struct TDescricao {
  std::string_view Codigo;
  std::string_view Texto;
};

constexpr TDescricao kTipoRegistro[] = {{"1", "INCLUSÃO"}, {"2", "ALTERAÇÃO"}, {"3", "EXCLUSÃO"}};
constexpr TDescricao kFormaEnvio[] = {
    {"1", "PORTAL"}, {"2", "UPLOAD"}, {"3", "WEBSERVICE"}, {"4", "PAPEL"}};
constexpr TDescricao kTipoEvento[] = {
    {"1", "CONSULTA"}, {"2", "SP/SADT"}, {"3", "INTERNAÇÃO"}, {"4", "ODONTO"}, {"5", "HONORÁRIOS"}};
constexpr TDescricao kOrigemEvento[] = {{"1", "REDE CONTRATADA, REFERENCIADA OU CREDENCIADA"},
                                        {"2", "REDE PRÓPRIA: COOPERADOS"},
                                        {"3", "REDE PRÓPRIA: DEMAIS PRESTADORES"},
                                        {"4", "REEMBOLSO AO BENEFICIÁRIO"}};
// The codes are not consecutive, which is why the tables pair code and text instead of using the
// code as an index. A "2" finds nothing here and its description stays empty.
constexpr TDescricao kSexo[] = {{"1", "MASCULINO"}, {"3", "FEMININO"}};

// Empty for any other code.
std::string Descricao(std::span<const TDescricao> table, std::string_view codigo) {
  // A plain scan is enough, as the longest table has five entries. The match is exact: "01" does
  // not find "1".
  for (const TDescricao& descricao : table) {
    if (descricao.Codigo == codigo) return std::string(descricao.Texto);
  }
  return {};
}

// The element's form, else "4" (paper) when the paper indicator says so.
std::string FormaEnvioDe(IGuiaMonitoramento& guia) {
  // A written element wins over the indicator, even when the two disagree. With neither, the code
  // stays empty and so does the description looked up from it.
  if (guia.FormaEnvio().HasNode()) return guia.FormaEnvio();
  if (guia.IndicadorEnvioPapel().ValueOrDefault() == "S") return "4";
  return {};
}

std::vector<TProcedimentoMonitoramentoRow> ProcedimentosRows(int64_t nodeId,
                                                             IGuiaMonitoramento& guia) {
  const std::vector<IProcedimentoMonitoramentoPtr> procedimentos =
      guia.Procedimentos()->AsReadOnlyList();
  // Exactly as many as the guide has: tens of thousands of rows are kept with the file's rows.
  std::vector<TProcedimentoMonitoramentoRow> result;
  result.reserve(procedimentos.size());
  for (const IProcedimentoMonitoramentoPtr& procedimento : procedimentos) {
    TProcedimentoMonitoramentoRow row;
    row.NodeId = nodeId;
    // Read before the row is pushed, so the size is the number of rows already made: the first
    // procedure gets 0 + 1 = 1.
    row.Ordem = static_cast<int>(result.size()) + 1;
    const auto identificacao = procedimento->Identificacao();
    row.CodigoTabela = identificacao->CodigoTabela();
    // The group and code share this optional element; without it both strings stay empty and the
    // rest of the row is still filled.
    if (const auto codigo = identificacao->Procedimento(); codigo->HasNode()) {
      row.GrupoProcedimento = codigo->GrupoProcedimento();
      row.CodigoProcedimento = codigo->CodigoProcedimento();
    }
    if (const auto denteRegiao = procedimento->DenteRegiao(); denteRegiao->HasNode()) {
      row.CodigoDente = denteRegiao->CodigoDente();
      row.CodigoRegiao = denteRegiao->CodigoRegiao();
    }
    row.DenteFace = procedimento->DenteFace();
    // From here on a written 0 stays a 0 and an absent element becomes nullopt, so a reader of the
    // row can tell the two apart.
    row.QuantidadeInformada = ValueIfPresent(procedimento->QuantidadeInformada());
    row.ValorInformado = ValueIfPresent(procedimento->ValorInformado());
    row.QuantidadePaga = ValueIfPresent(procedimento->QuantidadePaga());
    row.ValorPagoProc = ValueIfPresent(procedimento->ValorPagoProc());
    row.ValorPagoFornecedor = ValueIfPresent(procedimento->ValorPagoFornecedor());
    row.ValorCoParticipacao = ValueIfPresent(procedimento->ValorCoParticipacao());
    result.push_back(std::move(row));
  }
  return result;
}

}  // namespace

TGuiaMonitoramentoRow GuiaMonitoramentoRow(IGuiaMonitoramento& guia, int ordem) {
  TGuiaMonitoramentoRow row;
  row.NodeId = NodeIdOf(guia);
  row.Ordem = ordem;
  row.TipoRegistro = guia.TipoRegistro();
  // Looked up from the row's own field, so the code has to be assigned first; the same order holds
  // for the other descriptions below.
  row.TipoRegistroDescricao = Descricao(kTipoRegistro, row.TipoRegistro);
  row.FormaEnvio = FormaEnvioDe(guia);
  row.FormaEnvioDescricao = Descricao(kFormaEnvio, row.FormaEnvio);

  const auto contratado = guia.ContratadoExecutante();
  row.ContratadoCNES = contratado->CNES();
  row.ContratadoIdentificador = contratado->IdentificadorExecutante();
  row.ContratadoCnpjCpf = contratado->CodigoCnpjCpf();
  // The length alone decides the mask: 14 characters are formatted as a CNPJ, and whatever else is
  // there, an empty text included, goes through the CPF form.
  row.ContratadoCnpjCpfFormatado = row.ContratadoCnpjCpf.size() == 14
                                       ? tiss::TFormatador::CNPJ(row.ContratadoCnpjCpf)
                                       : tiss::TFormatador::CPF(row.ContratadoCnpjCpf);
  row.ContratadoMunicipioExecutante = contratado->MunicipioExecutante();

  const auto beneficiario = guia.Beneficiario();
  const auto identificacao = beneficiario->IdentificacaoBeneficiario();
  row.BeneficiarioNumeroCartao = identificacao->NumeroCartaoNacionalSaude();
  // Sex, birth date and town of residence live in this element only; when it is absent the four
  // fields taken from it keep their empty defaults.
  if (const auto semCartao = identificacao->DadosSemCartao(); semCartao->HasNode()) {
    row.BeneficiarioSexo = semCartao->Sexo();
    row.BeneficiarioSexoDescricao = Descricao(kSexo, row.BeneficiarioSexo);
    row.BeneficiarioDataNascimento = ValueIfPresent(semCartao->DataNascimento());
    row.BeneficiarioMunicipioResidencia = semCartao->MunicipioResidencia();
  }
  row.BeneficiarioRegistroPlano = beneficiario->NumeroRegistroPlano();

  row.GuiaTipoEvento = guia.TipoEventoAtencao();
  row.GuiaTipoEventoDescricao = Descricao(kTipoEvento, row.GuiaTipoEvento);
  row.GuiaOrigemEvento = guia.OrigemEventoAtencao();
  row.GuiaOrigemEventoDescricao = Descricao(kOrigemEvento, row.GuiaOrigemEvento);
  row.GuiaNumeroPrestador = guia.NumeroGuiaPrestador();
  row.GuiaNumeroOperadora = guia.NumeroGuiaOperadora();
  row.GuiaIdentificacaoReembolso = guia.IdentificacaoReembolso();
  row.DataRealizacao = ValueIfPresent(guia.DataRealizacao());
  row.DataProtocoloCobranca = ValueIfPresent(guia.DataProtocoloCobranca());
  row.DataPagamento = ValueIfPresent(guia.DataPagamento());
  row.DataProcessamentoGuia = ValueIfPresent(guia.DataProcessamentoGuia());
  row.TipoConsulta = guia.TipoConsulta();
  row.CbosExecutante = guia.CboExecutante();
  row.TipoInternacao = guia.TipoInternacao();
  row.RegimeInternacao = guia.RegimeInternacao();
  row.TipoAtendimento = guia.TipoAtendimento();
  row.TipoFaturamento = guia.TipoFaturamento();
  row.MotivoSaida = guia.MotivoSaida();
  // Only the number of declarations goes into the row, not the declarations themselves.
  row.DeclaracoesNascido = guia.DeclaracaoNascido()->Count();
  row.DeclaracoesObito = guia.DeclaracaoObito()->Count();

  const auto valores = guia.ValoresGuia();
  row.ValorTotalInformado = valores->ValorTotalInformado();
  row.ValorProcessado = valores->ValorProcessado();
  row.ValorTotalPagoProcedimentos = valores->ValorTotalPagoProcedimentos();
  row.ValorTotalDiarias = valores->ValorTotalDiarias();
  row.ValorTotalTaxas = valores->ValorTotalTaxas();
  row.ValorTotalMateriais = valores->ValorTotalMateriais();
  row.ValorTotalOPME = valores->ValorTotalOPME();
  row.ValorTotalMedicamentos = valores->ValorTotalMedicamentos();
  row.ValorGlosaGuia = valores->ValorGlosaGuia();
  row.ValorPagoGuia = valores->ValorPagoGuia();
  row.ValorPagoFornecedores = valores->ValorPagoFornecedores();
  row.ValorTotalTabelaPropria = valores->ValorTotalTabelaPropria();
  // The one total kept optional: the row shows it only when the file writes it, while the totals
  // above are read as plain numbers.
  row.ValorTotalCoParticipacao = ValueIfPresent(valores->ValorTotalCoParticipacao());

  // Needs row.NodeId to be set already, since the procedures carry it to point back to their
  // guide.
  row.Procedimentos = ProcedimentosRows(row.NodeId, guia);
  return row;
}

std::vector<TGuiaMonitoramentoRow> GuiasMonitoramentoRows(
    const std::vector<IGuiaMonitoramentoPtr>& guias) {
  std::vector<TGuiaMonitoramentoRow> result;
  // One row comes out per guide, in the same order, so the size after n guides is n and the next
  // position is n + 1.
  result.reserve(guias.size());
  for (const IGuiaMonitoramentoPtr& guia : guias) {
    // Read once: the child bindings made for the row go with it, not with the file.
    result.push_back(
        GuiaMonitoramentoRow(*xml::Unshared(guia), static_cast<int>(result.size()) + 1));
  }
  return result;
}

}  // namespace vexa::reports::rows
