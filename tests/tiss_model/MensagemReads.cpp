/*
 * Walks a message of guides through its model interfaces and turns what the getters return into
 * one text, while setting aside the date and time nodes met on the way. Control starts in ReadAll,
 * which reads the header, then the guide lists, then the totals and the hash, handing one TReads
 * by reference to a family of Read overloads that call each other for nested groups. Each overload
 * extends the path prefix it is given, so a line's label shows the route to its getter. Output is
 * only ever appended, so the order of the calls is the order of the text. The two public functions
 * each run a full walk and keep one half of the result.
 */
#include "MensagemReads.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vexa::tiss::binding::test {
namespace {

using vexa::xml::TDate;
using vexa::xml::TTime;

// Collects the output of one walk. Its state only grows: nothing is sorted, merged or cleared, so
// a getter read twice gives two lines, and a new walk needs a new object.
class TReads {
 public:
  // Writes one getter as one line and, for dates and times, also keeps a copy of the node. The
  // type of the node picks the Text overload, so a getter that returns a new value type needs a
  // Text overload that takes it.
  template <class T>
  void Value(const std::string& path, const xml::Node<T>& node) {
    // The test has to be if constexpr: the variant in TCalendarField holds only date and time
    // nodes, so the push_back would not compile for a node of text or of a number.
    if constexpr (std::is_same_v<T, TDate> || std::is_same_v<T, TTime>) {
      if (!node.IsInexistent()) FCalendarFields.push_back({path, node});
    }
    std::string text;
    // Asked before HasNode, so that a field the version does not have is never reported as a
    // merely missing element.
    if (node.IsInexistent()) {
      text = "(inexistente)";
    } else if (!node.HasNode()) {
      text = "(ausente)";
    } else {
      // An element that is there but holds empty text gives two quotes with nothing between them,
      // which keeps it apart from "(ausente)".
      text = Text(node.ValueOrDefault());
    }
    Line(path + " = " + text);
  }
  // False for a group without element and for none at all.
  template <class I>
  bool Group(const std::string& path, const std::shared_ptr<I>& group) {
    // A null pointer is the one case that returns false. Callers must then leave the group's
    // getters alone, as there is no object to call them on.
    if (!group) {
      Line(path + ": nenhum");
      return false;
    }
    // Both outcomes of this test go on to return true. A group object without its element is still
    // read by the callers, so its fields appear below the "sem elemento" line with whatever their
    // nodes report.
    Line(path + (group->HasNode() ? ": com elemento" : ": sem elemento"));
    return true;
  }
  void Line(const std::string& line) { FText += line + "\n"; }
  const std::string& Result() const { return FText; }
  const std::vector<TCalendarField>& CalendarFields() const { return FCalendarFields; }

 private:
  // The quotes set text apart from the markers and the numbers: a text value of 12 is written "12"
  // with quotes, an int of 12 without them.
  static std::string Text(const std::string& value) { return "\"" + value + "\""; }
  // fmt writes the shortest decimal that reads back as the same double, so 12.50 comes out as
  // 12.5. Trailing zeros of the source text cannot be checked through this output.
  static std::string Text(double value) { return fmt::format("{}", value); }
  // Together with the double and bool overloads this covers the arithmetic types in use. A long
  // would convert equally well to all three, so the call would be ambiguous and fail to compile
  // until it had an overload of its own.
  static std::string Text(int value) { return fmt::format("{}", value); }
  static std::string Text(bool value) { return value ? "true" : "false"; }
  // The parts are padded with zeros to a fixed width: year 2024, month 3, day 5 gives 2024-03-05.
  static std::string Text(const TDate& value) {
    return fmt::format("{:04}-{:02}-{:02}", value.Year, value.Month, value.Day);
  }
  static std::string Text(const TTime& value) {
    return fmt::format("{:02}:{:02}:{:02}", value.Hour, value.Minute, value.Second);
  }

