/*
 * Runs a table of single-value writes against bound guide fixtures and checks where the new
 * element ends up among its siblings. A row names a fixture, the text to cut from it, and
 * callbacks that find the value, write it and return the node that receives it.
 * WritesOfEachVersion pairs the rows with the versions, and the parameterised test turns a pair
 * into its own bound document. The order in the test matters: cut the element, bind, confirm that
 * it is absent, write, then compare the owner's children.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "V3_04_00TestSupport.h"

// Where the elements that 3.04.00 and 4.00.00 added are created when a value is written to a
// guide that lacks them.
using namespace v3_04_00_test;

namespace {

// The rows are brace-initialised by position, so a new field or a changed order has to be carried
// into every row of kWrites. The two bool members and the adjacent string members convert silently
// enough that a swapped pair of strings would still compile.
struct TWriteCase {
  // Becomes the end of the googletest name, so it must stay unique in the table and use letters,
  // digits and underscores.
  const char* Label;
  const char* File;
  // The versions whose tree has the element: all of them, or only 4.00.00 on.
  bool Tiss4Only;
  // Removed from the fixture first (nothing when the fixture lacks the element), so that the
  // write must create it.
  const char* Removed;
  // The value's node before the write: no element, the type's default.
  std::function<bool(const TBoundFile&)> HasNode;
  // Like the other callbacks, it walks from the bound file down to the value on every call, so the
  // row holds no pointer into a document.
  std::function<void(const TBoundFile&)> Write;
  // The element written into and its children after the write.
  std::function<vexa::xml::IXmlNodePtr(const TBoundFile&)> Owner;
  // The owner's child names in document order, joined by commas and compared as one string. Where
  // a row splits the literal over source lines, the comma at the end of a piece is part of the
  // expected text.
  const char* Children;
  // Local name without prefix; the test adds "ans:" when it compares the full name.
  const char* Created;
  // The element's text after the write, so a number appears here as characters: SetValue(7) is
  // expected as "7".
  const char* Value;
};

// googletest finds this overload by argument type and prints the label in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const TWriteCase& write, std::ostream* out) {
  *out << write.Label;
}

// Indexes count from zero: the row that cuts sequencialItem 2 looks at index 1, the second
// procedure.
IProcedimentoPtr SadtProcedimento(const TBoundFile& f, int index) {
  return SpSadt(f)->ProcedimentosExecutados()->GetProcedimento(index);
}
// The expense at index 1 carries sequencialItem 4 in the fixture, not 2, so the text a row cuts
// cannot be worked out from the index alone.
IDespesaPtr SadtDespesa(const TBoundFile& f, int index) {
  return SpSadt(f)->OutrasDespesas()->GetDespesa(index);
}
IProcedimentoPtr InternacaoProcedimento(const TBoundFile& f) {
  return Internacao(f)->ProcedimentosExecutados()->GetProcedimento(0);
}
IProcedimentoPtr HonorariosProcedimento(const TBoundFile& f) {
  return Honorarios(f)->ProcedimentosRealizados()->GetProcedimento(0);
}
IProcedimentoOdontoPtr OdontoProcedimento(const TBoundFile& f) {
  return Odonto(f)->ProcedimentosExecutados()->GetItem(1);
}

// In a row the cut text and the callbacks must point at the same item. The written value also
// differs from the cut one (7 after 2, "03" after "02"), so a leftover old element could not pass
// for the new one.
const TWriteCase kWrites[] = {
    // The sequence number comes first in every item.
    {"sadt_procedimento_sequencial", "spsadt.xml", false,
     "<ans:sequencialItem>2</ans:sequencialItem>",
     [](const TBoundFile& f) { return SadtProcedimento(f, 1)->SequencialItem().HasNode(); },
     [](const TBoundFile& f) { SadtProcedimento(f, 1)->SequencialItem().SetValue(7); },
     [](const TBoundFile& f) { return SadtProcedimento(f, 1)->Node(); },
     "sequencialItem,dataExecucao,procedimento,quantidadeExecutada,reducaoAcrescimo,"
     "valorUnitario,valorTotal",
     "sequencialItem", "7"},
    {"internacao_procedimento_sequencial", "internacao.xml", false,
     "<ans:sequencialItem>1</ans:sequencialItem>",
     [](const TBoundFile& f) { return InternacaoProcedimento(f)->SequencialItem().HasNode(); },
     [](const TBoundFile& f) { InternacaoProcedimento(f)->SequencialItem().SetValue(7); },
     [](const TBoundFile& f) { return InternacaoProcedimento(f)->Node(); },
     "sequencialItem,dataExecucao,horaInicial,horaFinal,procedimento,quantidadeExecutada,"
     "viaAcesso,tecnicaUtilizada,reducaoAcrescimo,valorUnitario,valorTotal,identEquipe,"
     "identEquipe",
     "sequencialItem", "7"},
    {"honorarios_procedimento_sequencial", "honorarios.xml", false,
     "<ans:sequencialItem>1</ans:sequencialItem>",
     [](const TBoundFile& f) { return HonorariosProcedimento(f)->SequencialItem().HasNode(); },
     [](const TBoundFile& f) { HonorariosProcedimento(f)->SequencialItem().SetValue(7); },
     [](const TBoundFile& f) { return HonorariosProcedimento(f)->Node(); },
     "sequencialItem,dataExecucao,horaInicial,horaFinal,procedimento,quantidadeExecutada,"
     "viaAcesso,tecnicaUtilizada,reducaoAcrescimo,valorUnitario,valorTotal,profissionais",
     "sequencialItem", "7"},
    {"odonto_procedimento_sequencial", "odonto.xml", false,
     "<ans:sequencialItem>2</ans:sequencialItem>",
     [](const TBoundFile& f) { return OdontoProcedimento(f)->SequencialItem().HasNode(); },
     [](const TBoundFile& f) { OdontoProcedimento(f)->SequencialItem().SetValue(7); },
     [](const TBoundFile& f) { return OdontoProcedimento(f)->Node(); },
     "sequencialItem,procSolic,denteRegiao,qtdProc,qtdUS,valorProc,valorFranquia,autorizado,"
     "dataRealizacao",
     "sequencialItem", "7"},
    {"despesa_sequencial", "spsadt.xml", false, "<ans:sequencialItem>4</ans:sequencialItem>",
     [](const TBoundFile& f) { return SadtDespesa(f, 1)->SequencialItem().HasNode(); },
     [](const TBoundFile& f) { SadtDespesa(f, 1)->SequencialItem().SetValue(7); },
     [](const TBoundFile& f) { return SadtDespesa(f, 1)->Node(); },
     "sequencialItem,codigoDespesa,servicosExecutados", "sequencialItem", "7"},
    // The linked item comes last.
    {"despesa_vinculado", "spsadt.xml", false, "",
     [](const TBoundFile& f) { return SadtDespesa(f, 1)->ItemVinculado().HasNode(); },
     [](const TBoundFile& f) { SadtDespesa(f, 1)->ItemVinculado().SetValue(2); },
     [](const TBoundFile& f) { return SadtDespesa(f, 1)->Node(); },
     "sequencialItem,codigoDespesa,servicosExecutados,itemVinculado", "itemVinculado", "2"},
    // The consultation's special coverage heads its attendance.
    {"consulta_cobertura", "consulta.xml", true,
     "<ans:coberturaEspecial>02</ans:coberturaEspecial>",
     [](const TBoundFile& f) {
       return Consulta(f)->DadosAtendimento()->CoberturaEspecial().HasNode();
     },
     [](const TBoundFile& f) {
       // The path runs through the attendance group, which the cut leaves in place; the write has
       // to put the element before regimeAtendimento, the group's first remaining child.
       Consulta(f)->DadosAtendimento()->CoberturaEspecial().SetValue("01");
     },
     [](const TBoundFile& f) { return Consulta(f)->DadosAtendimento()->Node(); },
     "coberturaEspecial,regimeAtendimento,saudeOcupacional,dataAtendimento,tipoConsulta,"
     "procedimento",
     "coberturaEspecial", "01"},
    // The requester's name, written through its identification, goes beside it.
    {"sadt_nome_solicitante", "spsadt.xml", true,
     "<ans:nomeContratadoSolicitante>Clinica Reis</ans:nomeContratadoSolicitante>",
     [](const TBoundFile& f) {
       return SpSadt(f)->DadosSolicitante()->ContratadoSolicitante()->Nome().HasNode();
     },
     [](const TBoundFile& f) {
       // The object written through and the node that receives the element differ here, which is
       // why Owner returns the node of DadosSolicitante and not that of ContratadoSolicitante.
       SpSadt(f)->DadosSolicitante()->ContratadoSolicitante()->Nome().SetValue("Nova");
     },
     [](const TBoundFile& f) { return SpSadt(f)->DadosSolicitante()->Node(); },
     "contratadoSolicitante,nomeContratadoSolicitante,profissionalSolicitante",
     "nomeContratadoSolicitante", "Nova"},
    {"sadt_regime", "spsadt.xml", true, "<ans:regimeAtendimento>02</ans:regimeAtendimento>",
     [](const TBoundFile& f) {
       return SpSadt(f)->DadosAtendimento()->RegimeAtendimento().HasNode();
     },
     [](const TBoundFile& f) { SpSadt(f)->DadosAtendimento()->RegimeAtendimento().SetValue("03"); },
     [](const TBoundFile& f) { return SpSadt(f)->DadosAtendimento()->Node(); },
     "tipoAtendimento,indicacaoAcidente,tipoConsulta,motivoEncerramento,regimeAtendimento,"
     "saudeOcupacional",
     "regimeAtendimento", "03"},
};

// Of the nine rows, three are marked Tiss4Only, so a version with Tiss4 set yields nine cases and
// another yields six.
std::vector<std::tuple<TVersionCase, TWriteCase>> WritesOfEachVersion() {
  std::vector<std::tuple<TVersionCase, TWriteCase>> cases;
  for (const auto& version : kVersions) {
    for (const auto& write : kWrites) {
      // Drops a pair only when the row needs 4.00.00 and the version is older; running it anyway
      // would expect an element that the version's tree does not have.
      if (version.Tiss4 || !write.Tiss4Only) cases.emplace_back(version, write);
    }
  }
  return cases;
}

// Holds no state: the test binds a fresh document for its parameter, so one case's write cannot
// reach another.
class V3_04_00Write : public testing::TestWithParam<std::tuple<TVersionCase, TWriteCase>> {};

TEST_P(V3_04_00Write, CreatesTheElementAtItsPlace) {
  const auto& [version, write] = GetParam();
  std::string text = VersionFixtureText(version, write.File);
  // Tests the first character, so a row with nothing to cut, such as despesa_vinculado, binds the
  // fixture as it is.
  if (*write.Removed) text = Without(text, write.Removed);
  const TBoundFile file = BindText(text);
  // Proves that the cut hit the intended item. Had it removed another item's element, the write
  // would merely change an existing value and the position check would say nothing about creation.
  EXPECT_FALSE(write.HasNode(file));

  write.Write(file);
  const auto owner = write.Owner(file);
  // Stops here on a null owner, because the lines below dereference it.
  ASSERT_TRUE(owner);
  // Comparing the whole list catches a wrong position as well as a missing, doubled or unexpected
  // sibling. For despesa_vinculado the list must end in servicosExecutados,itemVinculado.
  EXPECT_EQ(ChildNames(owner), write.Children);
  EXPECT_TRUE(write.HasNode(file));
  // Finds the element by name and not by index, since its position varies by row. If none matched,
  // the loop would check nothing, but the comparison of the children has then already failed.
  for (const auto& child : owner->Childs()) {
    if (child->LocalName() == write.Created) {
      EXPECT_EQ(child->NodeValue(), write.Value);
      // LocalName leaves the prefix out, so this separate check is what notices an element created
      // without "ans:". The std::string is needed because two character pointers cannot be added.
      EXPECT_EQ(child->Name(), std::string("ans:") + write.Created);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Writes, V3_04_00Write, testing::ValuesIn(WritesOfEachVersion()),
                         [](const auto& testInfo) {
                           // Version and label together keep the names unique, as the same label
                           // recurs under several versions.
                           return CaseName(std::get<0>(testInfo.param).Versao) + "_" +
                                  std::get<1>(testInfo.param).Label;
                         });

}  // namespace
