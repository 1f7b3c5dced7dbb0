/*
 * Checks how the bindings of the versions that Versoes() lists read, refuse and create elements of
 * a TISS document. Parameterized tests run once per version, or once per pair of a version and a
 * table row, where NullSlotCases and WriteCases keep a row if the version's Forma is among the
 * row's shapes. Such a test binds a document of that version, reaches the field through the
 * functions the row carries, and compares names, exception texts or the rendered document. The
 * tables hold functions instead of nodes because they are built before any document is bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "V3_0xTestSupport.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/TissExceptions.h"
#include "xml/XmlExceptions.h"
#include "xml/XmlSchema.h"
#include "xml/XmlWriter.h"

using namespace v3_0x_test;

namespace {

// The parameter is the whole TVersao, so a test takes the fixture, root class, version element and
// schema from one description and cannot mix two versions.
class V3_0xVersion : public testing::TestWithParam<TVersao> {};

// ---- the version class ----

TEST_P(V3_0xVersion, IsRegisteredInTheFactoryUnderItsText) {
  const TArquivoTissClass* registered = ArquivoTissFactory().GetArquivoTissClass(GetParam().Versao);
  // Stops here on an unregistered version, as the lines below dereference the pointer.
  ASSERT_NE(registered, nullptr);
  // Compares addresses: the factory has to hand out the same class object that the version's
  // description refers to, not an equal second one.
  EXPECT_EQ(registered, &GetParam().Class());
  EXPECT_EQ(registered->GetVersao(), GetParam().Versao);
  EXPECT_EQ(registered->GetNamespace(), "ans");
  EXPECT_EQ(registered->RootClasses[vexa::tiss::taMensagemTISS], GetParam().Root);
}

// ---- the header's version element ----

TEST_P(V3_0xVersion, TheHeaderVersionReadsItsOwnElement) {
  const TBoundFile file = BindFixture(GetParam(), "consulta");
  const auto versao = file.Mensagem->Cabecalho()->Versao();
  // Needed before XmlNode() is dereferenced below.
  ASSERT_TRUE(versao.HasNode());
  EXPECT_EQ(versao.XmlNode()->LocalName(), GetParam().VersionElement);
  EXPECT_EQ(versao.Value(), GetParam().Versao);
}

// The detection takes either element, so a header with the other one binds with the version;
// the header's Versao has no element then.
TEST_P(V3_0xVersion, AHeaderWithTheOtherVersionElementGivesNoVersionNode) {
  const std::string own = GetParam().VersionElement;
  // Picks whichever of the two names this version does not use: Padrao becomes versaoPadrao, and
  // versaoPadrao becomes Padrao.
  const std::string other = own == "Padrao" ? "versaoPadrao" : "Padrao";
  // The opening and closing tags are changed in two passes. The brackets belong to the searched
  // text, so a longer name that merely contains this one is not touched.
  const std::string text = Replaced(
      Replaced(FixtureText(GetParam(), "consulta"), "<ans:" + own + ">", "<ans:" + other + ">"),
      "</ans:" + own + ">", "</ans:" + other + ">");
  const TBoundFile file = BindText(text);
  // The message takes its version from the detection, while the header's Versao below looks for
  // the version's own element; the two answers differ here on purpose.
  EXPECT_EQ(file.Mensagem->Versao(), GetParam().Versao);
  EXPECT_FALSE(file.Mensagem->Cabecalho()->Versao().HasNode());
  EXPECT_EQ(file.Mensagem->Cabecalho()->Versao().ValueOrDefault(), "");
}

// Written into a header that has none, the version element goes after destino and before
// loginSenhaPrestador, and the document stays valid.
TEST_P(V3_0xVersion, SettingTheHeaderVersionCreatesItsElementAtItsPlace) {
  // Has to equal the rendered element character for character, or the replacement below has
  // nothing to match.
  const std::string own = "<ans:" + GetParam().VersionElement + ">" + GetParam().Versao +
                          "</ans:" + GetParam().VersionElement + ">";
  const TBoundFile file = BindFixture(GetParam(), "consulta");
  // Putting loginSenhaPrestador where the version stood gives the header a later sibling. Without
  // it, a write that simply appended the element would pass the order check too.
  const std::string text =
      Replaced(file.Render(), own,
               "<ans:loginSenhaPrestador><ans:loginPrestador>usuario</ans:loginPrestador>"
               "<ans:senhaPrestador>segredo</ans:senhaPrestador></ans:loginSenhaPrestador>");
  // The factory cannot detect a version that is not written; the root binds the text directly.
  const auto xml = vexa::xml::TXml::Create(text);
  const auto root = vexa::xml::TXmlBinding::Create(GetParam().Root, xml->DocumentNode());
  // Create returns a more general binding, and the header is reached through IMensagemTiss; a root
  // class of another kind gives null and stops the test.
  const auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(root);
  ASSERT_TRUE(mensagem);
  const auto cabecalho = mensagem->Cabecalho();
  ASSERT_FALSE(cabecalho->Versao().HasNode());

  // The same cabecalho is read again below, so a binding obtained before the write has to see the
  // element that the write creates.
  cabecalho->Versao().SetValue(GetParam().Versao);
  EXPECT_EQ(ChildNames(cabecalho->Node()), "identificacaoTransacao,origem,destino," +
                                               GetParam().VersionElement + ",loginSenhaPrestador");
  // Name() includes the prefix, unlike the LocalName() used earlier: the new element must be in
  // the document's ans namespace prefix, not just have the right local name.
  EXPECT_EQ(cabecalho->Versao().XmlNode()->Name(), "ans:" + GetParam().VersionElement);
  // A version with an empty Schema skips the validation; the order and name checks above have run
  // for it already.
  if (!GetParam().Schema.empty()) {
    const std::string written = vexa::xml::TXmlMappingWriter().Write(xml->DocumentNode(), false);
    // Reports every schema error as a failure of its own, with its position in the written text,
    // instead of stopping at the first.
    for (const auto& error :
         vexa::xml::TXmlSchema::FromFile(SchemaPath(GetParam()))->Validate(written)) {
      ADD_FAILURE() << error.Line << ":" << error.Column << " " << error.Reason;
    }
  }
}

// ---- file kinds the version lacks ----

std::string SentToAns(const std::string& tipoTransacao, const std::string& versao) {
  // Holds just the transaction type and the version, the two values the refusal turns on, so that
  // no guide or other content can be the cause of the exception.
  return "<ans:mensagemEnvioANS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">"
         "<ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>" +
         tipoTransacao +
         "</ans:tipoTransacao></ans:identificacaoTransacao>"
         "<ans:versaoPadrao>" +
         versao + "</ans:versaoPadrao></ans:cabecalho></ans:mensagemEnvioANS>";
}

// A monitoring file of 3.00.01 and a quality-monitoring file up to 3.02.02 are refused, the
// message naming the version.
TEST(V3_0xRefusal, AKindTheVersionLacksIsNotImplemented) {
  struct TCase {
    const char* TipoTransacao;
    const char* Versao;
  };
  const TCase cases[] = {
      {"MONITORAMENTO", "3.00.01"}, {"QUALIDADE", "3.01.00"}, {"QUALIDADE", "3.02.00"},
      {"QUALIDADE", "3.02.01"},     {"QUALIDADE", "3.02.02"},
  };
  for (const auto& refused : cases) {
    // Names the pair in a failure message, as the five cases share one test.
    SCOPED_TRACE(std::string(refused.TipoTransacao) + " " + refused.Versao);
    const auto xml = vexa::xml::TXml::Create(SentToAns(refused.TipoTransacao, refused.Versao));
    try {
      // The result is dropped because the call has to throw; reaching the next line is the
      // failure. An exception of another type is not caught here and fails the test through
      // GoogleTest.
      ArquivoTissFactory().GetNewArquivoTiss(xml);
      ADD_FAILURE() << "no exception";
    } catch (const vexa::tiss::ETissMessageNotImplemented& error) {
      // The text names the version but not the kind of file: for MONITORAMENTO with 3.00.01 it
      // ends in "na versão 3.00.01 do TISS."
      EXPECT_EQ(error.what(), std::string("Tipo de arquivo TISS não implementado na versão ") +
                                  refused.Versao + " do TISS.");
    }
  }
}

// GoogleTest allows letters, digits and underscores in these names, so a version's text such as
// 3.00.01, with its dots, could not serve; VersaoLabel supplies the name.
INSTANTIATE_TEST_SUITE_P(Versions, V3_0xVersion, testing::ValuesIn(Versoes()), VersaoLabel);

// ---- null slots: fields a version does not have ----

// A value of any type, seen through what a null slot must refuse.
struct TSlot {
  // The four functions hide the type of the value, which lets one test body check slots of
  // different types.
  std::function<bool()> HasNode;
  // Carries its own expectation, since the default to compare with depends on the type, which the
  // test body no longer knows.
  std::function<void()> LenientRead;
  std::function<void()> StrictRead;
  // Writes a default value; which value it is does not matter, because the slot has to refuse the
  // write itself.
  std::function<void()> Write;
};

// Each function captures its own copy of the node, so a TSlot may outlive the argument. The
// captured copy is const, which means SetValue must be callable on a const node; T needs a default
// value and a comparison with ==.
template <class T>
TSlot SlotOf(const vexa::xml::Node<T>& node) {
  return {[node] { return node.HasNode(); }, [node] { EXPECT_EQ(node.ValueOrDefault(), T{}); },
          [node] { node.Value(); }, [node] { node.SetValue(T{}); }};
}

// This helper and the ones below take the first guide of their kind, so a row's Kind has to name a
// fixture that holds such a guide.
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
// Goes to the first procedure of the first fees guide; the rows about the professional start from
// it.
IProcedimentoPtr ProcedimentoHonorarios(const TBoundFile& file) {
  return Honorarios(file)->ProcedimentosRealizados()->GetProcedimento(0);
}
IGuiaOdontoPtr Odonto(const TBoundFile& file) {
  return file.Guias()->GuiasOdonto()->GetItem(0);
}

// One field that some shapes lack, with the way to reach it in a bound document.
struct TNullSlot {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* Label;
  const char* Kind;
  std::function<TSlot(const TBoundFile&)> Slot;
  // The name that the exception has to report, both in its text and in Tag(). In this table it is
  // the accessor's name, not an element's name.
  const char* Name;
  // The shapes that lack the element.
  std::vector<TForma> Formas;
};

// Has to stay above the tables. Their rows copy it while the program's globals are initialized in
// order of definition, and a table placed earlier would copy a vector that is not built yet.
const std::vector<TForma> kEvery{TForma::V3_00, TForma::V3_01, TForma::V3_02};

const TNullSlot kNullSlots[] = {
    {"consulta_cobertura", "consulta",
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->CoberturaEspecial());
     },
     "CoberturaEspecial", kEvery},
    {"consulta_regime", "consulta",
     [](const TBoundFile& f) {
       return SlotOf(Consulta(f)->DadosAtendimento()->RegimeAtendimento());
     },
     "RegimeAtendimento", kEvery},
    {"sadt_regime", "spsadt",
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosAtendimento()->RegimeAtendimento()); },
     "RegimeAtendimento", kEvery},
    {"sadt_saude", "spsadt",
     [](const TBoundFile& f) { return SlotOf(SpSadt(f)->DadosAtendimento()->SaudeOcupacional()); },
     "SaudeOcupacional", kEvery},
    {"sadt_executante_cpf",
     "spsadt",
     [](const TBoundFile& f) {
       // Lacking in V3_00 alone; the sadt_executante row of kWrites writes this same field in the
       // other two shapes.
       return SlotOf(SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Cpf());
     },
     "Cpf",
     {TForma::V3_00}},
    {"sadt_procedimento_sequencial", "spsadt",
     [](const TBoundFile& f) {
       // The procedure itself is present in the fixture; it is the field inside it that has no
       // element.
       return SlotOf(SpSadt(f)->ProcedimentosExecutados()->GetProcedimento(0)->SequencialItem());
     },
     "SequencialItem", kEvery},
    {"sadt_despesa_vinculado", "spsadt",
     [](const TBoundFile& f) {
       return SlotOf(SpSadt(f)->OutrasDespesas()->GetDespesa(0)->ItemVinculado());
     },
     "ItemVinculado", kEvery},
    {"internacao_procedimento_sequencial", "internacao",
     [](const TBoundFile& f) {
       return SlotOf(
           Internacao(f)->ProcedimentosExecutados()->GetProcedimento(0)->SequencialItem());
     },
     "SequencialItem", kEvery},
    {"honorarios_data_autorizacao", "honorarios",
     [](const TBoundFile& f) {
       return SlotOf(Honorarios(f)->DadosAutorizacao()->DataAutorizacao());
     },
     "DataAutorizacao", kEvery},
    {"honorarios_cns", "honorarios",
     [](const TBoundFile& f) { return SlotOf(Honorarios(f)->DadosBeneficiario()->NumeroCNS()); },
     "NumeroCNS", kEvery},
    {"honorarios_procedimento_sequencial", "honorarios",
     [](const TBoundFile& f) { return SlotOf(ProcedimentoHonorarios(f)->SequencialItem()); },
     "SequencialItem", kEvery},
    {"honorarios_profissional_cpf",
     "honorarios",
     [](const TBoundFile& f) {
       // Lacking in V3_01 alone. That shape still takes the professional's code through
       // CodigoPrestadorNaOperadora, which the codigo_contratado row of kWrites covers.
       return SlotOf(
           ProcedimentoHonorarios(f)->Equipe()->GetItem(0)->CodigoProfissional()->CpfContratado());
     },
     "CpfContratado",
     {TForma::V3_01}},
    {"odonto_procedimento_sequencial", "odonto",
     [](const TBoundFile& f) {
       return SlotOf(Odonto(f)->ProcedimentosExecutados()->GetItem(0)->SequencialItem());
     },
     "SequencialItem", kEvery},
};

// Keeps a copy of the version but a pointer to the row, which is valid because kNullSlots lives as
// long as the program.
struct TNullSlotCase {
  TVersao Versao;
  const TNullSlot* Slot;
};

// GoogleTest finds this by the type's namespace and prints the case with it; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const TNullSlotCase& slot, std::ostream* out) {
  *out << slot.Versao.Versao << " " << slot.Slot->Label;
}

// Pairs versions with rows and drops a row whose shapes do not include the version's. Of the 13
// rows, a V3_00 or V3_01 version gets 12 and a V3_02 version 11, as the two CPF rows apply to one
// shape each.
std::vector<TNullSlotCase> NullSlotCases() {
  std::vector<TNullSlotCase> cases;
  for (const auto& versao : Versoes()) {
    // The loop variable must stay a reference: its address is stored in the case, and the address
    // of a copy would dangle after the iteration.
    for (const auto& slot : kNullSlots) {
      if (std::find(slot.Formas.begin(), slot.Formas.end(), versao.Forma) != slot.Formas.end()) {
        cases.push_back({versao, &slot});
      }
    }
  }
  return cases;
}

class V3_0xNullSlot : public testing::TestWithParam<TNullSlotCase> {};

// No node, the default when read leniently, and EInexistentBinding naming the slot for a strict
// read or a write; the document is left as it was.
TEST_P(V3_0xNullSlot, HasNoNodeAndRefusesStrictReadsAndWrites) {
  const TBoundFile file = BindFixture(GetParam().Versao, GetParam().Slot->Kind);
  // Taken before the slot is reached, so that the comparison at the end also covers changes made
  // merely by walking to the field.
  const std::string before = file.Render();
  const TSlot slot = GetParam().Slot->Slot(file);
  const std::string name = GetParam().Slot->Name;

  EXPECT_FALSE(slot.HasNode());
  slot.LenientRead();
  // The strict read and the write must fail in the same way, hence one loop for both.
  for (const auto& refused : {slot.StrictRead, slot.Write}) {
    try {
      refused();
      ADD_FAILURE() << "no exception";
    } catch (const vexa::xml::EInexistentBinding& error) {
      // For the slot Cpf the text is: Binding "Cpf" not exists.
      EXPECT_EQ(error.what(), "Binding \"" + name + "\" not exists.");
      EXPECT_EQ(error.Tag(), name);
    }
  }
  // Catches a write that creates a parent element on the way before it throws.
  EXPECT_EQ(file.Render(), before);
}

INSTANTIATE_TEST_SUITE_P(Slots, V3_0xNullSlot, testing::ValuesIn(NullSlotCases()),
                         [](const testing::TestParamInfo<TNullSlotCase>& testInfo) {
                           // The version's label keeps the names apart, since the same row runs
                           // for several versions.
                           return testInfo.param.Versao.Label() + "_" + testInfo.param.Slot->Label;
                         });

// ---- where written elements go ----

// An element that the version's declarations name, written into a guide that lacks it, is
// created at its place among its siblings (through the group or the placeholder that the
// version has for it).
struct TWriteCase {
  const char* Label;
  const char* Kind;
  std::vector<TForma> Formas;
  // The element removed from the fixture first (its first occurrence), so that the write must
  // create it.
  std::string Removed;
  // Each row writes the text NOVA, which the test looks for in the rendered document.
  std::function<void(const TBoundFile&)> Write;
  // Called after the write. It gives the element whose direct children are compared, which need
  // not be the parent of the written field: in the beneficiario_group row it is the guide, and the
  // field lies inside beneficiario.
  std::function<vexa::xml::IXmlNodePtr(const TBoundFile&)> Owner;
  // The owner's children after the write.
  std::string Children;
};

// The children of a fees guide that follow the beneficiary's data, the same for the three shapes.
// Like kEvery, it must be defined before the table that uses it.
const std::string kFeesChildren =
    "localContratado,dadosContratadoExecutante,dadosInternacao,procedimentosRealizados,"
    "observacao,valorTotalHonorarios,dataEmissaoGuia";

const std::string kProfessionalTail =
    "nomeProfissional,conselhoProfissional,numeroConselhoProfissional,UF,CBO";

const TWriteCase kWrites[] = {
    {"beneficiario_group",
     "honorarios",
     {TForma::V3_01, TForma::V3_02},
     "beneficiario",
     [](const TBoundFile& f) {
       // The whole beneficiario group was removed, so writing one field has to create the group
       // first, at its place before localContratado, and then the field inside it.
       Honorarios(f)->DadosBeneficiario()->NumeroCarteira().SetValue("NOVA");
     },
     [](const TBoundFile& f) { return Honorarios(f)->Node(); },
     "cabecalhoGuia,guiaSolicInternacao,senha,numeroGuiaOperadora,beneficiario," + kFeesChildren},
    {"beneficiario_in_guide",
     "honorarios",
     {TForma::V3_00},
     "numeroCarteira",
     [](const TBoundFile& f) {
       // In this shape the beneficiary's fields are direct children of the guide. With
       // numeroCarteira alone removed, the write has to put it back ahead of nomeBeneficiario.
       Honorarios(f)->DadosBeneficiario()->NumeroCarteira().SetValue("NOVA");
     },
     [](const TBoundFile& f) { return Honorarios(f)->Node(); },
     "cabecalhoGuia,guiaSolicInternacao,senha,numeroGuiaOperadora,numeroCarteira,"
     "nomeBeneficiario,atendimentoRN," +
         kFeesChildren},
    {"codigo_contratado",
     "honorarios",
     {TForma::V3_01},
     "codigoContratado",
     [](const TBoundFile& f) {
       ProcedimentoHonorarios(f)
           ->Equipe()
           ->GetItem(0)
           ->CodigoProfissional()
           ->CodigoPrestadorNaOperadora()
           .SetValue("NOVA");
     },
     [](const TBoundFile& f) { return ProcedimentoHonorarios(f)->Equipe()->GetItem(0)->Node(); },
     "grauParticipacao,codigoContratado," + kProfessionalTail},
    {"cod_profissional",
     "honorarios",
     {TForma::V3_02},
     "codProfissional",
     [](const TBoundFile& f) {
       // The same accessor as in the row above, but in this shape it creates codProfissional
       // instead of codigoContratado.
       ProcedimentoHonorarios(f)
           ->Equipe()
           ->GetItem(0)
           ->CodigoProfissional()
           ->CodigoPrestadorNaOperadora()
           .SetValue("NOVA");
     },
     [](const TBoundFile& f) { return ProcedimentoHonorarios(f)->Equipe()->GetItem(0)->Node(); },
     "grauParticipacao,codProfissional," + kProfessionalTail},
    {"sadt_executante",
     "spsadt",
     {TForma::V3_01, TForma::V3_02},
     "contratadoExecutante",
     [](const TBoundFile& f) {
       // Writing the CPF has to create contratadoExecutante around it, ahead of the CNES that
       // stayed.
       SpSadt(f)->DadosExecutante()->ContratadoExecutante()->Cpf().SetValue("NOVA");
     },
     [](const TBoundFile& f) { return SpSadt(f)->DadosExecutante()->Node(); },
     "contratadoExecutante,CNES"},
};

struct TWriteParam {
  TVersao Versao;
  const TWriteCase* Write;
};

void PrintTo(const TWriteParam& write, std::ostream* out) {
  *out << write.Versao.Versao << " " << write.Write->Label;
}

// Built like NullSlotCases. A V3_00 version gets one row, beneficiario_in_guide; V3_01 and V3_02
// versions get three each.
std::vector<TWriteParam> WriteCases() {
  std::vector<TWriteParam> cases;
  for (const auto& versao : Versoes()) {
    for (const auto& write : kWrites) {
      if (std::find(write.Formas.begin(), write.Formas.end(), versao.Forma) != write.Formas.end()) {
        cases.push_back({versao, &write});
      }
    }
  }
  return cases;
}

class V3_0xWrite : public testing::TestWithParam<TWriteParam> {};

TEST_P(V3_0xWrite, CreatesTheElementAtItsPlace) {
  const TWriteCase& write = *GetParam().Write;
  const std::string text = FixtureText(GetParam().Versao, write.Kind);
  // The element is cut from the text before binding, so the bindings start from a document that
  // does not have it, not from one that lost it later.
  const TBoundFile file = BindText(Replaced(text, ElementText(text, write.Removed), ""));
  write.Write(file);
  const auto owner = write.Owner(file);
  ASSERT_TRUE(owner);
  EXPECT_EQ(ChildNames(owner), write.Children);
  // The child names say nothing of the content; this shows that the value reached the document as
  // an element's text.
  EXPECT_NE(file.Render().find(">NOVA<"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Writes, V3_0xWrite, testing::ValuesIn(WriteCases()),
                         [](const testing::TestParamInfo<TWriteParam>& testInfo) {
                           return testInfo.param.Versao.Label() + "_" + testInfo.param.Write->Label;
                         });

// ---- the fees-guide professional's code from 3.02.00 on ----

// A codigoContratado where codProfissional belongs (the 3.01.00 form) is not bound.
TEST(V3_0xHonorarios, ACodigoContratadoInTheProfessionalIsNotBoundFrom3_02_00) {
  for (const auto& versao : Versoes()) {
    // The form with codProfissional exists in this shape alone, so the other versions are passed
    // over.
    if (versao.Forma != TForma::V3_02) continue;
    SCOPED_TRACE(versao.Versao);
    const std::string text = FixtureText(versao, "honorarios");
    const TBoundFile file =
        BindText(Replaced(text, ElementText(text, "codProfissional"),
                          "<ans:codigoContratado>MED-51</ans:codigoContratado>"));
    const auto codigo = ProcedimentoHonorarios(file)->Equipe()->GetItem(0)->CodigoProfissional();
    // The accessor still returns an object, which reports that it has no node; callers have to ask
    // HasNode() instead of testing for null.
    EXPECT_FALSE(codigo->HasNode());
    EXPECT_FALSE(codigo->CodigoPrestadorNaOperadora().HasNode());
  }
}

}  // namespace