  // Both members are filled in the order of the walk, so the calendar fields stand in the same
  // relative order as their lines in the text.
  std::string FText;
  std::vector<TCalendarField> FCalendarFields;
};

// Writes the count, then calls read once for each item with its indexed path: a list of two at
// "GuiasConsulta" gives "GuiasConsulta.Count = 2" and calls for "GuiasConsulta[0]" and
// "GuiasConsulta[1]". An empty list leaves just the count line. The list pointer itself must not
// be null. The callback runs before this function returns, so callers may capture their locals by
// reference.
template <class I, class TRead>
void EachItem(TReads& r, const std::string& path, const TComplexListPtr<I>& list, TRead read) {
  r.Line(fmt::format("{}.Count = {}", path, list->Count()));
  for (int i = 0; i < list->Count(); ++i) read(fmt::format("{}[{}]", path, i), list->GetItem(i));
}

// The pattern of the group overloads: Group writes the state line and stops at null, then each
// getter is written under the prefix p. The labels are typed by hand beside the calls, so a getter
// added to the interface shows up only once a line is added here.
void Read(TReads& r, const std::string& p, const IGuiaCabecalhoPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".RegistroAns", x->RegistroAns());
  r.Value(p + ".NumeroGuiaPrestador", x->NumeroGuiaPrestador());
  // The cast looks at the run-time type. For a header of another kind it gives null and no
  // GuiaPrincipal line is written at all, which differs from a line that says "(inexistente)".
  if (const auto spSadt = std::dynamic_pointer_cast<IGuiaCabecalhoSpSadt>(x)) {
    r.Value(p + ".GuiaPrincipal", spSadt->GuiaPrincipal());
  }
}

void Read(TReads& r, const std::string& p, const IDadosAutorizacaoPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".NumeroGuiaOperadora", x->NumeroGuiaOperadora());
  r.Value(p + ".DataAutorizacao", x->DataAutorizacao());
  r.Value(p + ".Senha", x->Senha());
  r.Value(p + ".DataValidadeSenha", x->DataValidadeSenha());
}

void Read(TReads& r, const std::string& p, const IDadosBeneficiarioPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".NumeroCarteira", x->NumeroCarteira());
  r.Value(p + ".AtendimentoRN", x->AtendimentoRN());
  r.Value(p + ".NomeBeneficiario", x->NomeBeneficiario());
  r.Value(p + ".NumeroCNS", x->NumeroCNS());
  // These four lines depend on the object's own class, not on the pointer type the caller passed,
  // so a beneficiary handed over as the base interface still has them written.
  if (const auto odonto = std::dynamic_pointer_cast<IDadosBeneficiarioOdonto>(x)) {
    r.Value(p + ".Plano", odonto->Plano());
    r.Value(p + ".NomeEmpresa", odonto->NomeEmpresa());
    r.Value(p + ".NumeroTelefone", odonto->NumeroTelefone());
    r.Value(p + ".NomeTitular", odonto->NomeTitular());
  }
}

void Read(TReads& r, const std::string& p, const IContratadoDadosPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".CodigoPrestadorNaOperadora", x->CodigoPrestadorNaOperadora());
  r.Value(p + ".Cpf", x->Cpf());
  r.Value(p + ".Cnpj", x->Cnpj());
  r.Value(p + ".Nome", x->Nome());
  // CNES belongs to the derived interface only, so a contractor that does not implement it ends
  // after Nome.
  if (const auto executante = std::dynamic_pointer_cast<IContratadoExecutante>(x)) {
    r.Value(p + ".CNES", executante->CNES());
  }
}

void Read(TReads& r, const std::string& p, const IContratadoExecutanteHonorariosPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".CodigoPrestadorNaOperadora", x->CodigoPrestadorNaOperadora());
  r.Value(p + ".Nome", x->Nome());
  r.Value(p + ".CNES", x->CNES());
}

void Read(TReads& r, const std::string& p, const IDadosExecutantePtr& x) {
  if (!r.Group(p, x)) return;
  // The nested contractor may write a CNES of its own under ".ContratadoExecutante.CNES"; the one
  // read next sits directly under p, so the two labels stay distinct.
  Read(r, p + ".ContratadoExecutante", x->ContratadoExecutante());
  r.Value(p + ".CNES", x->CNES());
}

