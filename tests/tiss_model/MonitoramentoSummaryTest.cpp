/*
 * Checks the summary that Informations() builds from a monitoring message, using a small version
 * class and documents put together from strings. The declaration functions nest from the root down
 * to the header, body and epilogue; they tie element names to getter names, and the binding
 * classes look their values up by those getter names. New picks the declaration for the document's
 * kind, and the summary then reads through the model's interfaces. The tests compare the texts
 * shown, the XML before and after the summary, and the exceptions for documents that cannot be
 * bound.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/CaseNames.h"
#include "tiss/model/TissBindingBase.h"
#include "tiss/model/TissExceptions.h"
#include "xml/XmlWriter.h"

// The monitoring group of the summary, over a minimal monitoring binding of the tests' own:
// the bindings of the monitoring versions come later, and the summary reads only these parts.
using namespace vexa;
using namespace vexa::tiss;
using namespace vexa::tiss::binding;

namespace {

using xml::BindingFactory;
using xml::ComplexElement;
using xml::ComplexElementList;
using xml::Sequence;
using xml::SimpleElement;
using xml::TXmlBindingDeclaration;

// The string given to ValueOf is the getter name set in the TEpilogo declaration, not the element
// name ans:hash. The two strings must stay equal, since nothing checks them at compile time.
class TEpilogoTeste final : public xml::TXmlBinding, public virtual IEpilogo {
 public:
  xml::Node<std::string> Hash() override { return ValueOf<std::string>("Hash"); }
};

class TIdentificacaoTeste final : public xml::TXmlBinding,
                                  public virtual IIdentificacaoTransacaoMonitoramento {
 public:
  xml::Node<std::string> TipoTransacao() override { return ValueOf<std::string>("TipoTransacao"); }
  xml::Node<std::string> NumeroLote() override { return ValueOf<std::string>("NumeroLote"); }
  xml::Node<std::string> CompetenciaLote() override {
    return ValueOf<std::string>("CompetenciaLote");
  }
  // TIdentificacao declares no element for this getter or for HoraRegistroTransacao, and the
  // documents built here contain neither.
  xml::Node<xml::TDate> DataRegistroTransacao() override {
    return ValueOf<xml::TDate>("DataRegistroTransacao");
  }
  xml::Node<std::string> HoraRegistroTransacao() override {
    return ValueOf<std::string>("HoraRegistroTransacao");
  }
};

class TCabecalhoTeste final : public xml::TXmlBinding, public virtual ICabecalhoMonitoramento {
 public:
  IIdentificacaoTransacaoMonitoramentoPtr IdentificacaoTransacao() override {
    return ChildOf<IIdentificacaoTransacaoMonitoramento>("IdentificacaoTransacao");
  }
  xml::Node<std::string> RegistroANS() override { return ValueOf<std::string>("RegistroANS"); }
  xml::Node<std::string> Versao() override { return ValueOf<std::string>("Versao"); }
};

class TOperadoraParaAnsTeste final : public xml::TXmlBinding, public virtual IOperadoraParaAns {
 public:
  xml::Node<std::string> SemMovimentoIncluso() override {
    return ValueOf<std::string>("SemMovimentoIncluso");
  }
  // The guides have no wrapper element: the list gathers the repeated ans:guiaMonitoramento
  // children that lie directly under ans:operadoraParaANS.
  TComplexListPtr<IGuiaMonitoramento> GuiasMonitoramento() override {
    return ListOf<IGuiaMonitoramento>("GuiasMonitoramento");
  }
};

// The level between the root and the body. It implements no interface of the model, so the root
// asks for it by its concrete class.
class TMensagemAnsTeste final : public xml::TXmlBinding {
 public:
  IOperadoraParaAnsPtr OperadoraParaAns() { return ChildOf<IOperadoraParaAns>("OperadoraParaAns"); }
};

class TMonitoramentoTeste final : public TArquivoTissBase, public virtual IMonitoramento {
 public:
  // shared_from_this needs an object already owned by a shared_ptr. It returns a pointer to a base
  // class, so a dynamic cast is needed to reach the IMonitoramento side and select the right Visit
  // overload.
  void Accept(IArquivoTissVisitor& visitor) override {
    visitor.Visit(std::dynamic_pointer_cast<IMonitoramento>(shared_from_this()));
  }
  ICabecalhoMonitoramentoPtr Cabecalho() override {
    return ChildOf<ICabecalhoMonitoramento>("Cabecalho");
  }
  // The interface offers the body as if it were a child of the root, while the XML has
  // ans:Mensagem in between, so this getter takes both steps.
  IOperadoraParaAnsPtr OperadoraParaAns() override {
    return ChildOf<TMensagemAnsTeste>("Mensagem")->OperadoraParaAns();
  }
  IEpilogoPtr Epilogo() override { return ChildOf<IEpilogo>("Epilogo"); }
};

// The static local is built on the first call and shared afterwards. Parents refer to the
// function, not to an object, so the order in which globals are initialised does not matter.
const TXmlBindingDeclaration& TEpilogo() {
  static const TXmlBindingDeclaration declaration(
      "TEpilogo", BindingFactory<TEpilogoTeste>,
      Sequence({SimpleElement("ans:hash").Getter("Hash")}));
  return declaration;
}

const TXmlBindingDeclaration& TIdentificacao() {
  static const TXmlBindingDeclaration declaration(
      "TIdentificacaoTransacao", BindingFactory<TIdentificacaoTeste>,
      Sequence({SimpleElement("ans:tipoTransacao").Getter("TipoTransacao"),
                SimpleElement("ans:numeroLote").Getter("NumeroLote"),
                SimpleElement("ans:competenciaLote").Getter("CompetenciaLote")}));
  return declaration;
}

// TIdentificacao is passed without being called. The particles stand in the order in which
// Document writes the elements.
const TXmlBindingDeclaration& TCabecalho() {
  static const TXmlBindingDeclaration declaration(
      "TCabecalho", BindingFactory<TCabecalhoTeste>,
      Sequence({ComplexElement("ans:identificacaoTransacao", TIdentificacao)
                    .Getter("IdentificacaoTransacao"),
                SimpleElement("ans:registroANS").Getter("RegistroANS"),
                SimpleElement("ans:versaoPadrao").Getter("Versao")}));
  return declaration;
}

// The summary only counts the guides, so their class declares nothing.
const TXmlBindingDeclaration& TGuiaMonitoramento() {
  static const TXmlBindingDeclaration declaration("TGuiaMonitoramento");
  return declaration;
}

// The no-movement mark and the guide list stand side by side in one sequence, not as a choice. The
// cases below supply one, the other, or neither.
const TXmlBindingDeclaration& TOperadoraParaAns() {
  static const TXmlBindingDeclaration declaration(
      "TOperadoraParaAns", BindingFactory<TOperadoraParaAnsTeste>,
      Sequence({SimpleElement("ans:semMovimentoInclusao").Getter("SemMovimentoIncluso"),
                ComplexElementList("ans:guiaMonitoramento", TGuiaMonitoramento)
                    .Getter("GuiasMonitoramento")}));
  return declaration;
}

const TXmlBindingDeclaration& TMensagemAns() {
  static const TXmlBindingDeclaration declaration(
      "TMensagem", BindingFactory<TMensagemAnsTeste>,
      Sequence(
          {ComplexElement("ans:operadoraParaANS", TOperadoraParaAns).Getter("OperadoraParaAns")}));
  return declaration;
}

const TXmlBindingDeclaration& TMonitoramento() {
  static const TXmlBindingDeclaration declaration(
      "TMonitoramento", BindingFactory<TMonitoramentoTeste>,
      Sequence({ComplexElement("ans:cabecalho", TCabecalho).Getter("Cabecalho"),
                ComplexElement("ans:Mensagem", TMensagemAns).Getter("Mensagem"),
                ComplexElement("ans:epilogo", TEpilogo).Getter("Epilogo")}));
  return declaration;
}

// The three slots take root declarations for different kinds of file, and only the monitoring one
// is filled. The null slots lead to ETissMessageNotImplemented in the last test. The version text
// equals the ans:versaoPadrao that Document writes.
const TArquivoTissClass kMonitoramentoTeste{
    "TArquivoTissTeste", "9.00.00", "ans", {nullptr, TMonitoramento, nullptr}};

// Both arguments are inserted unescaped: competencia as the text of an element, operadora as
// markup that may be empty or hold several elements. The fixed values 77, 654321 and 9f are the
// ones the test expects to see.
std::string Document(const std::string& competencia, const std::string& operadora) {
  return "<ans:mensagemEnvioANS xmlns:ans=\"urn:a\"><ans:cabecalho><ans:identificacaoTransacao>"
         "<ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao><ans:numeroLote>77</ans:numeroLote>"
         "<ans:competenciaLote>" +
         competencia +
         "</ans:competenciaLote></ans:identificacaoTransacao><ans:registroANS>654321"
         "</ans:registroANS><ans:versaoPadrao>9.00.00</ans:versaoPadrao></ans:cabecalho>"
         "<ans:Mensagem><ans:operadoraParaANS>" +
         operadora +
         "</ans:operadoraParaANS></ans:Mensagem><ans:epilogo><ans:hash>9f</ans:hash>"
         "</ans:epilogo></ans:mensagemEnvioANS>";
}

std::string Render(const xml::IXmlPtr& xml) {
  return xml::TXmlMappingWriter().Write(xml->DocumentNode(), false);
}

// The first two strings after the label feed Document, the last two are the texts expected in the
// summary. The quantity is a string because it can be a number or the words "Sem Movimento".
struct TMonitoramentoCase {
  const char* Label;
  std::string Competencia;
  std::string Operadora;
  std::string ExpectedCompetencia;
  std::string ExpectedQtd;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TMonitoramentoCase& c, std::ostream* os) {
  *os << c.Label;
}

class MonitoramentoSummaryTest : public ::testing::TestWithParam<TMonitoramentoCase> {};

TEST_P(MonitoramentoSummaryTest, MonitoringGroup) {
  const TMonitoramentoCase& c = GetParam();
  const xml::IXmlPtr xml = xml::TXml::Create(Document(c.Competencia, c.Operadora));
  const std::string before = Render(xml);
  const IArquivoTissPtr arquivo = kMonitoramentoTeste.New(xml);
  const TInformationGroupList groups = arquivo->Informations();
  // Stops the test here on a wrong size, because the lines below index both groups.
  ASSERT_EQ(groups.size(), 2u);
  const auto& tiss = groups[0]->Values();
  EXPECT_EQ(tiss[0]->Value(), "9.00.00");
  EXPECT_EQ(tiss[1]->Value(), "MONITORAMENTO");
  EXPECT_EQ(tiss[2]->Value(), "9f") << "the hash of the monitoring epilogue";
  EXPECT_EQ(groups[1]->Name(), "Monitoramento");
  const auto& values = groups[1]->Values();
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0]->Description(), "Operadora");
  EXPECT_EQ(values[0]->Value(), "654321");
  EXPECT_EQ(values[1]->Description(), "Competência");
  EXPECT_EQ(values[1]->Value(), c.ExpectedCompetencia);
  EXPECT_EQ(values[2]->Description(), "Nº do Lote");
  EXPECT_EQ(values[2]->Value(), "77");
  EXPECT_EQ(values[3]->Description(), "Qtd Guias");
  EXPECT_EQ(values[3]->Value(), c.ExpectedQtd);
  // Building the summary must leave the tree as it was, even where it asks for elements that are
  // absent.
  EXPECT_EQ(Render(xml), before);
}

// The competence 202301 is shown as 01/2023, while 2023-01 and 2023 do not have the six-digit form
// and come out unchanged. Two empty guide elements count as 2, and an empty body gives 0, not the
// no-movement words.
INSTANTIATE_TEST_SUITE_P(
    Informations, MonitoramentoSummaryTest,
    ::testing::Values(
        TMonitoramentoCase{"guides counted", "202301",
                           "<ans:guiaMonitoramento/><ans:guiaMonitoramento/>", "01/2023", "2"},
        TMonitoramentoCase{"no movement", "202312",
                           "<ans:semMovimentoInclusao>1"
                           "</ans:semMovimentoInclusao>",
                           "12/2023", "Sem Movimento"},
        TMonitoramentoCase{"neither", "2023-01", "", "2023-01", "0"},
        TMonitoramentoCase{"a short competence", "2023", "<ans:guiaMonitoramento/>", "2023", "1"}),
    vexa::test::TNamedByLabel());

// A plain TEST may reuse the suite name because gtest registers the parameterised tests under the
// prefix "Informations/".
TEST(MonitoramentoSummaryTest, KindsTheVersionLacks) {
  const xml::IXmlPtr message = xml::TXml::Create(
      "<ans:mensagemTISS xmlns:ans=\"urn:a\"><ans:cabecalho><ans:versaoPadrao>9.00.00"
      "</ans:versaoPadrao></ans:cabecalho></ans:mensagemTISS>");
  try {
    kMonitoramentoTeste.New(message);
    FAIL() << "no ETissMessageNotImplemented";
  } catch (const ETissMessageNotImplemented& e) {
    EXPECT_STREQ(e.what(), "Tipo de arquivo TISS não implementado na versão 9.00.00 do TISS.");
  }
  // A root element that is no TISS message raises a different exception from a known kind that the
  // version does not offer.
  EXPECT_THROW(kMonitoramentoTeste.New(xml::TXml::Create("<outro/>")), EInvalidTissFile);
}

}  // namespace
