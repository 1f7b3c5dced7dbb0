/*
 * Checks how nodes behave when 3.00.00 has no element for them, or keeps the element elsewhere
 * than the model's path suggests. Table rows pair a fixture with callbacks that reach a node or
 * write through it. The parameterised tests bind the file, run the callbacks and compare the
 * refusals, the rendered document or the owner's child order. The callbacks take the bound file as
 * an argument, so the tables can be built before a fixture is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "V3_00_00TestSupport.h"
#include "xml/XmlExceptions.h"

using namespace v3_00_00_test;

namespace {

// ---- fields that TISS 3.00.00 does not have ----

// A value of any type, seen through what a null slot must refuse.
struct TSlot {
  std::function<bool()> HasNode;
  // Makes its own comparison with the default, because the value's type is no longer known once
  // the callback is stored here.
  std::function<void()> LenientRead;
  // Has the same signature as Write, so that the test can run both through one loop.
  std::function<void()> StrictRead;
  std::function<void()> Write;
};

// Erases the node's type, so that one table can mix text, number and date slots. T must be
// value-initialisable and comparable with ==.
template <class T>
TSlot SlotOf(const vexa::xml::Node<T>& node) {
  // Each callback captures a copy of the node. The argument is usually a temporary at the end of a
  // chain of calls, and a captured reference would dangle after that expression.
  return {[node] { return node.HasNode(); }, [node] { EXPECT_EQ(node.ValueOrDefault(), T{}); },
          [node] { node.Value(); }, [node] { node.SetValue(T{}); }};
}

struct TNullSlotCase {
  // Becomes part of the generated test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* Label;
  const char* File;
  std::function<TSlot(const TBoundFile&)> Slot;
  // The name expected in the exception. It is the accessor's name in the model, such as Cpf, and
  // not an XML tag.
  const char* Name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
// Without it a failure prints the raw bytes of the row.
void PrintTo(const TNullSlotCase& slot, std::ostream* out) {
  *out << slot.Label;
}

// This and the next four shortcuts take the first guide of their kind, so the bound fixture must
// hold at least one.
IGuiaConsultaPtr Consulta(const TBoundFile& file) {
  return file.Guias()->GuiasConsulta()->GetItem(0);
}
IGuiaSpSadtPtr SpSadt(const TBoundFile& file) {
  return file.Guias()->GuiasSpSadt()->GetItem(0);
}
IGuiaResumoInternacaoPtr Internacao(const TBoundFile& file) {
  return file.Guias()->GuiasResumoInternacao()->GetItem(0);
}
IGuiaHonorariosPtr Honorarios(const TBoundFile& file) {
  return file.Guias()->GuiasHonorarios()->GetItem(0);
}
IGuiaOdontoPtr Odonto(const TBoundFile& file) {
  return file.Guias()->GuiasOdonto()->GetItem(0);
}

// In each row only the last call of the chain yields a null slot. The groups before it must still
// give usable objects, and Name repeats that last call.
const TNullSlotCase kNullSlots[] = {
    {"consulta_cobertura", "consulta.xml",
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->CoberturaEspecial());
     },
     "CoberturaEspecial"},
    {"consulta_regime", "consulta.xml",
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->RegimeAtendimento());
     },
     "RegimeAtendimento"},
    {"consulta_saude", "consulta.xml",
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->SaudeOcupacional());
     },
     "SaudeOcupacional"},
    {"sadt_regime", "spsadt.xml",
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosAtendimento()->RegimeAtendimento()); },
     "RegimeAtendimento"},
    {"sadt_saude", "spsadt.xml",
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosAtendimento()->SaudeOcupacional()); },
     "SaudeOcupacional"},
    {"sadt_executante_cpf", "spsadt.xml",
     [](const TBoundFile& f) {
       return SlotOf(SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Cpf());
     },
     "Cpf"},
    {"sadt_executante_cnpj", "spsadt.xml",
     [](const TBoundFile& f) {
       return SlotOf(SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Cnpj());
     },
     "Cnpj"},
    {"sadt_procedimento_sequencial", "spsadt.xml",
     [](const TBoundFile& f) {
       // The slot belongs to an entry, not to the list, so the fixture needs at least one
       // procedure.
       return SlotOf(SpSadt(f)->ProcedimentosExecutados()->GetProcedimento(0)->SequencialItem());
     },
     "SequencialItem"},
    {"sadt_despesa_sequencial", "spsadt.xml",
     [](const TBoundFile& f) {
       return SlotOf(SpSadt(f)->OutrasDespesas()->GetDespesa(0)->SequencialItem());
     },
     "SequencialItem"},
    {"sadt_despesa_vinculado", "spsadt.xml",
     [](const TBoundFile& f) {
       // A number slot: the lenient read must give 0.
       return SlotOf(SpSadt(f)->OutrasDespesas()->GetDespesa(0)->ItemVinculado());
     },
     "ItemVinculado"},
    {"internacao_procedimento_sequencial", "internacao.xml",
     [](const TBoundFile& f) {
       return SlotOf(
           Internacao(f)->ProcedimentosExecutados()->GetProcedimento(0)->SequencialItem());
     },
     "SequencialItem"},
    {"honorarios_local_cpf", "honorarios.xml",
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->LocalContratado()->Cpf()); }, "Cpf"},
    {"honorarios_data_autorizacao", "honorarios.xml",
     [](const TBoundFile& f) {
       // A date slot: the lenient read is compared with a whole TDate{}, not with text.
       return SlotOf(Honorarios(f)->DadosAutorizacao()->DataAutorizacao());
     },
     "DataAutorizacao"},
    {"honorarios_validade_senha", "honorarios.xml",
     [](const TBoundFile& f) {
       return SlotOf(Honorarios(f)->DadosAutorizacao()->DataValidadeSenha());
     },
     "DataValidadeSenha"},
    {"honorarios_cns", "honorarios.xml",
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS"},
    {"honorarios_procedimento_sequencial", "honorarios.xml",
     [](const TBoundFile& f) {
       return SlotOf(
           Honorarios(f)->ProcedimentosRealizados()->GetProcedimento(0)->SequencialItem());
     },
     "SequencialItem"},
    {"odonto_procedimento_sequencial", "odonto.xml",
     [](const TBoundFile& f) {
       return SlotOf(Odonto(f)->ProcedimentosExecutados()->GetItem(0)->SequencialItem());
     },
     "SequencialItem"},
};

class V3_00_00NullSlot : public testing::TestWithParam<TNullSlotCase> {};

// No node, the default when read leniently, and EInexistentBinding naming the slot for a strict
// read or a write; the document is left as it was.
TEST_P(V3_00_00NullSlot, HasNoNodeAndRefusesStrictReadsAndWrites) {
  const TBoundFile file = BindFixture(GetParam().File);
  // Taken before the slot is looked up, so that a lookup which created elements would also show in
  // the last comparison.
  const std::string before = file.Render();
  const TSlot slot = GetParam().Slot(file);
  // For the name Cpf the text is: Binding "Cpf" not exists.
  const std::string message = std::string("Binding \"") + GetParam().Name + "\" not exists.";

  EXPECT_FALSE(slot.HasNode());
  slot.LenientRead();
  // The write is tried even when the strict read did not throw, because these failures do not end
  // the test.
  for (const auto& refused : {slot.StrictRead, slot.Write}) {
    try {
      refused();
      ADD_FAILURE() << "no exception";
    } catch (const vexa::xml::EInexistentBinding& error) {
      EXPECT_EQ(error.what(), message);
      EXPECT_EQ(error.Tag(), GetParam().Name);
    }
  }
  EXPECT_EQ(file.Render(), before);
}

INSTANTIATE_TEST_SUITE_P(Slots, V3_00_00NullSlot, testing::ValuesIn(kNullSlots),
                         [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// The fees guide's procedure has no team in this version: the list is always empty and adds
// nothing.
TEST(V3_00_00NullList, TheFeesProcedureTeamIsAlwaysEmpty) {
  const TBoundFile file = BindFixture("honorarios.xml");
  const std::string before = file.Render();
  // The list object itself must exist although the version has no team, since the calls below go
  // through it.
  const auto equipe = Honorarios(file)->ProcedimentosRealizados()->GetProcedimento(0)->Equipe();
  EXPECT_EQ(equipe->Count(), 0);
  EXPECT_EQ(equipe->Add(), nullptr);
  // An index past the end gives null, not an exception.
  EXPECT_EQ(equipe->GetItem(5), nullptr);
  EXPECT_EQ(file.Render(), before);
}

// ---- writes through placeholders and owner-kept values ----

// A value that this version keeps in the owner's element is written there, at its place in
// the owner's sequence.
struct TOwnerWriteCase {
  const char* Label;
  const char* File;
  // The element removed from the fixture first, so that the write must create it, and its
  // local name.
  const char* Removed;
  // Written without the prefix; the test adds "ans:" when it compares the full name.
  const char* Created;
  std::function<void(const TBoundFile&)> Write;
  // The owner element and its children after the write.
  std::function<vexa::xml::IXmlNodePtr(const TBoundFile&)> Owner;
  // Every child in document order, in the form ChildNames gives, so a misplaced or doubled element
  // shows.
  const char* Children;
};

void PrintTo(const TOwnerWriteCase& write, std::ostream* out) {
  *out << write.Label;
}

// In the first row senha must land between guiaSolicInternacao and numeroGuiaOperadora; if it were
// appended it would follow dataEmissaoGuia. Removed must match the fixture's text exactly, prefix
// and value included.
const TOwnerWriteCase kOwnerWrites[] = {
    {"honorarios_senha", "honorarios.xml", "<ans:senha>S-456</ans:senha>", "senha",
     [](const TBoundFile& f) { Honorarios(f)->DadosAutorizacao()->Senha().SetValue("NOVA"); },
     [](const TBoundFile& f) { return Honorarios(f)->Node(); },
     "cabecalhoGuia,guiaSolicInternacao,senha,numeroGuiaOperadora,numeroCarteira,"
     "nomeBeneficiario,atendimentoRN,localContratado,dadosContratadoExecutante,dadosInternacao,"
     "procedimentosRealizados,observacao,valorTotalHonorarios,dataEmissaoGuia"},
    {"odonto_plano", "odonto.xml", "<ans:planoBeneficiario>Plano Sorriso</ans:planoBeneficiario>",
     "planoBeneficiario",
     [](const TBoundFile& f) { Odonto(f)->DadosBeneficiario()->Plano().SetValue("NOVA"); },
     [](const TBoundFile& f) { return Odonto(f)->Node(); },
     "registroANS,numeroGuiaPrestador,numeroGuiaPrincipal,dataAutorizacao,senhaAutorizacao,"
     "validadeSenha,numeroGuiaOperadora,dadosBeneficiario,planoBeneficiario,nomeEmpresa,"
     "numeroTelefone,nomeTitular,dadosProfissionaisResponsaveis,procedimentosExecutados,"
     "procedimentosExecutados,dataTerminoTrat,tipoAtendimento,tipoFaturamento,qtdTotalUS,"
     "valorTotalProc,valorTotalFranquia,observacao,odontoInicial"},
    {"odonto_numero_guia", "odonto.xml",
     "<ans:numeroGuiaPrestador>O-0005</ans:numeroGuiaPrestador>", "numeroGuiaPrestador",
     [](const TBoundFile& f) { Odonto(f)->Cabecalho()->NumeroGuiaPrestador().SetValue("NOVA"); },
     [](const TBoundFile& f) { return Odonto(f)->Node(); },
     "registroANS,numeroGuiaPrestador,numeroGuiaPrincipal,dataAutorizacao,senhaAutorizacao,"
     "validadeSenha,numeroGuiaOperadora,dadosBeneficiario,planoBeneficiario,nomeEmpresa,"
     "numeroTelefone,nomeTitular,dadosProfissionaisResponsaveis,procedimentosExecutados,"
     "procedimentosExecutados,dataTerminoTrat,tipoAtendimento,tipoFaturamento,qtdTotalUS,"
     "valorTotalProc,valorTotalFranquia,observacao,odontoInicial"},
    {"sadt_executante_nome", "spsadt.xml",
     "<ans:nomeContratado>Laboratorio Central</ans:nomeContratado>", "nomeContratado",
     [](const TBoundFile& f) {
       // The path goes through ContratadoExecutante, but the name is expected among the children
       // of DadosExecutante.
       SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Nome().SetValue("NOVA");
     },
     [](const TBoundFile& f) { return SpSadt(f)->DadosExecutante()->Node(); },
     "codigonaOperadora,nomeContratado,CNES"},
};

// Cuts out the first occurrence only. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value.
std::string Without(std::string text, const std::string& removed) {
  const auto start = text.find(removed);
  EXPECT_NE(start, std::string::npos) << removed;
  // erase throws for npos, so a text that was not found is returned unchanged after the failure is
  // recorded.
  if (start != std::string::npos) text.erase(start, removed.size());
  return text;
}

class V3_00_00OwnerWrite : public testing::TestWithParam<TOwnerWriteCase> {};

TEST_P(V3_00_00OwnerWrite, CreatesTheElementAtItsPlaceInTheOwner) {
  // The element is cut from the text before parsing, so the bindings never see it.
  const TBoundFile file = BindText(Without(FixtureText(GetParam().File), GetParam().Removed));
  GetParam().Write(file);
  const auto owner = GetParam().Owner(file);
  // Fatal, because the owner is dereferenced below.
  ASSERT_TRUE(owner);
  EXPECT_EQ(ChildNames(owner), GetParam().Children);
  // The loop checks nothing if the child is absent; the comparison of names above covers that
  // case.
  for (const auto& child : owner->Childs()) {
    if (child->LocalName() == GetParam().Created) {
      EXPECT_EQ(child->NodeValue(), "NOVA");
      // The created element must carry the same prefix as the one removed.
      EXPECT_EQ(child->Name(), std::string("ans:") + GetParam().Created);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Writes, V3_00_00OwnerWrite, testing::ValuesIn(kOwnerWrites),
                         [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// The placeholder of the dental header reads the guide's number after a write through it.
TEST(V3_00_00Placeholder, ReadsWhatWasWrittenThroughIt) {
  const TBoundFile file = BindFixture("odonto.xml");
  const auto guia = Odonto(file);
  guia->Cabecalho()->NumeroGuiaPrestador().SetValue("O-9999");
  EXPECT_EQ(guia->NumeroGuia(), "O-9999");
  // The write must not create a header element: the number went into the guide, and the header
  // stays without a node.
  EXPECT_FALSE(guia->Cabecalho()->HasNode());
}

}  // namespace