void Read(TReads& r, const std::string& p, const IProfissionalDadosPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".Nome", x->Nome());
  r.Value(p + ".Conselho", x->Conselho());
  r.Value(p + ".NumeroConselho", x->NumeroConselho());
  r.Value(p + ".UF", x->UF());
  r.Value(p + ".CBOS", x->CBOS());
}

void Read(TReads& r, const std::string& p, const IDadosSolicitantePtr& x) {
  if (!r.Group(p, x)) return;
  Read(r, p + ".ContratadoSolicitante", x->ContratadoSolicitante());
  Read(r, p + ".ProfissionalSolicitante", x->ProfissionalSolicitante());
}

void Read(TReads& r, const std::string& p, const IDadosSolicitacaoPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".DataSolicitacao", x->DataSolicitacao());
  r.Value(p + ".CaraterAtendimento", x->CaraterAtendimento());
  r.Value(p + ".IndicacaoClinica", x->IndicacaoClinica());
}

void Read(TReads& r, const std::string& p, const IDadosAtendimentoPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".TipoAtendimento", x->TipoAtendimento());
  r.Value(p + ".IndicacaoAcidente", x->IndicacaoAcidente());
  r.Value(p + ".TipoConsulta", x->TipoConsulta());
  r.Value(p + ".MotivoEncerramento", x->MotivoEncerramento());
  r.Value(p + ".RegimeAtendimento", x->RegimeAtendimento());
  r.Value(p + ".SaudeOcupacional", x->SaudeOcupacional());
}

void Read(TReads& r, const std::string& p, const IDadosAtendimentoConsultaPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".CoberturaEspecial", x->CoberturaEspecial());
  r.Value(p + ".RegimeAtendimento", x->RegimeAtendimento());
  r.Value(p + ".SaudeOcupacional", x->SaudeOcupacional());
  r.Value(p + ".DataAtendimento", x->DataAtendimento());
  r.Value(p + ".TipoConsulta", x->TipoConsulta());
  const auto procedimento = x->Procedimento();
  // Returning is possible only because the procedure is read last. A getter added below this block
  // would be skipped whenever the procedure is null, so it belongs above.
  if (!r.Group(p + ".Procedimento", procedimento)) return;
  r.Value(p + ".Procedimento.CodigoTabela", procedimento->CodigoTabela());
  r.Value(p + ".Procedimento.CodigoProcedimento", procedimento->CodigoProcedimento());
  r.Value(p + ".Procedimento.ValorProcedimento", procedimento->ValorProcedimento());
}

void Read(TReads& r, const std::string& p, const IProcedimentoIdentificacaoPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".CodigoTabela", x->CodigoTabela());
  r.Value(p + ".CodigoProcedimento", x->CodigoProcedimento());
  r.Value(p + ".DescricaoProcedimento", x->DescricaoProcedimento());
}

// Takes a list item and therefore writes no group line: EachItem has already announced the item by
// count and index. The pointer is used at once and must not be null.
void Read(TReads& r, const std::string& p, const IEquipePtr& x) {
  r.Value(p + ".GrauParticipacao", x->GrauParticipacao());
  const auto codigo = x->CodigoProfissional();
  // Guards just the two nested values with a block instead of a return, because the remaining
  // fields of the member must be written even when this group is null.
  if (r.Group(p + ".CodigoProfissional", codigo)) {
    r.Value(p + ".CodigoProfissional.CodigoPrestadorNaOperadora",
            codigo->CodigoPrestadorNaOperadora());
    r.Value(p + ".CodigoProfissional.CpfContratado", codigo->CpfContratado());
  }
  r.Value(p + ".NomeProfissional", x->NomeProfissional());
  r.Value(p + ".Conselho", x->Conselho());
  r.Value(p + ".NumeroConselho", x->NumeroConselho());
  r.Value(p + ".UF", x->UF());
  r.Value(p + ".CBOS", x->CBOS());
}

