/*
 * Maps a report's name to the function that makes it from a source. MakeReport looks the name up,
 * checks that a bound file is present and calls the table's function, which extracts what it needs
 * or raises EReportNotApplicable. Applies answers by making the report and seeing whether that
 * exception comes.
 */
#include "reports/framework/ReportCatalogue.h"

#include <fmt/format.h>

#include <algorithm>

#include "reports/forms/FormularioPorTipo.h"
#include "reports/listings/Listings.h"
#include "reports/rows/ArquivoRows.h"
#include "tiss/model/BindingInterfaces.h"

namespace vexa::reports {

namespace {

// Shared by the two form makers: a batch with no guides counts as not applicable, just like a file
// that is no batch.
tiss::binding::ILoteGuiasPtr LoteComGuias(const TReportSource& source) {
  const auto lote = rows::LoteGuiasOf(*source.ArquivoTiss);
  if (!lote || lote->QtdGuias() == 0)
    throw EReportNotApplicable("o arquivo não é um lote de guias");
  return lote;
}

// Only a missing result is refused here; an empty set of rows still makes a listing. The rows are
// moved into the report, which gets the binding as a plain pointer for its groups.
IReportPtr ListagemGuiasTiss(const TReportSource& source) {
  auto guias = rows::GuiasTissRowsOf(*source.ArquivoTiss);
  if (!guias) throw EReportNotApplicable("o arquivo não é um lote de guias");
  return std::make_shared<TListagemGuiasTissReport>(source.FileName, source.ArquivoTiss.get(),
                                                    std::move(*guias), source.Settings);
}

IReportPtr ListagemGuiasMonitoramento(const TReportSource& source) {
  auto guias = rows::GuiasMonitoramentoRowsOf(*source.ArquivoTiss);
  if (!guias) throw EReportNotApplicable("o arquivo não é um arquivo de monitoramento");
  return std::make_shared<TListagemGuiasMonitoramentoReport>(
      source.FileName, source.ArquivoTiss.get(), std::move(*guias), source.Settings);
}

// Has no condition of its own: with no messages it still makes a report, with zero records.
IReportPtr Mensagens(const TReportSource& source) {
  return std::make_shared<TMensagensReport>(source.FileName, source.ArquivoTiss.get(),
                                            MensagemRows(source.Messages), source.Settings);
}

// The form receives the shared pointer itself, unlike the listings, because it reads the file when
// it runs. A null form means the guide type has none.
IReportPtr FormularioGuia(const TReportSource& source) {
  const auto lote = LoteComGuias(source);
  auto form = forms::CriarFormularioGuia(lote->TipoGuia(), source.FileName, source.ArquivoTiss,
                                         source.GuiaNodeId, source.Settings);
  if (!form)
    throw EReportNotApplicable("o formulário deste tipo de guia ainda não está disponível");
  return form;
}

IReportPtr AnexoOutrasDespesas(const TReportSource& source) {
  const auto lote = LoteComGuias(source);
  auto annex = forms::CriarAnexoOutrasDespesas(
      lote->TipoGuia(), source.FileName, source.ArquivoTiss, source.GuiaNodeId, source.Settings);
  if (!annex) {
    throw EReportNotApplicable("o anexo de outras despesas é de lotes de SP/SADT ou de internação");
  }
  return annex;
}

// The trailing true sets ReadsFileWhenRun; entries without it keep the default false, so a form
// entry must state it.
constexpr TReportKind kReportKinds[] = {
    {"guias", "Listagem de Guias TISS", ListagemGuiasTiss},
    {"monitoramento", "Listagem de Guias de Monitoramento", ListagemGuiasMonitoramento},
    {"mensagens", "Mensagens", Mensagens},
    {"guia", "Formulários das Guias TISS", FormularioGuia, true},
    {"anexo", "Anexo de Outras Despesas", AnexoOutrasDespesas, true},
};

}  // namespace

std::span<const TReportKind> ReportKinds() {
  return kReportKinds;
}

// The match is exact, including case. The pointer stays valid for the whole program, since the
// table is static.
const TReportKind* FindReportKind(std::string_view name) {
  const auto found = std::find_if(std::begin(kReportKinds), std::end(kReportKinds),
                                  [&](const TReportKind& kind) { return kind.Name == name; });
  return found != std::end(kReportKinds) ? &*found : nullptr;
}

IReportPtr MakeReport(std::string_view name, const TReportSource& source) {
  const TReportKind* kind = FindReportKind(name);
  if (kind == nullptr) throw std::invalid_argument(fmt::format("unknown report {}", name));
  // Checked before the maker is called, because the makers dereference ArquivoTiss without a test
  // of their own.
  if (!source.ArquivoTiss) throw EReportNotApplicable("o arquivo não foi reconhecido como TISS");
  return kind->Make(source);
}

// Costs as much as making the report, which is then dropped without being run. An unknown name is
// not answered with false: its std::invalid_argument passes through to the caller.
bool Applies(std::string_view name, const TReportSource& source) {
  try {
    MakeReport(name, source);
    return true;
  } catch (const EReportNotApplicable&) {
    return false;
  }
}

}  // namespace vexa::reports
