/*
 * Multiplies a table of getters by the versions whose tree lacks the field, and checks that each
 * getter gives a null node there. For each case the test binds a fixture, asks the row for a set
 * of closures over one node and runs them in a fixed order: presence, lenient read, strict read,
 * write. The document is rendered before the getter is called and again at the end, so a refused
 * operation that still changed it is caught. Two plain tests at the end cover what the table
 * cannot express in the V3_00 tree: a list without items and a placeholder that passes its writes
 * on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MessageVersions.h"
#include "xml/XmlExceptions.h"

// The fields that a message version lacks: null values, one table over every version from
// 3.00.00 on. A version of the 4.00.00 tree reads them from the 3.04.00 fixtures (with its own
// version in the header), which still hold the beneficiary's name, the contracted parties'
// names and the like: such elements stay in the document, and no getter reaches them.
using namespace message_test;

namespace {

// A value of any type, seen through what a null slot must refuse.
struct TSlot {
  // The closures hide the node's value type, so that slots of text and of numbers fit in one
  // table.
  std::function<bool()> HasNode;
  // Carries its own expectation, because only SlotOf knows the type to compare with; the strict
  // read and the write just let their exception out for the test to judge.
  std::function<void()> LenientRead;
  std::function<void()> StrictRead;
  std::function<void()> Write;
};

// Each closure holds its own copy of the node, so the slot does not depend on the reference passed
// in. T{} is both the expected default and the value written, which spares the rows a sample
// value: for a numeric T both are 0. The closures are not mutable, so Value and SetValue must stay
// callable on a const node.
template <class T>
TSlot SlotOf(const vexa::xml::Node<T>& node) {
  return {[node] { return node.HasNode(); }, [node] { EXPECT_EQ(node.ValueOrDefault(), T{}); },
          [node] { node.Value(); }, [node] { node.SetValue(T{}); }};
}

// Neither the guide nor the procedure is checked for null: the fixture must hold at least one of
// each.
IProcedimentoPtr ProcedimentoHonorarios(const TBoundFile& file) {
  return Honorarios(file)->ProcedimentosRealizados()->GetProcedimento(0);
}

// One getter and the trees in which it must be null. The label ends the test's name, as in
// v3_00_00_consulta_cobertura, so it must be unique in the table and hold only letters, digits and
// underscores, as GoogleTest requires.
struct TNullSlot {
  const char* Label;
  // Selects the fixture file, so it must be the kind of guide that Slot walks into.
  const char* Kind;
  // Called with the file bound for the case, so a row keeps nothing of a document.
  std::function<TSlot(const TBoundFile&)> Slot;
  // The name that the exception must carry, without a path: the rows that reach Nome through
  // different parties expect the same text.
  const char* Name;
  // The trees that lack the field.
  std::vector<TArvore> Arvores;
};

using enum TArvore;

// A row becomes one case for each version of its trees: consulta_cobertura gives 2 + 1 + 7 + 3 =
// 13. The cases point at these rows, so the vector must not be changed once they are made.
const std::vector<TNullSlot> kNullSlots = {
    {"consulta_cobertura",
     "consulta",
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->CoberturaEspecial());
     },
     "CoberturaEspecial",
     {V3_00, V3_01, V3_02, V3_04}},
    {"consulta_regime",
     "consulta",
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->RegimeAtendimento());
     },
     "RegimeAtendimento",
     {V3_00, V3_01, V3_02, V3_04}},
    {"consulta_saude",
     "consulta",
     [](const TBoundFile& f) {
       // The trees form a set, not a range: this row names V3_00 and V3_04 but not the two between
       // them, so a new tree has to be considered row by row.
       return SlotOf(Consulta(f)->DadosAtendimento()->SaudeOcupacional());
     },
     "SaudeOcupacional",
     {V3_00, V3_04}},
    {"sadt_regime",
     "spsadt",
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosAtendimento()->RegimeAtendimento()); },
     "RegimeAtendimento",
     {V3_00, V3_01, V3_02, V3_04}},
    {"sadt_saude",
     "spsadt",
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosAtendimento()->SaudeOcupacional()); },
     "SaudeOcupacional",
     {V3_00, V3_01, V3_02, V3_04}},
    {"sadt_executante_cpf",
     "spsadt",
     [](const TBoundFile& f) {
       // Only V3_00 is listed: in V3_01 and V3_02 a write through this same getter creates the
       // contratadoExecutante group, as MessageWritesTest.cpp checks.
       return SlotOf(SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Cpf());
     },
     "Cpf",
     {V3_00}},
    {"sadt_executante_cnpj",
     "spsadt",
     [](const TBoundFile& f) {
       return SlotOf(SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Cnpj());
     },
     "Cnpj",
     {V3_00}},
    {"sadt_procedimento_sequencial",
     "spsadt",
     [](const TBoundFile& f) {
       return SlotOf(SpSadt(f)->ProcedimentosExecutados()->GetProcedimento(0)->SequencialItem());
     },
     "SequencialItem",
     {V3_00, V3_01, V3_02}},
    {"sadt_despesa_sequencial",
     "spsadt",
     [](const TBoundFile& f) {
       // The list is shorter than that of a procedure's number: V3_00 alone, which makes 2 cases
       // against 10.
       return SlotOf(SpSadt(f)->OutrasDespesas()->GetDespesa(0)->SequencialItem());
     },
     "SequencialItem",
     {V3_00}},
    {"sadt_despesa_vinculado",
     "spsadt",
     [](const TBoundFile& f) {
       return SlotOf(SpSadt(f)->OutrasDespesas()->GetDespesa(0)->ItemVinculado());
     },
     "ItemVinculado",
     {V3_00, V3_01, V3_02}},
    {"internacao_procedimento_sequencial",
     "internacao",
     [](const TBoundFile& f) {
       return SlotOf(
           Internacao(f)->ProcedimentosExecutados()->GetProcedimento(0)->SequencialItem());
     },
     "SequencialItem",
     {V3_00, V3_01, V3_02}},
    {"honorarios_local_cpf",
     "honorarios",
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->LocalContratado()->Cpf()); },
     "Cpf",
     {V3_00, V3_04, V4_00}},
    {"honorarios_data_autorizacao",
     "honorarios",
     [](const TBoundFile& f) {
       // Listed for all five trees, so that the getter must refuse in each of the 16 versions.
       return SlotOf(Honorarios(f)->DadosAutorizacao()->DataAutorizacao());
     },
     "DataAutorizacao",
     {V3_00, V3_01, V3_02, V3_04, V4_00}},
    {"honorarios_validade_senha",
     "honorarios",
     [](const TBoundFile& f) {
       return SlotOf(Honorarios(f)->DadosAutorizacao()->DataValidadeSenha());
     },
     "DataValidadeSenha",
     {V3_00, V3_04, V4_00}},
    {"honorarios_cns",
     "honorarios",
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS",
     {V3_00, V3_01, V3_02, V3_04, V4_00}},
    {"honorarios_procedimento_sequencial",
     "honorarios",
     [](const TBoundFile& f) { return SlotOf(ProcedimentoHonorarios(f)->SequencialItem()); },
     "SequencialItem",
     {V3_00, V3_01, V3_02}},
    {"honorarios_profissional_cpf",
     "honorarios",
     [](const TBoundFile& f) {
       // V3_00 cannot be listed here: its team is empty, so there would be no professional to ask
       // for the code.
       return SlotOf(
           ProcedimentoHonorarios(f)->Equipe()->GetItem(0)->CodigoProfissional()->CpfContratado());
     },
     "CpfContratado",
     {V3_01}},
    {"odonto_procedimento_sequencial",
     "odonto",
     [](const TBoundFile& f) {
       return SlotOf(Odonto(f)->ProcedimentosExecutados()->GetItem(0)->SequencialItem());
     },
     "SequencialItem",
     {V3_00, V3_01, V3_02}},
    // Dropped by 4.00.00.
    {"consulta_nome_beneficiario",
     "consulta",
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosBeneficiario()->NomeBeneficiario());
     },
     "NomeBeneficiario",
     {V4_00}},
    {"consulta_cns",
     "consulta",
     [](const TBoundFile& f) { return SlotOf(Consulta(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS",
     {V4_00}},
    {"consulta_nome_contratado",
     "consulta",
     [](const TBoundFile& f) { return SlotOf(Consulta(f)->ContratadoExecutante()->Nome()); },
     "Nome",
     {V4_00}},
    {"sadt_nome_beneficiario",
     "spsadt",
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosBeneficiario()->NomeBeneficiario()); },
     "NomeBeneficiario",
     {V4_00}},
    {"sadt_cns",
     "spsadt",
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS",
     {V4_00}},
    {"sadt_nome_executante",
     "spsadt",
     [](const TBoundFile& f) {
       // This concerns the executant alone: the requester's Nome still takes a write in V4_00, as
       // MessageWritesTest.cpp checks.
       return SlotOf(SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Nome());
     },
     "Nome",
     {V4_00}},
    {"internacao_nome_beneficiario",
     "internacao",
     [](const TBoundFile& f) {
       return SlotOf(Internacao(f)->DadosBeneficiario()->NomeBeneficiario());
     },
     "NomeBeneficiario",
     {V4_00}},
    {"internacao_nome_executante",
     "internacao",
     [](const TBoundFile& f) {
       return SlotOf(Internacao(f)->DadosExecutante()->ContratadoExecutante()->Nome());
     },
     "Nome",
     {V4_00}},
    {"honorarios_nome_beneficiario",
     "honorarios",
     [](const TBoundFile& f) {
       return SlotOf(Honorarios(f)->DadosBeneficiario()->NomeBeneficiario());
     },
     "NomeBeneficiario",
     {V4_00}},
    {"honorarios_nome_executante",
     "honorarios",
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->ContratadoExecutante()->Nome()); },
     "Nome",
     {V4_00}},
    {"odonto_nome_beneficiario",
     "odonto",
     [](const TBoundFile& f) { return SlotOf(Odonto(f)->DadosBeneficiario()->NomeBeneficiario()); },
     "NomeBeneficiario",
     {V4_00}},
    {"odonto_cns",
     "odonto",
     [](const TBoundFile& f) { return SlotOf(Odonto(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS",
     {V4_00}},
    {"odonto_telefone",
     "odonto",
     [](const TBoundFile& f) { return SlotOf(Odonto(f)->DadosBeneficiario()->NumeroTelefone()); },
     "NumeroTelefone",
     {V4_00}},
    {"odonto_titular",
     "odonto",
     [](const TBoundFile& f) { return SlotOf(Odonto(f)->DadosBeneficiario()->NomeTitular()); },
     "NomeTitular",
     {V4_00}},
    {"odonto_nome_executante",
     "odonto",
     [](const TBoundFile& f) {
       return SlotOf(Odonto(f)->ProfissionaisResponsaveis()->NomeProfissionalExecutante());
     },
     "NomeProfissionalExecutante",
     {V4_00}},
};

using TNullSlotCase = TVersionCase<TNullSlot>;

// A version is paired with a row when its tree is among the row's. The versions form the outer
// loop, so the cases come out version by version.
std::vector<TNullSlotCase> NullSlotCases() {
  return CasesOfEachVersion(kNullSlots, [](const TMessageVersion& version, const TNullSlot& slot) {
    return std::find(slot.Arvores.begin(), slot.Arvores.end(), version.Arvore) !=
           slot.Arvores.end();
  });
}

// The fixture a null slot is read from.
std::string SlotFixtureText(const TMessageVersion& version, const std::string& kind) {
  if (!version.Tiss4()) return FixtureText(version, kind);
  // Only the folder changes in this copy. FixtureText then sees that Versao differs from it and
  // rewrites the header: 4.01.00 reads the 3.04.00 file and binds it as 4.01.00. With the dropped
  // element present in the text, a missing node shows that the binding ignores it, which a fixture
  // without the element could not show.
  TMessageVersion read = version;
  read.Fixtures = "3.04.00";
  return FixtureText(read, kind);
}

class MessageNullSlot : public testing::TestWithParam<TNullSlotCase> {};

// No node, the default when read leniently, and EInexistentBinding naming the slot for a strict
// read or a write; the document is left as it was.
TEST_P(MessageNullSlot, HasNoNodeAndRefusesStrictReadsAndWrites) {
  const TBoundFile file = BindText(SlotFixtureText(GetParam().Version, GetParam().Row->Kind));
  // Rendered text is compared with rendered text, not with the fixture, so differences of layout
  // do not count. It is taken before the slot is asked for, so a getter that created an element
  // would be noticed too.
  const std::string before = file.Render();
  const TSlot slot = GetParam().Row->Slot(file);
  // A std::string, so that the message below can be joined and is compared by its text and not by
  // pointer.
  const std::string name = GetParam().Row->Name;

  EXPECT_FALSE(slot.HasNode());
  slot.LenientRead();
  // The strict read and the write must fail in the same way, so one loop checks both.
  for (const auto& refused : {slot.StrictRead, slot.Write}) {
    try {
      refused();
      // Reached only when nothing was thrown. It records the failure without leaving the test, so
      // a strict read that passes does not hide the result of the write.
      ADD_FAILURE() << "no exception";
    } catch (const vexa::xml::EInexistentBinding& error) {
      EXPECT_EQ(error.what(), "Binding \"" + name + "\" not exists.");
      EXPECT_EQ(error.Tag(), name);
    }
  }
  EXPECT_EQ(file.Render(), before);
}

INSTANTIATE_TEST_SUITE_P(Slots, MessageNullSlot, testing::ValuesIn(NullSlotCases()),
                         TNamedByVersionAndLabel());

// ---- what only the 3.00.00 tree lacks ----

// The fees guide's procedure has no team: the list is always empty and adds nothing.
TEST(V3_00_00NullList, TheFeesProcedureTeamIsAlwaysEmpty) {
  // Covers 3.00.00 and 3.00.01, which share the tree; the trace tells which one failed.
  for (const TMessageVersion& version : VersionsOf({V3_00})) {
    SCOPED_TRACE(version.Versao);
    const TBoundFile file = BindFixture(version, "honorarios");
    const std::string before = file.Render();
    const auto equipe = ProcedimentoHonorarios(file)->Equipe();
    EXPECT_EQ(equipe->Count(), 0);
    // Adding is refused with a null result and no exception, unlike a write to a null slot, so a
    // caller has to check what it gets.
    EXPECT_EQ(equipe->Add(), nullptr);
    EXPECT_EQ(equipe->GetItem(5), nullptr);
    EXPECT_EQ(file.Render(), before);
  }
}

// The placeholder of the dental header reads the guide's number after a write through it.
TEST(V3_00_00Placeholder, ReadsWhatWasWrittenThroughIt) {
  for (const TMessageVersion& version : VersionsOf({V3_00})) {
    SCOPED_TRACE(version.Versao);
    const TBoundFile file = BindFixture(version, "odonto");
    const auto guia = Odonto(file);
    // The tree has no header element: the value goes into the guide's own numeroGuiaPrestador.
    guia->Cabecalho()->NumeroGuiaPrestador().SetValue("O-9999");
    EXPECT_EQ(guia->NumeroGuia(), "O-9999");
    // Still false after the write, so the placeholder's HasNode does not tell whether the guide
    // has a number.
    EXPECT_FALSE(guia->Cabecalho()->HasNode());
  }
}

}  // namespace