// Another list item read without a group line, so x must not be null.
void Read(TReads& r, const std::string& p, const IProcedimentoPtr& x) {
  r.Value(p + ".SequencialItem", x->SequencialItem());
  r.Value(p + ".DataExecucao", x->DataExecucao());
  r.Value(p + ".HoraInicial", x->HoraInicial());
  r.Value(p + ".HoraFinal", x->HoraFinal());
  Read(r, p + ".Procedimento", x->Procedimento());
  r.Value(p + ".QuantidadeExecutada", x->QuantidadeExecutada());
  r.Value(p + ".ViaAcesso", x->ViaAcesso());
  r.Value(p + ".TecnicaUtilizada", x->TecnicaUtilizada());
  r.Value(p + ".ReducaoAcrescimo", x->ReducaoAcrescimo());
  r.Value(p + ".ValorUnitario", x->ValorUnitario());
  r.Value(p + ".ValorTotal", x->ValorTotal());
  // A list inside a list item, so indexes add up along the path, for example
  // "GuiasSpSadt[0].ProcedimentosExecutados.Procedimentos[1].Equipe[0].CBOS".
  EachItem(r, p + ".Equipe", x->Equipe(),
           [&](const std::string& path, const IEquipePtr& item) { Read(r, path, item); });
}

void Read(TReads& r, const std::string& p, const IProcedimentosExecutadosPtr& x) {
  if (!r.Group(p, x)) return;
  EachItem(r, p + ".Procedimentos", x->Procedimentos(),
           [&](const std::string& path, const IProcedimentoPtr& item) { Read(r, path, item); });
  // This total is formatted directly instead of going through Value, so its line has no
  // "(ausente)" or "(inexistente)" form.
  r.Line(fmt::format("{}.TotalProcedimentos = {}", p, x->TotalProcedimentos()));
}

void Read(TReads& r, const std::string& p, const IDespesaExecutadaPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".DataExecucao", x->DataExecucao());
  r.Value(p + ".HoraInicial", x->HoraInicial());
  r.Value(p + ".HoraFinal", x->HoraFinal());
  r.Value(p + ".CodigoTabela", x->CodigoTabela());
  r.Value(p + ".CodigoProcedimento", x->CodigoProcedimento());
  r.Value(p + ".QuantidadeExecutada", x->QuantidadeExecutada());
  r.Value(p + ".UnidadeMedida", x->UnidadeMedida());
  r.Value(p + ".ReducaoAcrescimo", x->ReducaoAcrescimo());
  r.Value(p + ".ValorUnitario", x->ValorUnitario());
  r.Value(p + ".ValorTotal", x->ValorTotal());
  r.Value(p + ".DescricaoProcedimento", x->DescricaoProcedimento());
  r.Value(p + ".RegistroANVISA", x->RegistroANVISA());
  r.Value(p + ".CodigoReferenciaFabricante", x->CodigoReferenciaFabricante());
  r.Value(p + ".AutorizacaoFuncionamento", x->AutorizacaoFuncionamento());
}

void Read(TReads& r, const std::string& p, const IOutrasDespesasPtr& x) {
  if (!r.Group(p, x)) return;
  // Inside the callback the labels must start from path, which carries the index. Using p there
  // would give the expenses of one guide identical labels.
  EachItem(r, p + ".Despesas", x->Despesas(), [&](const std::string& path, const IDespesaPtr& d) {
    r.Value(path + ".SequencialItem", d->SequencialItem());
    r.Value(path + ".CodigoDespesa", d->CodigoDespesa());
    Read(r, path + ".DespesaExecutada", d->DespesaExecutada());
    r.Value(path + ".ItemVinculado", d->ItemVinculado());
  });
  // Six totals share one line and are told apart by position alone, so the order of the arguments
  // is part of the output: daily rates, fees and rentals, materials, medicines, OPME, medicinal
  // gases.
  r.Line(fmt::format("{}.Totais = {} {} {} {} {} {}", p, x->TotalDiarias(), x->TotalTaxasAlugueis(),
                     x->TotalMateriais(), x->TotalMedicamentos(), x->TotalOPME(),
                     x->TotalGasesMedicinais()));
}

