#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tiss/model/BindingInterfaces.h"
#include "xml/XmlValueTypes.h"

// One row per guide of a monitoring file, each with its procedures, as the monitoring grid
// shows them and the monitoring listing prints them. Absent values are empty (nullopt).
namespace vexa::reports::rows {

struct TProcedimentoMonitoramentoRow {
  // NodeId of the guide's row.
  int64_t NodeId = 0;
  // Position of the procedure in its guide, from 1.
  int Ordem = 0;
  std::string CodigoTabela;
  std::string GrupoProcedimento;
  std::string CodigoProcedimento;
  std::string CodigoDente;
  std::string CodigoRegiao;
  std::string DenteFace;
  std::optional<double> QuantidadeInformada;
  std::optional<double> ValorInformado;
  std::optional<double> QuantidadePaga;
  std::optional<double> ValorPagoProc;
  std::optional<double> ValorPagoFornecedor;
  std::optional<double> ValorCoParticipacao;
};

struct TGuiaMonitoramentoRow {
  int64_t NodeId = 0;
  int Ordem = 0;
  std::string TipoRegistro;
  std::string TipoRegistroDescricao;
  std::string FormaEnvio;
  std::string FormaEnvioDescricao;
  std::string ContratadoCNES;
  std::string ContratadoIdentificador;
  std::string ContratadoCnpjCpf;
  std::string ContratadoCnpjCpfFormatado;
  std::string ContratadoMunicipioExecutante;
  std::string BeneficiarioNumeroCartao;
  std::string BeneficiarioSexo;
  std::string BeneficiarioSexoDescricao;
  std::optional<xml::TDate> BeneficiarioDataNascimento;
  std::string BeneficiarioMunicipioResidencia;
  std::string BeneficiarioRegistroPlano;
  std::string GuiaTipoEvento;
  std::string GuiaTipoEventoDescricao;
  std::string GuiaOrigemEvento;
  std::string GuiaOrigemEventoDescricao;
  std::string GuiaNumeroPrestador;
  std::string GuiaNumeroOperadora;
  std::string GuiaIdentificacaoReembolso;
  std::optional<xml::TDate> DataRealizacao;
  std::optional<xml::TDate> DataProtocoloCobranca;
  std::optional<xml::TDate> DataPagamento;
  std::optional<xml::TDate> DataProcessamentoGuia;
  std::string TipoConsulta;
  std::string CbosExecutante;
  std::string TipoInternacao;
  std::string RegimeInternacao;
  std::string TipoAtendimento;
  std::string TipoFaturamento;
  std::string MotivoSaida;
  int DeclaracoesNascido = 0;
  int DeclaracoesObito = 0;
  // The guide's totals, 0 when the element is absent; the co-participation only when written.
  double ValorTotalInformado = 0;
  double ValorProcessado = 0;
  double ValorTotalPagoProcedimentos = 0;
  double ValorTotalDiarias = 0;
  double ValorTotalTaxas = 0;
  double ValorTotalMateriais = 0;
  double ValorTotalOPME = 0;
  double ValorTotalMedicamentos = 0;
  double ValorGlosaGuia = 0;
  double ValorPagoGuia = 0;
  double ValorPagoFornecedores = 0;
  double ValorTotalTabelaPropria = 0;
  std::optional<double> ValorTotalCoParticipacao;
  std::vector<TProcedimentoMonitoramentoRow> Procedimentos;
};

// The row of one guide, at that position of its file (from 1).
TGuiaMonitoramentoRow GuiaMonitoramentoRow(tiss::binding::IGuiaMonitoramento& guia, int ordem);
std::vector<TGuiaMonitoramentoRow> GuiasMonitoramentoRows(
    const std::vector<tiss::binding::IGuiaMonitoramentoPtr>& guias);

}  // namespace vexa::reports::rows
