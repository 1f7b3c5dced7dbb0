/*
 * Binds edited copies of the monitoring fixtures and checks what the bindings read, refuse and
 * write. A typical test changes the fixture text by string replacement, passes it to BindText and
 * walks from the bound file to the body, a guide and its parts. Where reading must create nothing,
 * the file is rendered before and after and the texts compared. Where writing is tested, the order
 * of the child elements is checked, and in places the rendered text is bound again. No bound file
 * is shared between tests, so edits stay local.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Monitoring1xxTestSupport.h"
#include "support/TextEdits.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/ArquivoTissVisitor.h"
#include "tiss/model/TissEnums.h"
#include "tiss/model/TissExceptions.h"
#include "xml/XmlExceptions.h"

// How the monitoring versions 1.xx bind: the factory's versions, the body's levels and
// choices, the no-card beneficiary data, the diagnoses, and where writes put new elements.
using namespace monitoring_1xx_test;

namespace {

using vexa::test::ElementText;
using vexa::test::Replaced;
using vexa::test::ReplacedAll;

// The order matters: the first test compares this list by index with the end of the factory's
// list. That test also uses the literal 7, so a change in length has to be made there too.
const char* const kVersoes[] = {"1.00.00", "1.00.01", "1.01.00", "1.02.00",
                                "1.03.00", "1.04.00", "1.04.01"};

// Works on fixtures whose header says 1.00.00. The pattern runs from the opening tag to the next
// "<", so the whole number is matched; that "<" belongs to the closing tag and has to be put back.
std::string WithVersion(const std::string& text, const std::string& versao) {
  return ReplacedAll(text, "<ans:versaoPadrao>1.00.00<", "<ans:versaoPadrao>" + versao + "<");
}

// The name is given without prefix. The element goes with its tags and content, and where it is
// repeated the tests count on the first one being removed, such as the sexo of guide 0.
std::string Without(const std::string& text, const std::string& name) {
  return Replaced(text, ElementText(text, name), "");
}

std::string SemMovimento() {
  return FixtureText("1.00.00", "sem-movimento.xml");
}

// The tests rely on the differences between the first two guides: guide 0 has no card number and
// has a values group, while guide 1 has a card number and no diagnoses.
std::string Guias() {
  return FixtureText("1.00.00", "guias.xml");
}

// Counts the overloads a root or guide calls.
class TCountingVisitor : public IArquivoTissVisitor {
 public:
  // The overloads that no test expects share one counter, so a call that goes to the wrong one
  // still shows up in the total.
  void Visit(const IMensagemTissPtr&) override { Other++; }
  void Visit(const ILoteGuiasPtr&) override { Other++; }
  void Visit(const IGuiaConsultaPtr&) override { Other++; }
  void Visit(const IGuiaSpSadtPtr&) override { Other++; }
  void Visit(const IGuiaResumoInternacaoPtr&) override { Other++; }
  void Visit(const IGuiaHonorariosPtr&) override { Other++; }
  void Visit(const IGuiaOdontoPtr&) override { Other++; }
  // A null pointer is not counted. An Accept whose cast of itself failed would therefore leave the
  // counter at 0 and fail the test.
  void Visit(const IMonitoramentoPtr& monitoramento) override {
    if (monitoramento) Monitoramento++;
  }
  void Visit(const IMonitoramentoQualidadePtr&) override { Other++; }
  void Visit(const IGuiaMonitoramentoPtr& guia) override {
    if (guia) Guia++;
  }

  int Monitoramento = 0;
  int Guia = 0;
  int Other = 0;
};

// ---- the versions in the factory ----

TEST(Monitoring1xxFactory, TheSevenVersionsComeLastInTheirOrder) {
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  const auto& classes = factory.ArquivoTissClasses();
  ASSERT_GE(classes.size(), 7u);
  // The size is unsigned, so with fewer than seven classes this subtraction would wrap to a huge
  // index; the assertion before it prevents that.
  const std::size_t first = classes.size() - 7;
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(classes[first + i]->GetVersao(), kVersoes[i]);
    // For example, 1.04.01 gives the class name TArquivoTissV1_04_01.
    EXPECT_EQ(classes[first + i]->ClassName, "TArquivoTissV" + ReplacedAll(kVersoes[i], ".", "_"));
  }
}

TEST(Monitoring1xxFactory, EveryVersionBindsItsMonitoringFile) {
  for (const char* versao : kVersoes) {
    SCOPED_TRACE(versao);
    // Only the version in the header changes from one round to the next, so the version reported
    // below shows which class the factory chose.
    const TBoundFile file = BindText(WithVersion(SemMovimento(), versao));
    ASSERT_TRUE(file.Monitoramento);
    EXPECT_EQ(file.Arquivo->Versao(), versao);
    EXPECT_EQ(file.Arquivo->TipoArquivo(), vexa::tiss::taMonitoramento);
    EXPECT_EQ(file.Arquivo->TipoTransacao(), vexa::tiss::tmMonitoramento);
    EXPECT_EQ(file.Operadora()->SemMovimentoIncluso().Value(), "5016");
  }
}

TEST(Monitoring1xxFactory, OtherKindsAreNotImplementedInTheseVersions) {
  const std::string mensagem =
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">"
      "<ans:cabecalho><ans:versaoPadrao>1.02.00</ans:versaoPadrao></ans:cabecalho>"
      "</ans:mensagemTISS>";
  // This text keeps the root element of a monitoring file and changes just the transaction type,
  // so it is the type in the header that makes the factory refuse it.
  const std::string qualidade =
      Replaced(WithVersion(SemMovimento(), "1.04.01"), ">MONITORAMENTO<", ">QUALIDADE<");
  const struct {
    std::string Text;
    std::string Versao;
  } cases[] = {{mensagem, "1.02.00"}, {qualidade, "1.04.01"}};
  // The structured binding takes the fields by position, so Text has to stay before Versao in the
  // struct.
  for (const auto& [text, versao] : cases) {
    SCOPED_TRACE(versao);
    try {
      ArquivoTissFactory().GetNewArquivoTiss(vexa::xml::TXml::Create(text));
      // ADD_FAILURE does not leave the test, so the second case still runs when the first one is
      // bound by mistake.
      ADD_FAILURE() << "bound";
    } catch (const vexa::tiss::ETissMessageNotImplemented& error) {
      EXPECT_STREQ(
          error.what(),
          ("Tipo de arquivo TISS não implementado na versão " + versao + " do TISS.").c_str());
    }
  }
}

// The file's version is its binding's, whatever the header says after an edit.
TEST(Monitoring1xxFactory, VersaoIsTheBindingsVersionNotTheHeaders) {
  const TBoundFile file = BindText(WithVersion(SemMovimento(), "1.03.00"));
  // This changes the header element alone; the binding class was already chosen when the file was
  // bound.
  file.Monitoramento->Cabecalho()->Versao().SetValue("1.04.00");
  EXPECT_EQ(file.Arquivo->Versao(), "1.03.00");
  EXPECT_EQ(file.Monitoramento->Cabecalho()->Versao().Value(), "1.04.00");
}

TEST(Monitoring1xxFactory, AcceptVisitsOnlyTheObjectItself) {
  const TBoundFile file = BindText(Guias());
  TCountingVisitor visitor;
  file.Arquivo->Accept(visitor);
  EXPECT_EQ(visitor.Monitoramento, 1);
  file.Guia(1)->Accept(visitor);
  EXPECT_EQ(visitor.Guia, 1);
  // One visit comes from the root and one from the guide. If the root also visited its guides,
  // Guia and this sum would be higher.
  EXPECT_EQ(visitor.Monitoramento + visitor.Guia + visitor.Other, 2);
}

// ---- the body: Mensagem, then operadoraParaANS ----

TEST(Monitoring1xxBody, OperadoraParaAnsIsReachedThroughMensagem) {
  const TBoundFile file = BindText(Guias());
  const auto operadora = file.Operadora();
  ASSERT_TRUE(operadora->HasNode());
  EXPECT_EQ(operadora->Node()->Parent()->LocalName(), "Mensagem");
  // The pointers are compared, not the contents: asking again must hand back the same binding
  // object and the same list.
  EXPECT_EQ(file.Monitoramento->OperadoraParaAns(), operadora);
  EXPECT_EQ(operadora->GuiasMonitoramento(), operadora->GuiasMonitoramento());
}

// Without the Mensagem level nothing of the body is found, and reading creates nothing.
TEST(Monitoring1xxBody, OperadoraParaAnsOutsideMensagemIsNotFound) {
  std::string text = Guias();
  // Both tags are removed, so the text stays well-formed and operadoraParaANS becomes a direct
  // child of the root.
  text = Replaced(text, "<ans:Mensagem>", "");
  text = Replaced(text, "</ans:Mensagem>", "");
  const TBoundFile file = BindText(text);
  const std::string before = file.Render();
  // An absent element still gives a binding object, one whose HasNode is false, which is why the
  // calls below can be chained without null checks.
  EXPECT_FALSE(file.Operadora()->HasNode());
  EXPECT_EQ(file.Operadora()->GuiasMonitoramento()->Count(), 0);
  EXPECT_FALSE(file.Operadora()->SemMovimentoIncluso().HasNode());
  EXPECT_EQ(file.Render(), before);
}

// A file without a body: reading finds nothing; writing creates the levels in their place.
TEST(Monitoring1xxBody, WritingIntoAnAbsentBodyCreatesMensagemInItsPlace) {
  const TBoundFile file = BindText(Without(SemMovimento(), "Mensagem"));
  const std::string before = file.Render();
  const auto operadora = file.Operadora();
  EXPECT_FALSE(operadora->HasNode());
  EXPECT_EQ(operadora->GuiasMonitoramento()->Count(), 0);
  EXPECT_EQ(file.Arquivo->Informations().size(), 2u);
  EXPECT_EQ(file.Render(), before);

  // A single write creates Mensagem, operadoraParaANS and the value itself. The binding was
  // obtained before these elements existed and is attached to the new one afterwards. Mensagem has
  // to land between the header and the epilogue, not at the end.
  operadora->SemMovimentoIncluso().SetValue("5016");
  const auto root = file.Xml->DocumentNode()->DocumentElement();
  EXPECT_EQ(ChildNames(root), "cabecalho,Mensagem,epilogo");
  EXPECT_EQ(operadora->Node()->Parent()->Name(), "ans:Mensagem");
  EXPECT_EQ(ChildNames(operadora->Node()), "semMovimentoInclusao");
  // Binding the rendered text again shows that the created elements have the names and nesting
  // that reading looks for.
  EXPECT_EQ(BindText(file.Render()).Operadora()->SemMovimentoIncluso().Value(), "5016");
}

// The body holds either the no-movement mark or guides; the binding reads whichever is there
// and does not enforce the choice. Records of the alternatives it does not bind are not guides.
TEST(Monitoring1xxBody, SemMovimentoOrGuides) {
  // Must equal the fixture's text exactly, because it is also the string that each case replaces
  // with its own body.
  const std::string semMovimento = "<ans:semMovimentoInclusao>5016</ans:semMovimentoInclusao>";
  const std::string guia = ElementText(Guias(), "guiaMonitoramento");
  const std::string fornecimento =
      "<ans:fornecimentoDiretoMonitoramento><ans:tipoRegistro>1</ans:tipoRegistro>"
      "</ans:fornecimentoDiretoMonitoramento>";
  // The "both" case settles which entry wins in the summary: with the mark and one guide the
  // quantity is "1". The words appear for a mark without guides, and a body with neither, such as
  // direct supply only, gives "0".
  const struct {
    const char* Name;
    std::string Body;
    bool SemMovimento;
    int Guias;
    const char* QtdGuias;
  } cases[] = {
      {"no movement", semMovimento, true, 0, "Sem Movimento"},
      {"guides", guia + guia, false, 2, "2"},
      {"both", semMovimento + guia, true, 1, "1"},
      {"direct supply only", fornecimento, false, 0, "0"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    const TBoundFile file = BindText(Replaced(SemMovimento(), semMovimento, test.Body));
    const std::string before = file.Render();
    EXPECT_EQ(file.Operadora()->SemMovimentoIncluso().HasNode(), test.SemMovimento);
    EXPECT_EQ(file.Operadora()->GuiasMonitoramento()->Count(), test.Guias);
    const auto groups = file.Arquivo->Informations();
    ASSERT_EQ(groups.size(), 2u);
    // The quantity of guides is the last value of the monitoring group.
    EXPECT_EQ(groups[1]->Values().back()->Value(), test.QtdGuias);
    EXPECT_EQ(file.Render(), before);
  }
}

// ---- the beneficiary without card ----

// The no-card data has no element of its own in these versions: its values are the
// identification's own children.
TEST(Monitoring1xxBeneficiario, NoCardDataIsAPlaceholderOverTheIdentification) {
  const TBoundFile file = BindText(Guias());
  const auto identificacao = file.Guia(0)->Beneficiario()->IdentificacaoBeneficiario();
  const auto semCartao = identificacao->DadosSemCartao();
  EXPECT_EQ(identificacao->DadosSemCartao(), semCartao);
  // HasNode speaks of an element for the group, not of its data: it is false here although the sex
  // and the town are filled in. Callers have to ask the single values.
  EXPECT_FALSE(semCartao->HasNode());
  EXPECT_EQ(semCartao->Node(), nullptr);
  ASSERT_TRUE(semCartao->Sexo().HasNode());
  EXPECT_EQ(semCartao->Sexo().XmlNode()->Parent(), identificacao->Node());
  EXPECT_EQ(semCartao->MunicipioResidencia().Value(), "3304557");
}

// An element named dadosSemCartao (the TISS 3.x form) is not read in these versions.
TEST(Monitoring1xxBeneficiario, ADadosSemCartaoElementIsNotRead) {
  const std::string identificacao = ElementText(Guias(), "identBeneficiario");
  const TBoundFile file = BindText(Replaced(
      Guias(), identificacao,
      "<ans:identBeneficiario><ans:dadosSemCartao><ans:sexo>1</ans:sexo></ans:dadosSemCartao>"
      "</ans:identBeneficiario>"));
  const auto semCartao =
      file.Guia(0)->Beneficiario()->IdentificacaoBeneficiario()->DadosSemCartao();
  EXPECT_FALSE(semCartao->HasNode());
  // The sexo element is in the file but one level too deep, as only direct children of the
  // identification are looked at.
  EXPECT_FALSE(semCartao->Sexo().HasNode());
}

// A strict read of an absent value fails and creates nothing; a write puts the element into
// the identification at its place, never into a dadosSemCartao element.
TEST(Monitoring1xxBeneficiario, WritingTheSexPutsItIntoTheIdentification) {
  const TBoundFile file = BindText(Without(Guias(), "sexo"));
  const auto identificacao = file.Guia(0)->Beneficiario()->IdentificacaoBeneficiario();
  const std::string before = file.Render();
  // Value throws on an absent element, where ValueOrDefault would return the empty default.
  EXPECT_THROW(identificacao->DadosSemCartao()->Sexo().Value(), vexa::xml::EAbsentElement);
  EXPECT_EQ(file.Render(), before);

  identificacao->DadosSemCartao()->Sexo().SetValue("1");
  EXPECT_EQ(ChildNames(identificacao->Node()), "sexo,dataNascimento,municipioResidencia");
  // Guide 1 covers the other position: it has a card number, so the new sexo must come after that
  // and before dataNascimento, whereas in guide 0 it became the first child.
  const TBoundFile semSexo = BindText(Replaced(Guias(), "<ans:sexo>1</ans:sexo>", ""));
  const auto comCartao = semSexo.Guia(1)->Beneficiario()->IdentificacaoBeneficiario();
  comCartao->DadosSemCartao()->Sexo().SetValue("3");
  EXPECT_EQ(ChildNames(comCartao->Node()),
            "numeroCartaoNacionalSaude,sexo,dataNascimento,municipioResidencia");
}

// Held after the rest of the file is gone, the no-card data reads as absent.
TEST(Monitoring1xxBeneficiario, NoCardDataOutlivingItsIdentificationReadsAsAbsent) {
  IDadosSemCartaoMonitoramentoPtr semCartao;
  {
    // The file lives only inside this block, and the bindings on the way to the no-card data are
    // temporaries, so semCartao is the one pointer that the test still holds afterwards.
    const TBoundFile file = BindText(Guias());
    semCartao = file.Guia(0)->Beneficiario()->IdentificacaoBeneficiario()->DadosSemCartao();
    // Shows that the value was readable while the file lived, so its absence below comes from the
    // lifetime and not from the fixture.
    ASSERT_TRUE(semCartao->Sexo().HasNode());
  }
  // The placeholder has no node of its own and reads through its identification, so it must cope
  // with that being gone. The answers are those for an absent element, not a failure.
  EXPECT_FALSE(semCartao->Sexo().HasNode());
  EXPECT_EQ(semCartao->Sexo().ValueOrDefault(), "");
}

// ---- guide fields ----

TEST(Monitoring1xxGuia, IndicadorEnvioPapelIsANullValueEvenWhenTheFileHasIt) {
  // Puts the element into the file, to show that the null value does not come from its absence.
  const TBoundFile file = BindText(Replaced(Guias(), "<ans:formaEnvio>1</ans:formaEnvio>",
                                            "<ans:indicadorEnvioPapel>S</ans:indicadorEnvioPapel>"
                                            "<ans:formaEnvio>1</ans:formaEnvio>"));
  const auto papel = file.Guia(0)->IndicadorEnvioPapel();
  EXPECT_FALSE(papel.HasNode());
  EXPECT_EQ(papel.ValueOrDefault(), "");
  // The exception differs from the EAbsentElement of a missing element: here the version has no
  // binding for the field at all, and the message gives the getter's name.
  try {
    papel.Value();
    ADD_FAILURE() << "read";
  } catch (const vexa::xml::EInexistentBinding& error) {
    EXPECT_STREQ(error.what(), "Binding \"IndicadorEnvioPapel\" not exists.");
  }
  EXPECT_THROW(papel.SetValue("S"), vexa::xml::EInexistentBinding);
}

TEST(Monitoring1xxGuia, ChildBindingsAreTheSameObjectAtEveryCall) {
  const TBoundFile file = BindText(Guias());
  const auto guia = file.Guia(0);
  EXPECT_EQ(guia->Beneficiario(), guia->Beneficiario());
  EXPECT_EQ(guia->ValoresGuia(), guia->ValoresGuia());
  EXPECT_EQ(guia->DiagnosticosCid10(), guia->DiagnosticosCid10());
  // A simple field is returned wrapped in a node object, so the identity is checked on the binding
  // behind it.
  EXPECT_EQ(guia->TipoRegistro().Binding(), guia->TipoRegistro().Binding());
  const auto procedimento = guia->Procedimentos()->GetItem(1);
  EXPECT_EQ(procedimento->Identificacao(), procedimento->Identificacao());
  EXPECT_EQ(procedimento->DetalhePacote(), procedimento->DetalhePacote());
}

// Names are compared exactly: a lower-case "procedimento" is not the schema's "Procedimento".
TEST(Monitoring1xxGuia, ProcedimentoIsMatchedCaseSensitively) {
  std::string text = Guias();
  // Each call changes one occurrence, so the first procedure alone gets the lower-case tags.
  text = Replaced(text, "<ans:Procedimento>", "<ans:procedimento>");
  text = Replaced(text, "</ans:Procedimento>", "</ans:procedimento>");
  const TBoundFile file = BindText(text);
  const auto identificacao = file.Guia(0)->Procedimentos()->GetItem(0)->Identificacao();
  EXPECT_FALSE(identificacao->Procedimento()->HasNode());
  EXPECT_FALSE(identificacao->Procedimento()->CodigoProcedimento().HasNode());
  // The second procedure keeps its capital letter and still reads its group, which shows that the
  // failure above is due to the spelling.
  EXPECT_EQ(file.Guia(0)
                ->Procedimentos()
                ->GetItem(1)
                ->Identificacao()
                ->Procedimento()
                ->GrupoProcedimento()
                .Value(),
            "045");
}

// The schema allows one diagnoses element with up to four codes; a second element (not
// valid) adds its codes after the first's.
TEST(Monitoring1xxGuia, DiagnosesAreOneItemPerCode) {
  const TBoundFile file =
      BindText(Replaced(Guias(), "</ans:diagnosticosCID10>",
                        "</ans:diagnosticosCID10><ans:diagnosticosCID10><ans:diagnosticoCID>D04"
                        "</ans:diagnosticoCID></ans:diagnosticosCID10>"));
  const auto diagnosticos = file.Guia(0)->DiagnosticosCid10();
  ASSERT_EQ(diagnosticos->Count(), 3);
  EXPECT_EQ(diagnosticos->GetItem(2)->DiagnosticoCid().Value(), "C03");
}

TEST(Monitoring1xxGuia, AddingADiagnosisCreatesTheDiagnosesElementInItsPlace) {
  const TBoundFile file = BindText(Guias());
  const auto guia = file.Guia(1);
  const auto diagnosticos = guia->DiagnosticosCid10();
  ASSERT_EQ(diagnosticos->Count(), 0);
  diagnosticos->Add()->DiagnosticoCid().SetValue("J18");
  // The new element must land between dataProcessamentoGuia and valoresGuia, although the guide
  // had no diagnoses element to mark the place.
  EXPECT_EQ(ChildNames(guia->Node()),
            "tipoRegistro,formaEnvio,dadosContratadoExecutante,dadosBeneficiario,"
            "tipoEventoAtencao,origemEventoAtencao,numeroGuia_prestador,numeroGuia_operadora,"
            "identificacaoReembolso,dataRealizacao,dataProtocoloCobranca,"
            "dataProcessamentoGuia,diagnosticosCID10,valoresGuia,procedimentos");
  // The node of a list item is the diagnosticoCID itself, and its parent is the enclosing element
  // created along with it.
  EXPECT_EQ(ChildNames(diagnosticos->GetItem(0)->Node()->Parent()), "diagnosticoCID");
  EXPECT_EQ(
      BindText(file.Render()).Guia(1)->DiagnosticosCid10()->GetItem(0)->DiagnosticoCid().Value(),
      "J18");
}

// A write places the new element among the guide's children by the schema order, also after
// elements that the binding does not declare.
TEST(Monitoring1xxGuia, WritesGoToTheirSchemaPlace) {
  const TBoundFile file = BindText(Guias());
  const auto minima = file.Guia(1);
  const std::string before = file.Render();
  EXPECT_FALSE(minima->DataPagamento().HasNode());
  EXPECT_EQ(file.Render(), before);
  // The braces give year, month and day.
  minima->DataPagamento().SetValue({2016, 4, 30});
  // The neighbours on both sides are part of the pattern, so an element merely appended to the
  // guide would not match.
  EXPECT_NE(
      ChildNames(minima->Node()).find("dataProtocoloCobranca,dataPagamento,dataProcessamentoGuia"),
      std::string::npos);

  // The element is removed first, so that the write has to find its place again instead of
  // changing an existing value.
  const TBoundFile v1_04_01 =
      BindText(Without(FixtureText("1.04.01", "guias.xml"), "tipoFaturamento"));
  const auto guia = v1_04_01.Guia(0);
  guia->TipoFaturamento().SetValue("4");
  const std::string names = ChildNames(guia->Node());
  // The comma at the end of the pattern requires another element to follow, so tipoFaturamento as
  // the last child would fail.
  EXPECT_NE(names.find("tipoAtendimento,regimeAtendimento,saudeOcupacional,tipoFaturamento,"),
            std::string::npos)
      << names;
}

// A guide without values: reading them finds nothing and creates nothing.
TEST(Monitoring1xxGuia, AbsentValuesGroupReadsAsAbsent) {
  const TBoundFile file = BindText(Without(Guias(), "valoresGuia"));
  const std::string before = file.Render();
  const auto valores = file.Guia(0)->ValoresGuia();
  EXPECT_FALSE(valores->HasNode());
  EXPECT_FALSE(valores->ValorTotalInformado().HasNode());
  // The default 0.0 looks the same as a stored zero; HasNode is what tells the two apart.
  EXPECT_EQ(valores->ValorTotalInformado().ValueOrDefault(), 0.0);
  EXPECT_THROW(valores->ValorPagoGuia().Value(), vexa::xml::EAbsentElement);
  EXPECT_EQ(file.Render(), before);

  // Creates the group and the value in one step, through a binding obtained while the group was
  // absent.
  valores->ValorTotalInformado().SetValue(10.5);
  const std::string names = ChildNames(file.Guia(0)->Node());
  // The group belongs between motivoSaida and declaracaoNascido; names is printed on failure to
  // show where it went.
  EXPECT_NE(names.find("motivoSaida,valoresGuia,declaracaoNascido"), std::string::npos) << names;
}

}  // namespace