void Read(TReads& r, const std::string& p, const IValorTotalPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".ValorProcedimentos", x->ValorProcedimentos());
  r.Value(p + ".ValorDiarias", x->ValorDiarias());
  r.Value(p + ".ValorTaxasAlugueis", x->ValorTaxasAlugueis());
  r.Value(p + ".ValorMateriais", x->ValorMateriais());
  r.Value(p + ".ValorMedicamentos", x->ValorMedicamentos());
  r.Value(p + ".ValorOPME", x->ValorOPME());
  r.Value(p + ".ValorGasesMedicinais", x->ValorGasesMedicinais());
  r.Value(p + ".ValorTotalGeral", x->ValorTotalGeral());
}

void Read(TReads& r, const std::string& p, const IDadosInternacaoPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".CaraterAtendimento", x->CaraterAtendimento());
  r.Value(p + ".TipoFaturamento", x->TipoFaturamento());
  r.Value(p + ".DataInicioFaturamento", x->DataInicioFaturamento());
  r.Value(p + ".HoraInicioFaturamento", x->HoraInicioFaturamento());
  r.Value(p + ".DataFinalFaturamento", x->DataFinalFaturamento());
  r.Value(p + ".HoraFinalFaturamento", x->HoraFinalFaturamento());
  r.Value(p + ".TipoInternacao", x->TipoInternacao());
  r.Value(p + ".RegimeInternacao", x->RegimeInternacao());
  // The item's fields are read in the callback itself, with no group line for each declaration; an
  // empty list gives the count line and the walk ends there for this group.
  EachItem(r, p + ".Declaracoes", x->Declaracoes(),
           [&](const std::string& path, const IDeclaracaoPtr& d) {
             r.Value(path + ".DeclaracaoNascido", d->DeclaracaoNascido());
             r.Value(path + ".DiagnosticoObito", d->DiagnosticoObito());
             r.Value(path + ".DeclaracaoObito", d->DeclaracaoObito());
             r.Value(path + ".IndicadorDORN", d->IndicadorDORN());
           });
}

void Read(TReads& r, const std::string& p, const IDadosSaidaInternacaoPtr& x) {
  if (!r.Group(p, x)) return;
  const auto diagnosticos = x->Diagnosticos();
  // The items of this list are nodes, not interfaces with getters, so each goes straight to Value
  // as "Diagnosticos[0] = ...". The loop writes the same count and index form as EachItem.
  r.Line(fmt::format("{}.Diagnosticos.Count = {}", p, diagnosticos->Count()));
  for (int i = 0; i < diagnosticos->Count(); ++i) {
    r.Value(fmt::format("{}.Diagnosticos[{}]", p, i), diagnosticos->GetItem(i));
  }
  r.Value(p + ".IndicadorAcidente", x->IndicadorAcidente());
  r.Value(p + ".MotivoEncerramento", x->MotivoEncerramento());
}

void Read(TReads& r, const std::string& p, const IDadosInternacaoHonorariosPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".DataInicioFaturamento", x->DataInicioFaturamento());
  r.Value(p + ".DataFimFaturamento", x->DataFimFaturamento());
}

void Read(TReads& r, const std::string& p, const IDadosProfissionaisResponsaveisPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".NomeProfissionalSolicitante", x->NomeProfissionalSolicitante());
  r.Value(p + ".CroSolicitante", x->CroSolicitante());
  r.Value(p + ".UfSolicitante", x->UfSolicitante());
  r.Value(p + ".CbosSolicitante", x->CbosSolicitante());
  r.Value(p + ".CodigoProfissionalExecutante", x->CodigoProfissionalExecutante());
  r.Value(p + ".NomeProfissionalExecutante", x->NomeProfissionalExecutante());
  r.Value(p + ".CroExecutante", x->CroExecutante());
  r.Value(p + ".UfExecutante", x->UfExecutante());
  r.Value(p + ".CnesExecutante", x->CnesExecutante());
  r.Value(p + ".NomeProfissionalExecutante2", x->NomeProfissionalExecutante2());
  r.Value(p + ".CroExecutante2", x->CroExecutante2());
  r.Value(p + ".UfExecutante2", x->UfExecutante2());
  r.Value(p + ".CbosExecutante2", x->CbosExecutante2());
}

