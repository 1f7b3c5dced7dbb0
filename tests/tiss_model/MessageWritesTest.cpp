/*
 * Checks each write by the ordered list of child names that it leaves in the element it writes
 * into. For a case, the target is cut out of the fixture's text, the rest is bound, the value is
 * written through the model, and then the children, the value and the prefix are compared. The
 * helpers walk from the bound file to an item anew on each call, so the looks before and after a
 * write share no pointer held by the test. WriteCases pairs each row with the versions it names,
 * and a last test covers an element that the V3_02 tree must not read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MessageVersions.h"

// Where an element is created when a value is written to a guide that lacks it: one table over
// every message version from 3.00.00 on, each write naming the versions whose tree has the
// element at that place (through the group or the placeholder that the version has for it).
using namespace message_test;

namespace {

// The index counts from zero and is not the sequence number: the rows use index 1, whose
// sequencialItem is 2 in the fixture.
IProcedimentoPtr SadtProcedimento(const TBoundFile& f, int index) {
  return SpSadt(f)->ProcedimentosExecutados()->GetProcedimento(index);
}
// Index and number lie further apart here: the expense at index 1 carries the number 4.
IDespesaPtr SadtDespesa(const TBoundFile& f, int index) {
  return SpSadt(f)->OutrasDespesas()->GetDespesa(index);
}
IProcedimentoPtr InternacaoProcedimento(const TBoundFile& f) {
  return Internacao(f)->ProcedimentosExecutados()->GetProcedimento(0);
}
IProcedimentoPtr HonorariosProcedimento(const TBoundFile& f) {
  return Honorarios(f)->ProcedimentosRealizados()->GetProcedimento(0);
}
// The second procedure, so that its sequencialItem of 2 can be cut without touching the first
// one's.
IProcedimentoOdontoPtr OdontoProcedimento(const TBoundFile& f) {
  return Odonto(f)->ProcedimentosExecutados()->GetItem(1);
}
// The first professional of the fees guide's procedure, and its code at the operator.
vexa::xml::IXmlNodePtr ProfissionalHonorarios(const TBoundFile& f) {
  // This is the professional's own element, not the code's, because the code's place among its
  // siblings is what the rows compare.
  return HonorariosProcedimento(f)->Equipe()->GetItem(0)->Node();
}
// Shared by two rows: the same call must create codigoContratado in V3_01 and codProfissional in
// V3_02, so the rows differ only in what they remove and expect.
void WriteCodigoProfissional(const TBoundFile& f) {
  HonorariosProcedimento(f)
      ->Equipe()
      ->GetItem(0)
      ->CodigoProfissional()
      ->CodigoPrestadorNaOperadora()
      .SetValue("NOVA");
}

// The version texts of the trees.
std::vector<std::string> Of(std::initializer_list<TArvore> arvores) {
  // Rows name versions and not trees, since some hold for 3.00.00 alone while V3_00 also covers
  // 3.00.01. Of({V3_01, V3_02}) gives eight texts, 3.01.00 to 3.03.03.
  std::vector<std::string> versoes;
  for (const TMessageVersion& version : VersionsOf(arvores)) versoes.push_back(version.Versao);
  return versoes;
}

// One write and the state expected after it. The label ends the test's name and must be unique
// within the table.
struct TWrite {
  const char* Label;
  const char* Kind;
  std::vector<std::string> Versoes;
  // What the fixture loses first, so that the write must create it: an exact text ("<ans:..."),
  // the first element of a local name, or nothing when the fixture lacks the element.
  std::string Removed;
  // The value's node before the write (no element) and after it; not checked when empty.
  std::function<bool(const TBoundFile&)> HasNode;
  // A single call on the model, which has to create the group around the value too when the
  // fixture has lost it.
  std::function<void(const TBoundFile&)> Write;
  // The element written into and its children after the write.
  std::function<vexa::xml::IXmlNodePtr(const TBoundFile&)> Owner;
  // Local names in document order, joined by commas, with repeated elements repeated. A child that
  // is missing, doubled or misplaced therefore fails the comparison.
  std::string Children;
  // The child created with the value; the value is looked for in the whole document when
  // empty.
  std::string Created;
  // The text as it stands in the document: a write of the number 7 is expected as "7".
  std::string Value;
};

// The end of the fees guide's children, alike in the rows that use it; each row puts its own
// beginning before it.
const std::string kFeesChildren =
    "localContratado,dadosContratadoExecutante,dadosInternacao,procedimentosRealizados,"
    "observacao,valorTotalHonorarios,dataEmissaoGuia";
// What follows the professional's code. A row sets grauParticipacao and its version's code element
// before it.
const std::string kProfessionalTail =
    "nomeProfissional,conselhoProfissional,numeroConselhoProfissional,UF,CBO";
// The whole list with nothing removed, as each dental row for 3.00.00 must restore the child it
// cut. procedimentosExecutados stands twice because the fixture has two procedures.
const std::string kOdonto3_00_00Children =
    "registroANS,numeroGuiaPrestador,numeroGuiaPrincipal,dataAutorizacao,senhaAutorizacao,"
    "validadeSenha,numeroGuiaOperadora,dadosBeneficiario,planoBeneficiario,nomeEmpresa,"
    "numeroTelefone,nomeTitular,dadosProfissionaisResponsaveis,procedimentosExecutados,"
    "procedimentosExecutados,dataTerminoTrat,tipoAtendimento,tipoFaturamento,qtdTotalUS,"
    "valorTotalProc,valorTotalFranquia,observacao,odontoInicial";

using enum TArvore;

// Built on the first call and kept for the run, since the cases point at its rows. Where HasNode
// is null, only the state after the write is checked.
const std::vector<TWrite>& Writes() {
  static const std::vector<TWrite> writes = {
      // ---- values that 3.00.00 keeps in the owner's element, written at their place there
      {"honorarios_senha",
       "honorarios",
       {"3.00.00"},
       "<ans:senha>S-456</ans:senha>",
       nullptr,
       [](const TBoundFile& f) { Honorarios(f)->DadosAutorizacao()->Senha().SetValue("NOVA"); },
       [](const TBoundFile& f) { return Honorarios(f)->Node(); },
       "cabecalhoGuia,guiaSolicInternacao,senha,numeroGuiaOperadora,numeroCarteira,"
       "nomeBeneficiario,atendimentoRN," +
           kFeesChildren,
       "senha",
       "NOVA"},
      {"odonto_plano",
       "odonto",
       {"3.00.00"},
       "<ans:planoBeneficiario>Plano Sorriso</ans:planoBeneficiario>",
       nullptr,
       [](const TBoundFile& f) { Odonto(f)->DadosBeneficiario()->Plano().SetValue("NOVA"); },
       [](const TBoundFile& f) { return Odonto(f)->Node(); },
       kOdonto3_00_00Children,
       "planoBeneficiario",
       "NOVA"},
      {"odonto_numero_guia",
       "odonto",
       {"3.00.00"},
       "<ans:numeroGuiaPrestador>O-0005</ans:numeroGuiaPrestador>",
       nullptr,
       [](const TBoundFile& f) { Odonto(f)->Cabecalho()->NumeroGuiaPrestador().SetValue("NOVA"); },
       [](const TBoundFile& f) { return Odonto(f)->Node(); },
       kOdonto3_00_00Children,
       "numeroGuiaPrestador",
       "NOVA"},
      {"sadt_executante_nome",
       "spsadt",
       {"3.00.00"},
       "<ans:nomeContratado>Laboratorio Central</ans:nomeContratado>",
       nullptr,
       [](const TBoundFile& f) {
         // The model asks for the contracted party, but 3.00.00 has no element for it: the name
         // goes straight into the executant's data, between codigonaOperadora and CNES.
         SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Nome().SetValue("NOVA");
       },
       [](const TBoundFile& f) { return SpSadt(f)->DadosExecutante()->Node(); },
       "codigonaOperadora,nomeContratado,CNES",
       "nomeContratado",
       "NOVA"},

      // ---- 3.00.01 to 3.03.03
      {"beneficiario_group", "honorarios", Of({V3_01, V3_02}), "beneficiario", nullptr,
       [](const TBoundFile& f) {
         // The whole beneficiario group is cut, so writing one value must bring the group back
         // between numeroGuiaOperadora and localContratado. The value lies inside the group and
         // not among the listed children, hence the search in the whole document.
         Honorarios(f)->DadosBeneficiario()->NumeroCarteira().SetValue("NOVA");
       },
       [](const TBoundFile& f) { return Honorarios(f)->Node(); },
       "cabecalhoGuia,guiaSolicInternacao,senha,numeroGuiaOperadora,beneficiario," + kFeesChildren,
       "", "NOVA"},
      {"beneficiario_in_guide", "honorarios", Of({V3_00}), "numeroCarteira", nullptr,
       [](const TBoundFile& f) {
         // The same call as in the row above, but V3_00 has no group: the card number becomes a
         // child of the guide, before nomeBeneficiario.
         Honorarios(f)->DadosBeneficiario()->NumeroCarteira().SetValue("NOVA");
       },
       [](const TBoundFile& f) { return Honorarios(f)->Node(); },
       "cabecalhoGuia,guiaSolicInternacao,senha,numeroGuiaOperadora,numeroCarteira,"
       "nomeBeneficiario,atendimentoRN," +
           kFeesChildren,
       "", "NOVA"},
      {"codigo_contratado", "honorarios", Of({V3_01}), "codigoContratado", nullptr,
       WriteCodigoProfissional, ProfissionalHonorarios,
       "grauParticipacao,codigoContratado," + kProfessionalTail, "", "NOVA"},
      {"cod_profissional", "honorarios", Of({V3_02}), "codProfissional", nullptr,
       WriteCodigoProfissional, ProfissionalHonorarios,
       "grauParticipacao,codProfissional," + kProfessionalTail, "", "NOVA"},
      {"sadt_executante", "spsadt", Of({V3_01, V3_02}), "contratadoExecutante", nullptr,
       [](const TBoundFile& f) {
         // Only the group shows in the list of children. The value inside it is found by searching
         // the document.
         SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Cpf().SetValue("NOVA");
       },
       [](const TBoundFile& f) { return SpSadt(f)->DadosExecutante()->Node(); },
       "contratadoExecutante,CNES", "", "NOVA"},

      // ---- 3.04.00 on: the sequence number comes first in every item
      {"sadt_procedimento_sequencial", "spsadt", Of({V3_04, V4_00}),
       "<ans:sequencialItem>2</ans:sequencialItem>",
       [](const TBoundFile& f) { return SadtProcedimento(f, 1)->SequencialItem().HasNode(); },
       [](const TBoundFile& f) { SadtProcedimento(f, 1)->SequencialItem().SetValue(7); },
       [](const TBoundFile& f) { return SadtProcedimento(f, 1)->Node(); },
       "sequencialItem,dataExecucao,procedimento,quantidadeExecutada,reducaoAcrescimo,"
       "valorUnitario,valorTotal",
       "sequencialItem", "7"},
      {"internacao_procedimento_sequencial", "internacao", Of({V3_04, V4_00}),
       "<ans:sequencialItem>1</ans:sequencialItem>",
       [](const TBoundFile& f) { return InternacaoProcedimento(f)->SequencialItem().HasNode(); },
       [](const TBoundFile& f) { InternacaoProcedimento(f)->SequencialItem().SetValue(7); },
       [](const TBoundFile& f) { return InternacaoProcedimento(f)->Node(); },
       "sequencialItem,dataExecucao,horaInicial,horaFinal,procedimento,quantidadeExecutada,"
       "viaAcesso,tecnicaUtilizada,reducaoAcrescimo,valorUnitario,valorTotal,identEquipe,"
       "identEquipe",
       "sequencialItem", "7"},
      {"honorarios_procedimento_sequencial", "honorarios", Of({V3_04, V4_00}),
       "<ans:sequencialItem>1</ans:sequencialItem>",
       [](const TBoundFile& f) { return HonorariosProcedimento(f)->SequencialItem().HasNode(); },
       [](const TBoundFile& f) { HonorariosProcedimento(f)->SequencialItem().SetValue(7); },
       [](const TBoundFile& f) { return HonorariosProcedimento(f)->Node(); },
       "sequencialItem,dataExecucao,horaInicial,horaFinal,procedimento,quantidadeExecutada,"
       "viaAcesso,tecnicaUtilizada,reducaoAcrescimo,valorUnitario,valorTotal,profissionais",
       "sequencialItem", "7"},
      {"odonto_procedimento_sequencial", "odonto", Of({V3_04, V4_00}),
       "<ans:sequencialItem>2</ans:sequencialItem>",
       [](const TBoundFile& f) { return OdontoProcedimento(f)->SequencialItem().HasNode(); },
       [](const TBoundFile& f) { OdontoProcedimento(f)->SequencialItem().SetValue(7); },
       [](const TBoundFile& f) { return OdontoProcedimento(f)->Node(); },
       "sequencialItem,procSolic,denteRegiao,qtdProc,qtdUS,valorProc,valorFranquia,autorizado,"
       "dataRealizacao",
       "sequencialItem", "7"},
      {"despesa_sequencial", "spsadt", Of({V3_04, V4_00}),
       "<ans:sequencialItem>4</ans:sequencialItem>",
       [](const TBoundFile& f) { return SadtDespesa(f, 1)->SequencialItem().HasNode(); },
       [](const TBoundFile& f) { SadtDespesa(f, 1)->SequencialItem().SetValue(7); },
       [](const TBoundFile& f) { return SadtDespesa(f, 1)->Node(); },
       "sequencialItem,codigoDespesa,servicosExecutados", "sequencialItem", "7"},
      // The linked item comes last.
      {"despesa_vinculado", "spsadt", Of({V3_04, V4_00}), "",
       [](const TBoundFile& f) { return SadtDespesa(f, 1)->ItemVinculado().HasNode(); },
       [](const TBoundFile& f) { SadtDespesa(f, 1)->ItemVinculado().SetValue(2); },
       [](const TBoundFile& f) { return SadtDespesa(f, 1)->Node(); },
       "sequencialItem,codigoDespesa,servicosExecutados,itemVinculado", "itemVinculado", "2"},

      // ---- 4.00.00 on
      // The consultation's special coverage heads its attendance.
      {"consulta_cobertura", "consulta", Of({V4_00}),
       "<ans:coberturaEspecial>02</ans:coberturaEspecial>",
       [](const TBoundFile& f) {
         // Confirms that the cut hit the right element. The fixture holds 02 and the write puts
         // 01, so the old value cannot pass for the new one.
         return Consulta(f)->DadosAtendimento()->CoberturaEspecial().HasNode();
       },
       [](const TBoundFile& f) {
         Consulta(f)->DadosAtendimento()->CoberturaEspecial().SetValue("01");
       },
       [](const TBoundFile& f) { return Consulta(f)->DadosAtendimento()->Node(); },
       "coberturaEspecial,regimeAtendimento,saudeOcupacional,dataAtendimento,tipoConsulta,"
       "procedimento",
       "coberturaEspecial", "01"},
      // The requester's name, written through its identification, goes beside it.
      {"sadt_nome_solicitante", "spsadt", Of({V4_00}),
       "<ans:nomeContratadoSolicitante>Clinica Reis</ans:nomeContratadoSolicitante>",
       [](const TBoundFile& f) {
         // Read through the contracted party, although the element is its sibling. That is why the
         // owner below is the requester's data and not the party.
         return SpSadt(f)->DadosSolicitante()->ContratadoSolicitante()->Nome().HasNode();
       },
       [](const TBoundFile& f) {
         SpSadt(f)->DadosSolicitante()->ContratadoSolicitante()->Nome().SetValue("Nova");
       },
       [](const TBoundFile& f) { return SpSadt(f)->DadosSolicitante()->Node(); },
       "contratadoSolicitante,nomeContratadoSolicitante,profissionalSolicitante",
       "nomeContratadoSolicitante", "Nova"},
      {"sadt_regime", "spsadt", Of({V4_00}), "<ans:regimeAtendimento>02</ans:regimeAtendimento>",
       [](const TBoundFile& f) {
         return SpSadt(f)->DadosAtendimento()->RegimeAtendimento().HasNode();
       },
       [](const TBoundFile& f) {
         // The new element must go between motivoEncerramento and saudeOcupacional, so adding it
         // at the end would fail.
         SpSadt(f)->DadosAtendimento()->RegimeAtendimento().SetValue("03");
       },
       [](const TBoundFile& f) { return SpSadt(f)->DadosAtendimento()->Node(); },
       "tipoAtendimento,indicacaoAcidente,tipoConsulta,motivoEncerramento,regimeAtendimento,"
       "saudeOcupacional",
       "regimeAtendimento", "03"},
  };
  return writes;
}

using TWriteCase = TVersionCase<TWrite>;

// Matches the version's text, not its tree, so a row can hold for one version of a tree:
// odonto_plano gives one case, cod_profissional seven.
std::vector<TWriteCase> WriteCases() {
  return CasesOfEachVersion(Writes(), [](const TMessageVersion& version, const TWrite& write) {
    return std::find(write.Versoes.begin(), write.Versoes.end(), version.Versao) !=
           write.Versoes.end();
  });
}

class MessageWrite : public testing::TestWithParam<TWriteCase> {};

// The order of the steps matters. The element is cut from the text before binding, its absence is
// checked before the write, and the owner is fetched only afterwards, when the write has had its
// chance to create what was missing.
TEST_P(MessageWrite, CreatesTheElementAtItsPlace) {
  const TWrite& write = *GetParam().Row;
  std::string text = FixtureText(GetParam().Version, write.Kind);
  // An opening bracket marks an exact text, which is needed when the target is not the first
  // element of its name: the sequencialItem of 2 comes after that of 1. A bare name is widened to
  // its whole element, content included.
  if (write.Removed.starts_with("<")) {
    text = Without(text, write.Removed);
  } else if (!write.Removed.empty()) {
    text = Without(text, ElementText(text, write.Removed));
  }
  const TBoundFile file = BindText(text);
  // A row's nullptr makes an empty std::function, and calling that would throw.
  if (write.HasNode) {
    EXPECT_FALSE(write.HasNode(file));
  }

  write.Write(file);
  const auto owner = write.Owner(file);
  // Stops the test here, because the lines below use the owner.
  ASSERT_TRUE(owner);
  EXPECT_EQ(ChildNames(owner), write.Children);
  if (write.HasNode) {
    EXPECT_TRUE(write.HasNode(file));
  }
  // The brackets make the value fill the whole content of an element: 7 is not found inside 17.
  // This does not tell where the value is, which the loop below checks for rows that name the
  // created child.
  EXPECT_NE(file.Render().find(">" + write.Value + "<"), std::string::npos);
  // Looks at direct children only. With an empty Created no name matches and nothing is compared;
  // a named child that is missing has already failed the comparison of names above.
  for (const auto& child : owner->Childs()) {
    if (child->LocalName() == write.Created) {
      EXPECT_EQ(child->NodeValue(), write.Value);
      // The new element must carry the fixture's own prefix, not just the right local name.
      EXPECT_EQ(child->Name(), "ans:" + write.Created);
    }
  }
}

// Test names combine version and label, as in v3_00_00_odonto_plano, so a failure tells the row
// and the version at once.
INSTANTIATE_TEST_SUITE_P(Writes, MessageWrite, testing::ValuesIn(WriteCases()),
                         TNamedByVersionAndLabel());

// A codigoContratado where codProfissional belongs (the 3.01.00 form) is not bound from
// 3.02.00 on.
TEST(V3_0xHonorarios, ACodigoContratadoInTheProfessionalIsNotBoundFrom3_02_00) {
  // Runs the seven versions of the tree within one test, with the version in the trace.
  for (const auto& version : VersionsOf({V3_02})) {
    SCOPED_TRACE(version.Versao);
    const std::string text = FixtureText(version, "honorarios");
    // The whole element is exchanged in place, so the only code the professional has left is under
    // the name of the V3_01 tree.
    const TBoundFile file =
        BindText(Replaced(text, ElementText(text, "codProfissional"),
                          "<ans:codigoContratado>MED-51</ans:codigoContratado>"));
    const auto codigo = HonorariosProcedimento(file)->Equipe()->GetItem(0)->CodigoProfissional();
    // The professional is still found, but both its code object and the value inside must report
    // no node: the value under the other name is not picked up as a fallback.
    EXPECT_FALSE(codigo->HasNode());
    EXPECT_FALSE(codigo->CodigoPrestadorNaOperadora().HasNode());
  }
}

}  // namespace
