#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConversionTestSupport.h"
#include "tiss/bindings/VersionRegistry.h"

// What every step does: the root's namespace attributes, the header's version, and nothing else.
namespace conversion_test {
namespace {

// The fixture with its TISS namespace under prefix, or as the default namespace for an empty one.
std::string WithPrefix(const std::string& text, const std::string& prefix) {
  const std::string qualified = prefix.empty() ? "" : prefix + ":";
  std::string result =
      ReplacedAll(ReplacedAll(text, "<ans:", "<" + qualified), "</ans:", "</" + qualified);
  return Replaced(result, "xmlns:ans=", prefix.empty() ? "xmlns=" : "xmlns:" + prefix + "=");
}

bool HasOwnEdits(const TStep& step) {
  static const std::vector<std::string> edited{"3.02.01 up",   "3.02.02 up", "3.02.02 down",
                                               "3.03.00 down", "3.03.03 up", "3.05.00 up"};
  const std::string name = step.From + (step.Up ? " up" : " down");
  return std::find(edited.begin(), edited.end(), name) != edited.end();
}

// A step with no edits of its own gives the source as the program renders it, with the root's
// attributes and the header's version of the target.
TEST(CommonStepsTest, StepsWithoutOwnEditsChangeOnlyTheRootAndTheVersion) {
  for (const TStep& step : AllSteps()) {
    if (HasOwnEdits(step)) continue;
    for (const std::string& kind : kKinds) {
      SCOPED_TRACE(step.From + " -> " + step.To + " " + kind);
      const std::string source = FixtureText(step.From, kind);
      EXPECT_EQ(Convert(source, step.To, step.Up), CommonStepsOnly(source, step));
    }
  }
}

// Declarations the document may rely on stay, after the three the step sets; attributes that
// declare nothing go, and a root's own schema location is replaced.
TEST(CommonStepsTest, TheRootKeepsItsOtherNamespaceDeclarations) {
  const std::string source = Replaced(
      FixtureText("3.04.00", "consulta"), "<ans:mensagemTISS xmlns:ans=\"" + kTissNamespace + "\">",
      "<ans:mensagemTISS xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"antigo.xsd\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
      "xmlns:ans=\"urn:outro\" id=\"lote\" xmlns=\"" +
          kTissNamespace + "\">");
  const std::string converted = Convert(source, "3.04.01", true);
  EXPECT_EQ(RootStartTag(converted),
            ExpectedRootStartTag("3.04.01",
                                 " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                                 "xmlns=\"" +
                                     kTissNamespace + "\""));
}

// The TISS namespace under another prefix, or as the default namespace: elements the steps
// create take the document's own form, and the result is valid.
TEST(CommonStepsTest, ADocumentWithoutTheAnsPrefixStaysValid) {
  struct TCase {
    std::string From;
    std::string To;
    bool Up;
    std::string Kind;
    std::string Created;
  };
  // Padrao, versaoPadrao and sequencialItem are created by the steps.
  const std::vector<TCase> cases{{"3.02.01", "3.02.02", true, "consulta", "Padrao"},
                                 {"3.02.02", "3.02.01", false, "consulta", "versaoPadrao"},
                                 {"3.03.03", "3.04.00", true, "spsadt", "sequencialItem"}};
  for (const TCase& c : cases) {
    for (const std::string prefix : {"tiss", ""}) {
      SCOPED_TRACE(c.From + " -> " + c.To + " [" + prefix + "]");
      const std::string converted =
          Convert(WithPrefix(FixtureText(c.From, c.Kind), prefix), c.To, c.Up);
      const std::string tag = prefix.empty() ? c.Created : prefix + ":" + c.Created;
      EXPECT_NE(converted.find("<" + tag + ">"), std::string::npos);
      EXPECT_EQ(SchemaErrors(converted, *SchemaOf(c.To)), std::vector<std::string>{});
    }
  }
}

// The version element is written where the target's schema places it, after destino, also
// into a header that lacks it.
TEST(CommonStepsTest, TheVersionIsWrittenAtItsPlace) {
  const std::string login =
      "<ans:loginSenhaPrestador><ans:loginPrestador>usuario</ans:loginPrestador>"
      "<ans:senhaPrestador>segredo</ans:senhaPrestador></ans:loginSenhaPrestador>";
  struct TCase {
    std::string Header;
    std::string Expected;
  };
  const std::vector<TCase> cases{
      {VersionTag("3.03.01") + login,
       "identificacaoTransacao,origem,destino,Padrao,loginSenhaPrestador"},
      {login, "identificacaoTransacao,origem,destino,Padrao,loginSenhaPrestador"},
      {"", "identificacaoTransacao,origem,destino,Padrao"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Header);
    const std::string source =
        Replaced(FixtureText("3.03.01", "consulta"), VersionTag("3.03.01"), c.Header);
    // Without a version element the factory cannot tell the version: the step's source is bound
    // by its class directly.
    const IArquivoTissPtr file =
        ArquivoTissFactory().GetArquivoTissClass("3.03.01")->New(vexa::xml::TXml::Create(source));
    const IMensagemTissPtr converted =
        BindMensagem(TTissConverterEnvioLoteGuias_3_03_01().Up(file));
    EXPECT_EQ(ChildNames(converted->Cabecalho()->Node()), c.Expected);
    EXPECT_EQ(converted->Cabecalho()->Versao().Value(), "3.03.02");
  }
}

}  // namespace
}  // namespace conversion_test