void Read(TReads& r, const std::string& p, const IProcedimentoOdontoPtr& x) {
  r.Value(p + ".SequencialItem", x->SequencialItem());
  Read(r, p + ".ProcedimentoSolicitado", x->ProcedimentoSolicitado());
  const auto dente = x->DenteRegiao();
  // As with the team member's code, a null region skips its two values only, and the fields from
  // DenteFace on are still written.
  if (r.Group(p + ".DenteRegiao", dente)) {
    r.Value(p + ".DenteRegiao.CodigoDente", dente->CodigoDente());
    r.Value(p + ".DenteRegiao.CodigoRegiao", dente->CodigoRegiao());
  }
  r.Value(p + ".DenteFace", x->DenteFace());
  r.Value(p + ".QuantidadeProcedimento", x->QuantidadeProcedimento());
  r.Value(p + ".QuantidadeUS", x->QuantidadeUS());
  r.Value(p + ".ValorProcedimento", x->ValorProcedimento());
  r.Value(p + ".ValorFanquia", x->ValorFanquia());
  r.Value(p + ".Autorizado", x->Autorizado());
  r.Value(p + ".DataRealizacao", x->DataRealizacao());
}

void Read(TReads& r, const std::string& p, const ISituacaoInicialOdontoPtr& x) {
  if (!r.Group(p, x)) return;
  r.Value(p + ".NumeroGuiaAnexo", x->NumeroGuiaAnexo());
  r.Value(p + ".NumeroGuiaReferenciada", x->NumeroGuiaReferenciada());
  r.Value(p + ".NumeroGuiaOperadora", x->NumeroGuiaOperadora());
  r.Line(
      fmt::format("{}.SituacaoClinicaDentes.Count = {}", p, x->SituacaoClinicaDentes()->Count()));
  r.Value(p + ".DoencaoPeriodontal", x->DoencaoPeriodontal());
  r.Value(p + ".AlteracaoTecidoMole", x->AlteracaoTecidoMole());
  r.Value(p + ".Observacao", x->Observacao());
}

// The guide overloads write no group line. They expect a non-null guide from ReadGuias, which has
// already written the number and the total of the guide under the same path.
void Read(TReads& r, const std::string& p, const IGuiaConsultaPtr& g) {
  Read(r, p + ".Cabecalho", g->Cabecalho());
  r.Value(p + ".NumeroGuiaOperadora", g->NumeroGuiaOperadora());
  Read(r, p + ".DadosBeneficiario", g->DadosBeneficiario());
  // The conversion names the overload to use. That overload checks the run-time type again, so
  // CNES is still written for an object that implements IContratadoExecutante.
  Read(r, p + ".ContratadoExecutante", IContratadoDadosPtr(g->ContratadoExecutante()));
  Read(r, p + ".ProfissionalExecutante", g->ProfissionalExecutante());
  r.Value(p + ".IndicacaoAcidente", g->IndicacaoAcidente());
  Read(r, p + ".DadosAtendimento", g->DadosAtendimento());
  r.Value(p + ".Observacao", g->Observacao());
}

void Read(TReads& r, const std::string& p, const IGuiaSpSadtPtr& g) {
  // Passed as the general header pointer; the overload finds GuiaPrincipal through its own cast.
  Read(r, p + ".Cabecalho", IGuiaCabecalhoPtr(g->Cabecalho()));
  Read(r, p + ".DadosAutorizacao", g->DadosAutorizacao());
  Read(r, p + ".DadosBeneficiario", g->DadosBeneficiario());
  Read(r, p + ".DadosSolicitante", g->DadosSolicitante());
  Read(r, p + ".DadosSolicitacao", g->DadosSolicitacao());
  Read(r, p + ".DadosExecutante", g->DadosExecutante());
  Read(r, p + ".DadosAtendimento", g->DadosAtendimento());
  Read(r, p + ".ProcedimentosExecutados", g->ProcedimentosExecutados());
  Read(r, p + ".OutrasDespesas", g->OutrasDespesas());
  r.Value(p + ".Observacao", g->Observacao());
  Read(r, p + ".ValorTotal", g->ValorTotal());
}

