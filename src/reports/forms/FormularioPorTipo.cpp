/*
 * Builds the report that prints a batch, chosen by the kind of its guides. Two constant tables
 * pair a kind with a function that makes one report class, and both public functions run the same
 * lookup, each over its own table, so a kind can have a guide form and no annex. The batch and the
 * settings are moved from call to call into the new report.
 */
#include "reports/forms/FormularioPorTipo.h"

#include <algorithm>
#include <iterator>

#include "reports/forms/FormularioAnexoOutrasDespesas.h"
#include "reports/forms/FormularioConsulta.h"
#include "reports/forms/FormularioHonorarios.h"
#include "reports/forms/FormularioOdonto.h"
#include "reports/forms/FormularioResumoInternacao.h"
#include "reports/forms/FormularioSpSadt.h"

namespace vexa::reports::forms {
namespace {

using TCriarFormulario = IReportPtr (*)(const std::filesystem::path&,
                                        tiss::binding::IArquivoTissPtr, int64_t, TReportSettings);

// Gives each report class a plain function of one signature that returns the common pointer type,
// so that its address fits in a table. The class must have a constructor that takes these four
// arguments.
template <class TReport>
IReportPtr Criar(const std::filesystem::path& fileName, tiss::binding::IArquivoTissPtr arquivo,
                 int64_t guiaNodeId, TReportSettings settings) {
  return std::make_shared<TReport>(fileName, std::move(arquivo), guiaNodeId, std::move(settings));
}

struct TFormularioDoTipo {
  tiss::TEnumTipoGuia Tipo;
  TCriarFormulario Criar;
};

// One entry a form.
constexpr TFormularioDoTipo kFormulariosGuia[] = {
    {tiss::tgConsulta, &Criar<TFormularioConsultaReport>},
    {tiss::tgSPSADT, &Criar<TFormularioSpSadtReport>},
    {tiss::tgResumoInternacao, &Criar<TFormularioResumoInternacaoReport>},
    {tiss::tgHonorarios, &Criar<TFormularioHonorariosReport>},
    {tiss::tgOdonto, &Criar<TFormularioOdontoReport>},
};

// The kinds of guide that have other expenses.
constexpr TFormularioDoTipo kAnexosOutrasDespesas[] = {
    {tiss::tgSPSADT, &Criar<TFormularioAnexoOutrasDespesasReport>},
    {tiss::tgResumoInternacao, &Criar<TFormularioAnexoOutrasDespesasReport>},
};

// Takes the table as a reference to an array, which keeps its length N: one body serves the table
// of five entries and the table of two.
template <std::size_t N>
IReportPtr CriarDoTipo(const TFormularioDoTipo (&formularios)[N], tiss::TEnumTipoGuia tipo,
                       const std::filesystem::path& fileName,
                       tiss::binding::IArquivoTissPtr arquivo, int64_t guiaNodeId,
                       TReportSettings settings) {
  // The first match wins: a second entry for the same kind would never be reached.
  const auto found = std::find_if(std::begin(formularios), std::end(formularios),
                                  [tipo](const TFormularioDoTipo& f) { return f.Tipo == tipo; });
  if (found == std::end(formularios)) return nullptr;
  return found->Criar(fileName, std::move(arquivo), guiaNodeId, std::move(settings));
}

}  // namespace

IReportPtr CriarFormularioGuia(tiss::TEnumTipoGuia tipo, const std::filesystem::path& fileName,
                               tiss::binding::IArquivoTissPtr arquivoTiss, int64_t guiaNodeId,
                               TReportSettings settings) {
  return CriarDoTipo(kFormulariosGuia, tipo, fileName, std::move(arquivoTiss), guiaNodeId,
                     std::move(settings));
}

// Callers must allow for null: tgConsulta has a guide form but no entry in this table.
IReportPtr CriarAnexoOutrasDespesas(tiss::TEnumTipoGuia tipo, const std::filesystem::path& fileName,
                                    tiss::binding::IArquivoTissPtr arquivoTiss, int64_t guiaNodeId,
                                    TReportSettings settings) {
  return CriarDoTipo(kAnexosOutrasDespesas, tipo, fileName, std::move(arquivoTiss), guiaNodeId,
                     std::move(settings));
}

}  // namespace vexa::reports::forms
