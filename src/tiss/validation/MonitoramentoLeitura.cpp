/*
 * Fills the cached parts of a guide's reading on first request and returns references to them
 * afterwards, so the field rules share one read of each.
 */
#include "tiss/validation/MonitoramentoLeitura.h"

namespace vexa::tiss::validation {

const binding::IIdentificacaoProcedimentoMonitoramentoPtr& TLeituraProcedimento::Identificacao() {
  if (!FIdentificacao) FIdentificacao = FProcedimento->Identificacao();
  return *FIdentificacao;
}

const TValorLido<std::string>& TLeituraProcedimento::CodigoTabela() {
  if (!FCodigoTabela) FCodigoTabela.emplace(Identificacao()->CodigoTabela());
  return *FCodigoTabela;
}

const binding::IValoresGuiaMonitoramentoPtr& TLeituraGuia::ValoresGuia() {
  if (!FValoresGuia) FValoresGuia = FGuia.ValoresGuia();
  return *FValoresGuia;
}

std::vector<TLeituraProcedimento>& TLeituraGuia::Procedimentos() {
  // The optional tells "not read yet" from "read and empty", so a guide without procedures is not
  // read again.
  if (!FProcedimentos) {
    FProcedimentos.emplace();
    for (auto& procedimento : FGuia.Procedimentos()->AsReadOnlyList()) {
      FProcedimentos->emplace_back(std::move(procedimento));
    }
  }
  return *FProcedimentos;
}

}  // namespace vexa::tiss::validation