void Read(TReads& r, const std::string& p, const IGuiaResumoInternacaoPtr& g) {
  Read(r, p + ".Cabecalho", g->Cabecalho());
  r.Value(p + ".NumeroGuiaSolicitacaoInternacao", g->NumeroGuiaSolicitacaoInternacao());
  Read(r, p + ".DadosAutorizacao", g->DadosAutorizacao());
  Read(r, p + ".DadosBeneficiario", g->DadosBeneficiario());
  Read(r, p + ".DadosExecutante", g->DadosExecutante());
  Read(r, p + ".DadosInternacao", g->DadosInternacao());
  Read(r, p + ".DadosSaidaInternacao", g->DadosSaidaInternacao());
  Read(r, p + ".ProcedimentosExecutados", g->ProcedimentosExecutados());
  Read(r, p + ".OutrasDespesas", g->OutrasDespesas());
  // The total comes before Observacao here, the reverse of the SP/SADT guide. The result is one
  // string, so swapping the two lines would change it for the same message.
  Read(r, p + ".ValorTotal", g->ValorTotal());
  r.Value(p + ".Observacao", g->Observacao());
}

void Read(TReads& r, const std::string& p, const IGuiaHonorariosPtr& g) {
  Read(r, p + ".Cabecalho", g->Cabecalho());
  r.Value(p + ".DataEmissaoGuia", g->DataEmissaoGuia());
  r.Value(p + ".GuiaSolicitacaoInternacao", g->GuiaSolicitacaoInternacao());
  Read(r, p + ".DadosAutorizacao", g->DadosAutorizacao());
  Read(r, p + ".DadosBeneficiario", g->DadosBeneficiario());
  Read(r, p + ".LocalContratado", IContratadoDadosPtr(g->LocalContratado()));
  Read(r, p + ".ContratadoExecutante", g->ContratadoExecutante());
  Read(r, p + ".DadosInternacao", g->DadosInternacao());
  Read(r, p + ".ProcedimentosRealizados", g->ProcedimentosRealizados());
  r.Value(p + ".Observacao", g->Observacao());
  r.Value(p + ".ValorTotalHonorarios", g->ValorTotalHonorarios());
}

void Read(TReads& r, const std::string& p, const IGuiaOdontoPtr& g) {
  Read(r, p + ".Cabecalho", g->Cabecalho());
  r.Value(p + ".NumeroGuiaPrincipal", g->NumeroGuiaPrincipal());
  Read(r, p + ".DadosAutorizacao", g->DadosAutorizacao());
  // The dental fields are not lost by this conversion, since the beneficiary overload casts back
  // to the dental interface.
  Read(r, p + ".DadosBeneficiario", IDadosBeneficiarioPtr(g->DadosBeneficiario()));
  Read(r, p + ".ProfissionaisResponsaveis", g->ProfissionaisResponsaveis());
  // This list hangs directly on the guide, so its paths have no group in between:
  // "GuiasOdonto[0].ProcedimentosExecutados[2].DenteFace", where the other guides have a further
  // ".Procedimentos" step.
  EachItem(
      r, p + ".ProcedimentosExecutados", g->ProcedimentosExecutados(),
      [&](const std::string& path, const IProcedimentoOdontoPtr& item) { Read(r, path, item); });
  r.Value(p + ".DataTerminoTratamento", g->DataTerminoTratamento());
  r.Value(p + ".TipoAtendimento", g->TipoAtendimento());
  r.Value(p + ".TipoFaturamento", g->TipoFaturamento());
  r.Value(p + ".QuantidadeTotalUS", g->QuantidadeTotalUS());
  r.Value(p + ".ValorTotalProc", g->ValorTotalProc());
  r.Value(p + ".ValorTotalFranquia", g->ValorTotalFranquia());
  r.Value(p + ".Observacao", g->Observacao());
  Read(r, p + ".SituacaoInicial", g->SituacaoInicial());
}

