/*
 * Takes a table of getter chains, each leading to one field of a guide, and checks how that field
 * behaves in the versions whose binding lacks it. The table is crossed with the list of versions,
 * and the pairs where the version does have the field are dropped. Each remaining pair becomes one
 * test, which binds the fixture, follows the chain to the node and wraps it in a type-erased set
 * of actions. The test then runs those actions and compares the rendered document with its state
 * before them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "V3_04_00TestSupport.h"
#include "xml/XmlExceptions.h"

// The fields that 3.04.00 to 4.01.00 lack, read from files that carry elements of those names:
// every version reads the 3.04.00 fixtures (with its own version in the header), which still
// hold the beneficiary's name, the contracted parties' names and the like. From 4.00.00 on such
// elements stay in the document, and no getter reaches them.
using namespace v3_04_00_test;

namespace {

// A value of any type, seen through what a null slot must refuse.
struct TSlot {
  std::function<bool()> HasNode;
  std::function<void()> LenientRead;
  std::function<void()> StrictRead;
  std::function<void()> Write;
};

// Erases T so that fields of different types fit in one table. The lambdas capture the node by
// copy, so the result stays usable after the Node passed in, often a temporary of the getter
// chain, is gone.
template <class T>
TSlot SlotOf(const vexa::xml::Node<T>& node) {
  // The initialisers follow TSlot's field order. The last three share one function type, so
  // swapping them would still compile and test the wrong thing. The lenient read holds its own
  // expectation: the value returned must equal a value-initialised T.
  return {[node] { return node.HasNode(); }, [node] { EXPECT_EQ(node.ValueOrDefault(), T{}); },
          [node] { node.Value(); }, [node] { node.SetValue(T{}); }};
}

// Which versions lack the field.
enum class TLacking { Every, Until4, From4 };

struct TNullSlotCase {
  // Ends the generated test name, so it may hold only letters, digits and underscores and must be
  // unique in the table.
  const char* Label;
  const char* File;
  TLacking Versions;
  // Runs inside the test, once a file is bound; building the table touches no document.
  std::function<TSlot(const TBoundFile&)> Slot;
  // The binding's name as the exception reports it. Unlike Label it may repeat: several rows
  // expect "Nome" or "NumeroCNS".
  const char* Name;
};

// Found by googletest through the type's namespace, so a failing case prints its label instead of
// raw bytes.
void PrintTo(const TNullSlotCase& slot, std::ostream* out) {
  *out << slot.Label;
}

// The chains check no step on the way, so the named fixture must hold a guide of the kind asked
// for, and the objects above the slot must be reachable even in versions that lack the slot
// itself.
const TNullSlotCase kNullSlots[] = {
    // In every version of these.
    {"honorarios_cns", "honorarios.xml", TLacking::Every,
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS"},
    {"honorarios_data_autorizacao", "honorarios.xml", TLacking::Every,
     [](const TBoundFile& f) {
       return SlotOf(Honorarios(f)->DadosAutorizacao()->DataAutorizacao());
     },
     "DataAutorizacao"},
    {"honorarios_validade_senha", "honorarios.xml", TLacking::Every,
     [](const TBoundFile& f) {
       return SlotOf(Honorarios(f)->DadosAutorizacao()->DataValidadeSenha());
     },
     "DataValidadeSenha"},
    {"honorarios_local_cpf", "honorarios.xml", TLacking::Every,
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->LocalContratado()->Cpf()); }, "Cpf"},
    // Added by 4.00.00.
    {"consulta_cobertura", "consulta.xml", TLacking::Until4,
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->CoberturaEspecial());
     },
     "CoberturaEspecial"},
    {"consulta_regime", "consulta.xml", TLacking::Until4,
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->RegimeAtendimento());
     },
     "RegimeAtendimento"},
    {"consulta_saude", "consulta.xml", TLacking::Until4,
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->SaudeOcupacional());
     },
     "SaudeOcupacional"},
    {"sadt_regime", "spsadt.xml", TLacking::Until4,
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosAtendimento()->RegimeAtendimento()); },
     "RegimeAtendimento"},
    {"sadt_saude", "spsadt.xml", TLacking::Until4,
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosAtendimento()->SaudeOcupacional()); },
     "SaudeOcupacional"},
    // Dropped by 4.00.00.
    {"consulta_nome_beneficiario", "consulta.xml", TLacking::From4,
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosBeneficiario()->NomeBeneficiario());
     },
     "NomeBeneficiario"},
    {"consulta_cns", "consulta.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(Consulta(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS"},
    {"consulta_nome_contratado", "consulta.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(Consulta(f)->ContratadoExecutante()->Nome()); },
     "Nome"},
    {"sadt_nome_beneficiario", "spsadt.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosBeneficiario()->NomeBeneficiario()); },
     "NomeBeneficiario"},
    {"sadt_cns", "spsadt.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS"},
    {"sadt_nome_executante", "spsadt.xml", TLacking::From4,
     [](const TBoundFile& f) {
       // Here the contracted party sits one level deeper, under DadosExecutante; in the
       // consultation and fee guides it hangs directly on the guide.
       return SlotOf(SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Nome());
     },
     "Nome"},
    {"internacao_nome_beneficiario", "internacao.xml", TLacking::From4,
     [](const TBoundFile& f) {
       return SlotOf(Internacao(f)->DadosBeneficiario()->NomeBeneficiario());
     },
     "NomeBeneficiario"},
    {"internacao_nome_executante", "internacao.xml", TLacking::From4,
     [](const TBoundFile& f) {
       return SlotOf(Internacao(f)->DadosExecutante()->ContratadoExecutante()->Nome());
     },
     "Nome"},
    {"honorarios_nome_beneficiario", "honorarios.xml", TLacking::From4,
     [](const TBoundFile& f) {
       return SlotOf(Honorarios(f)->DadosBeneficiario()->NomeBeneficiario());
     },
     "NomeBeneficiario"},
    {"honorarios_nome_executante", "honorarios.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->ContratadoExecutante()->Nome()); },
     "Nome"},
    {"odonto_nome_beneficiario", "odonto.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(Odonto(f)->DadosBeneficiario()->NomeBeneficiario()); },
     "NomeBeneficiario"},
    {"odonto_cns", "odonto.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(Odonto(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS"},
    {"odonto_telefone", "odonto.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(Odonto(f)->DadosBeneficiario()->NumeroTelefone()); },
     "NumeroTelefone"},
    {"odonto_titular", "odonto.xml", TLacking::From4,
     [](const TBoundFile& f) { return SlotOf(Odonto(f)->DadosBeneficiario()->NomeTitular()); },
     "NomeTitular"},
    {"odonto_nome_executante", "odonto.xml", TLacking::From4,
     [](const TBoundFile& f) {
       // The dental row takes the name from the responsible professionals, so the binding reported
       // is NomeProfissionalExecutante and not Nome.
       return SlotOf(Odonto(f)->ProfissionaisResponsaveis()->NomeProfissionalExecutante());
     },
     "NomeProfissionalExecutante"},
};

bool Lacks(const TNullSlotCase& slot, const TVersionCase& version) {
  switch (slot.Versions) {
    case TLacking::Every:
      return true;
    case TLacking::Until4:
      return !version.Tiss4;
    case TLacking::From4:
      return version.Tiss4;
  }
  // Reached only by a value outside the three enumerators; such a row would yield no test.
  return false;
}

// With three versions on each side of 4.00.00 this gives 3 × 9 + 3 × 19 = 84 cases. A new row or
// version joins without further changes.
std::vector<std::tuple<TVersionCase, TNullSlotCase>> NullSlotsOfEachVersion() {
  std::vector<std::tuple<TVersionCase, TNullSlotCase>> cases;
  for (const auto& version : kVersions) {
    for (const auto& slot : kNullSlots) {
      if (Lacks(slot, version)) cases.emplace_back(version, slot);
    }
  }
  return cases;
}

class V3_04_00NullSlot : public testing::TestWithParam<std::tuple<TVersionCase, TNullSlotCase>> {};

// No node, the default when read leniently, and EInexistentBinding naming the slot for a strict
// read or a write; the document is left as it was.
TEST_P(V3_04_00NullSlot, HasNoNodeAndRefusesStrictReadsAndWrites) {
  const auto& [version, slotCase] = GetParam();
  // The folder is fixed to 3.04.00 instead of the version's own FixtureFolder, so that elements
  // dropped later are still in the text.
  const TBoundFile file = BindText(VersionFixtureText("3.04.00", slotCase.File, version.Versao));
  // Rendered before the getter chain runs, so an element created merely by walking to the slot
  // would show up as a difference too.
  const std::string before = file.Render();
  const TSlot slot = slotCase.Slot(file);
  // For the row consulta_nome_contratado this is: Binding "Nome" not exists.
  const std::string message = std::string("Binding \"") + slotCase.Name + "\" not exists.";

  EXPECT_FALSE(slot.HasNode());
  slot.LenientRead();
  // Each action has its own try block, so the write is still attempted after the strict read has
  // thrown.
  for (const auto& refused : {slot.StrictRead, slot.Write}) {
    try {
      refused();
      // Records the failure without leaving the test, so the loop goes on to the next action.
      ADD_FAILURE() << "no exception";
    } catch (const vexa::xml::EInexistentBinding& error) {
      EXPECT_EQ(error.what(), message);
      EXPECT_EQ(error.Tag(), slotCase.Name);
    }
  }
  EXPECT_EQ(file.Render(), before);
}

INSTANTIATE_TEST_SUITE_P(Slots, V3_04_00NullSlot, testing::ValuesIn(NullSlotsOfEachVersion()),
                         [](const auto& testInfo) {
                           // Gives names such as v4_00_00_consulta_cns. The tuple's order, version
                           // first and slot second, is relied on here and in the test's structured
                           // binding.
                           return CaseName(std::get<0>(testInfo.param).Versao) + "_" +
                                  std::get<1>(testInfo.param).Label;
                         });

}  // namespace
