/*
 * Finds the guides of a bound file and hands them to the row builders. Both routes check the
 * declared kind first, then cast to the matching interface and read the list, so nullopt means the
 * file is not of that kind or lacks the batch, while an empty vector means it has no guides.
 */
#include "reports/rows/ArquivoRows.h"

namespace vexa::reports::rows {

using namespace tiss::binding;

ILoteGuiasPtr LoteGuiasOf(IArquivoTiss& arquivo) {
  if (arquivo.TipoTransacao() != tiss::tmEnvioLoteGuias) return nullptr;
  auto* mensagem = dynamic_cast<IMensagemTiss*>(&arquivo);
  if (!mensagem) return nullptr;
  const IPrestadorParaOperadoraPtr prestador = mensagem->PrestadorParaOperadora();
  // The child binding is asked HasNode() and not compared with null, as an absent element still
  // answers a binding.
  if (!prestador->HasNode()) return nullptr;
  ILoteGuiasPtr lote = prestador->LoteGuias();
  return lote->HasNode() ? lote : nullptr;
}

std::optional<std::vector<TGuiaTissRow>> GuiasTissRowsOf(IArquivoTiss& arquivo) {
  const ILoteGuiasPtr lote = LoteGuiasOf(arquivo);
  if (!lote) return std::nullopt;
  return GuiasTissRows(arquivo.Versao(), lote->Guias());
}

std::optional<std::vector<IGuiaMonitoramentoPtr>> GuiasMonitoramentoOf(IArquivoTiss& arquivo) {
  if (arquivo.TipoArquivo() != tiss::taMonitoramento ||
      arquivo.TipoTransacao() != tiss::tmMonitoramento) {
    return std::nullopt;
  }
  auto* monitoramento = dynamic_cast<IMonitoramento*>(&arquivo);
  if (!monitoramento) return std::nullopt;
  return monitoramento->OperadoraParaAns()->GuiasMonitoramento()->AsReadOnlyList();
}

std::optional<std::vector<TGuiaMonitoramentoRow>> GuiasMonitoramentoRowsOf(IArquivoTiss& arquivo) {
  const auto guias = GuiasMonitoramentoOf(arquivo);
  if (!guias) return std::nullopt;
  return GuiasMonitoramentoRows(*guias);
}

}  // namespace vexa::reports::rows