// Writes what the guide types share, the number and the total, then calls the Read overload that
// fits I. The choice is made at compile time, so a new guide type needs its Read overload before a
// list of it can be passed here. NumeroGuia gets its quotes in the format string because it does
// not pass through Value.
template <class I>
void ReadGuias(TReads& r, const std::string& name, const TComplexListPtr<I>& list) {
  EachItem(r, name, list, [&](const std::string& path, const std::shared_ptr<I>& guia) {
    r.Line(fmt::format("{}.NumeroGuia = \"{}\"", path, guia->NumeroGuia()));
    r.Line(fmt::format("{}.ValorTotalGuia = {}", path, guia->ValorTotalGuia()));
    Read(r, path, guia);
  });
}

void Read(TReads& r, const std::string& p, const IIdentificacaoPrestadorOuOperadoraPtr& x) {
  if (!r.Group(p, x)) return;
  const auto prestador = x->IdentificacaoPrestador();
  // A null provider leaves one "nenhum" line, and RegistroANS is still read after it, so both
  // sides of the choice show in the text.
  if (r.Group(p + ".IdentificacaoPrestador", prestador)) {
    r.Value(p + ".IdentificacaoPrestador.CNPJ", prestador->CNPJ());
    r.Value(p + ".IdentificacaoPrestador.CPF", prestador->CPF());
    r.Value(p + ".IdentificacaoPrestador.CodigoPrestadorNaOperadora",
            prestador->CodigoPrestadorNaOperadora());
  }
  r.Value(p + ".RegistroANS", x->RegistroANS());
}

// Expects a message of guides: the message, its header, the transaction, the batch and the guide
// container are used directly and must not be null. Each call builds its own TReads and returns it
// by value, so two walks share no collected state.
TReads ReadAll(const IMensagemTissPtr& mensagem) {
  TReads r;
  const auto cabecalho = mensagem->Cabecalho();
  const auto transacao = cabecalho->IdentificacaoTransacao();
  r.Value("Cabecalho.IdentificacaoTransacao.TipoTransacao", transacao->TipoTransacao());
  r.Value("Cabecalho.IdentificacaoTransacao.SequencialTransacao", transacao->SequencialTransacao());
  r.Value("Cabecalho.IdentificacaoTransacao.DataRegistroTransacao",
          transacao->DataRegistroTransacao());
  r.Value("Cabecalho.IdentificacaoTransacao.HoraRegistroTransacao",
          transacao->HoraRegistroTransacao());
  Read(r, "Cabecalho.Origem", cabecalho->Origem());
  Read(r, "Cabecalho.Destino", cabecalho->Destino());
  r.Value("Cabecalho.Versao", cabecalho->Versao());
  // The result is ignored on purpose of the walk: only the state of this group is written, and its
  // contents are not read.
  r.Group("OperadoraParaPrestador", mensagem->OperadoraParaPrestador());
  const auto lote = mensagem->PrestadorParaOperadora()->LoteGuias();
  r.Value("NumeroLote", lote->NumeroLote());
  const auto guias = lote->GuiasTiss();
  // The lists are written in a fixed order, whatever order the guides have among themselves in the
  // document. A list without items still leaves its "Count = 0" line.
  ReadGuias(r, "GuiasConsulta", guias->GuiasConsulta());
  ReadGuias(r, "GuiasSpSadt", guias->GuiasSpSadt());
  ReadGuias(r, "GuiasResumoInternacao", guias->GuiasResumoInternacao());
  ReadGuias(r, "GuiasHonorarios", guias->GuiasHonorarios());
  ReadGuias(r, "GuiasOdonto", guias->GuiasOdonto());
  r.Line(fmt::format("ValorTotal = {}", lote->ValorTotal()));
  r.Value("Hash", mensagem->Hash());
  return r;
}

}  // namespace

// Result gives a reference into a temporary TReads that ends with this statement. Returning by
// value copies the text in time; a reference as return type would dangle.
std::string MensagemReads(const IMensagemTissPtr& mensagem) {
  return ReadAll(mensagem).Result();
}

// Runs a walk of its own and drops the text. The vector is copied out for the same reason as the
// text above, and its paths match the labels that MensagemReads writes for the same message.
std::vector<TCalendarField> CalendarFields(const IMensagemTissPtr& mensagem) {
  return ReadAll(mensagem).CalendarFields();
}

}  // namespace vexa::tiss::binding::test
