/*
 * Checks the TTissUtils lookups on small XML texts written in place and on one fixture file. Most
 * functions take an element and search below it by the end of a name, while VersaoTiss2 takes the
 * whole document and follows fixed header paths. The contracted party's name is looked up only
 * inside a batch, through a table of cases that share one wrapper. Throughout, a value that is not
 * found comes back as an empty text and not as an exception.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ModelFixtures.h"
#include "support/CaseNames.h"
#include "tiss/model/TissUtils.h"
#include "xml/XmlBuilder.h"

using namespace vexa;
using namespace vexa::tiss;

namespace {

using Tipo = TTipoIdentificacaoPrestador;

// Gives the document node, which VersaoTiss2 needs because its paths start above the root element.
xml::IXmlDocumentNodePtr Parse(const std::string& text) {
  return xml::TXmlMappingBuilder().GetXml(text);
}

// For the functions that start from an element. The document pointer is released on return, and
// the tests go on with the element alone.
xml::IXmlNodePtr Root(const std::string& text) {
  return Parse(text)->DocumentElement();
}

TEST(TissUtilsTest, HeaderValuesOfAMessage) {
  const xml::IXmlNodePtr root = Parse(test::ModelFixtureText("lote_misto.xml"))->DocumentElement();
  EXPECT_EQ(TTissUtils::DataRegistroTransacao(root), "2024-01-15");
  EXPECT_EQ(TTissUtils::HoraRegistroTransacao(root), "10:30:00");
  EXPECT_EQ(TTissUtils::SequencialTransacao(root), "1");
  EXPECT_EQ(TTissUtils::TipoTransacao(root), "ENVIO_LOTE_GUIAS");
  EXPECT_EQ(TTissUtils::RegistroANS(root), "123456");
  EXPECT_EQ(TTissUtils::VersaoTiss(root), "3.00.00");
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCnpj(root), "11222333000181");
  // The fixture's provider is identified by CNPJ, so the other two kinds of identification must
  // stay empty and not fall back to it.
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCpf(root), "");
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCodigoNaOperadora(root), "");
}

TEST(TissUtilsTest, NamesMatchByTheirEndWithPrefixAndCase) {
  const xml::IXmlNodePtr root = Root(
      "<m><x:Padrao xmlns:x=\"urn:x\">4.01.00</x:Padrao><tipotransacao>a</tipotransacao>"
      "<dadosregistroANS>1</dadosregistroANS><registroANS/></m>");
  // The prefix x: and the missing "versao" do not matter, since only the end of the name is
  // compared.
  EXPECT_EQ(TTissUtils::VersaoTiss(root), "4.01.00");
  EXPECT_EQ(TTissUtils::TipoTransacao(root), "") << "letter case counts";
  // Two names end this way. The first in document order, dadosregistroANS, wins, and the empty
  // registroANS after it does not replace its value.
  EXPECT_EQ(TTissUtils::RegistroANS(root), "1") << "any name that ends so";
}

TEST(TissUtilsTest, ProviderOfTheOlderHeaderLayout) {
  // Without identificacaoPrestador the provider element is the first codigoPrestadorNaOperadora.
  const xml::IXmlNodePtr root = Root(
      "<m><origem><codigoPrestadorNaOperadora><CPF>12345678909</CPF>"
      "</codigoPrestadorNaOperadora></origem><destino><CNPJ>999</CNPJ></destino></m>");
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCpf(root), "12345678909");
  // The CNPJ 999 belongs to destino, so a search over the whole message would wrongly return it.
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCnpj(root), "") << "only inside the provider";
}

TEST(TissUtilsTest, NothingFoundIsEmptyAndNothingRaises) {
  const xml::IXmlNodePtr empty = Root("<m/>");
  // An element with nothing in it and a null pointer must behave alike. VersaoTiss2 is checked
  // apart because it takes a document.
  for (const xml::IXmlNodePtr& node : {empty, xml::IXmlNodePtr()}) {
    EXPECT_EQ(TTissUtils::DataRegistroTransacao(node), "");
    EXPECT_EQ(TTissUtils::VersaoTiss(node), "");
    EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCnpj(node), "");
    EXPECT_EQ(TTissUtils::NomeContratado(node, Tipo::Cnpj, "1"), "");
  }
  EXPECT_EQ(TTissUtils::VersaoTiss2(nullptr), "");
}

// ---- the contracted party's name ----

struct TNomeCase {
  // Names the test instance and identifies the case in a failure message.
  const char* Label;
  // The content of the batch only. It uses the prefix ans without declaring it, so it parses only
  // inside the wrapper of the test.
  const char* Lote;
  Tipo Kind;
  const char* Id;
  // Empty when no name is to be found.
  const char* Expected;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TNomeCase& c, std::ostream* os) {
  *os << c.Label;
}

class NomeContratadoTest : public ::testing::TestWithParam<TNomeCase> {};

TEST_P(NomeContratadoTest, FindsTheMatchingParty) {
  const TNomeCase& c = GetParam();
  // Declares the prefix once for all cases and puts the parties inside loteGuias, without which
  // none of them would count.
  const xml::IXmlNodePtr root = Root(std::string("<ans:m xmlns:ans=\"urn:a\"><ans:loteGuias>") +
                                     c.Lote + "</ans:loteGuias></ans:m>");
  EXPECT_EQ(TTissUtils::NomeContratado(root, c.Kind, c.Id), c.Expected) << c.Label;
}

// The first case passes over CNPJ 2 and returns "Certo" for CNPJ 1. Two others show where the
// search ends: a matching party without a name yields nothing although a later match has "Depois",
// and so does an identification element without text, even before any match. The element that
// holds the identification depends on the party: dadosExecutante is matched by codigonaOperadora
// but not by cnpjContratado. Texts are not trimmed, so "1 " does not match "1".
INSTANTIATE_TEST_SUITE_P(
    TissUtils, NomeContratadoTest,
    ::testing::Values(
        TNomeCase{"skips a party of another CNPJ",
                  "<ans:contratadoExecutante><ans:cnpjContratado>2</ans:cnpjContratado>"
                  "<ans:nomeContratado>Outro</ans:nomeContratado></ans:contratadoExecutante>"
                  "<ans:contratadoExecutante><ans:cnpjContratado>1</ans:cnpjContratado>"
                  "<ans:nomeContratado>Certo</ans:nomeContratado></ans:contratadoExecutante>",
                  Tipo::Cnpj, "1", "Certo"},
        TNomeCase{"a matching party without a name",
                  "<ans:contratadoExecutante><ans:cnpjContratado>1</ans:cnpjContratado>"
                  "</ans:contratadoExecutante><ans:contratadoExecutante><ans:cnpjContratado>1"
                  "</ans:cnpjContratado><ans:nomeContratado>Depois</ans:nomeContratado>"
                  "</ans:contratadoExecutante>",
                  Tipo::Cnpj, "1", ""},
        TNomeCase{"an identification without text stops the search",
                  "<ans:contratadoExecutante><ans:cnpjContratado/></ans:contratadoExecutante>"
                  "<ans:contratadoExecutante><ans:cnpjContratado>1</ans:cnpjContratado>"
                  "<ans:nomeContratado>Depois</ans:nomeContratado></ans:contratadoExecutante>",
                  Tipo::Cnpj, "1", ""},
        TNomeCase{"CPF of the older party layout",
                  "<ans:dadosContratado><ans:CPF>5</ans:CPF><ans:nomeContratado>Pessoa"
                  "</ans:nomeContratado></ans:dadosContratado>",
                  Tipo::Cpf, "5", "Pessoa"},
        TNomeCase{"operator's code of an executing party",
                  "<ans:dadosExecutante><ans:codigonaOperadora>77</ans:codigonaOperadora>"
                  "<ans:nomeContratado>Hospital</ans:nomeContratado></ans:dadosExecutante>",
                  Tipo::CodigoNaOperadora, "77", "Hospital"},
        TNomeCase{"an executing party has no CNPJ to match",
                  "<ans:dadosExecutante><ans:cnpjContratado>1</ans:cnpjContratado>"
                  "<ans:nomeContratado>Hospital</ans:nomeContratado></ans:dadosExecutante>",
                  Tipo::Cnpj, "1", ""},
        TNomeCase{"texts compare exactly",
                  "<ans:contratadoExecutante><ans:cnpjContratado>1 </ans:cnpjContratado>"
                  "<ans:nomeContratado>X</ans:nomeContratado></ans:contratadoExecutante>",
                  Tipo::Cnpj, "1", ""},
        TNomeCase{"an unidentified provider has no name",
                  "<ans:contratadoExecutante><ans:cnpjContratado></ans:cnpjContratado>"
                  "<ans:nomeContratado>X</ans:nomeContratado></ans:contratadoExecutante>",
                  Tipo::NaoIdentificado, "", ""}),
    vexa::test::TNamedByLabel());

TEST(TissUtilsTest, PartiesOutsideTheBatchDoNotCount) {
  // The party has the CNPJ asked for and a name, so only the missing loteGuias around it can make
  // the lookup fail.
  const xml::IXmlNodePtr root = Root(
      "<m><contratadoExecutante><cnpjContratado>1</cnpjContratado><nomeContratado>Fora"
      "</nomeContratado></contratadoExecutante></m>");
  EXPECT_EQ(TTissUtils::NomeContratado(root, Tipo::Cnpj, "1"), "");
}

// ---- the version by path ----

TEST(TissUtilsTest, VersaoTiss2ReadsTheHeaderPaths) {
  // Padrao is preferred to versaoPadrao even when it comes second, hence 3.02.02 and not 3.02.01.
  // An empty Padrao still wins, so the 3.00.00 beside it is not used. Both kinds of root element
  // are accepted, but the version must be inside cabecalho: directly under the root it is not
  // found.
  const struct {
    const char* Xml;
    const char* Expected;
  } cases[] = {
      {"<a:mensagemTISS xmlns:a=\"urn:a\"><a:cabecalho><a:versaoPadrao>3.02.01</a:versaoPadrao>"
       "<a:Padrao>3.02.02</a:Padrao></a:cabecalho></a:mensagemTISS>",
       "3.02.02"},
      {"<mensagemTISS><cabecalho><versaoPadrao>3.00.00</versaoPadrao></cabecalho></mensagemTISS>",
       "3.00.00"},
      {"<mensagemEnvioANS><cabecalho><versaoPadrao>1.04.01</versaoPadrao></cabecalho>"
       "</mensagemEnvioANS>",
       "1.04.01"},
      {"<mensagemTISS><cabecalho><Padrao/><versaoPadrao>3.00.00</versaoPadrao></cabecalho>"
       "</mensagemTISS>",
       ""},
      {"<mensagemTISS><versaoPadrao>3.00.00</versaoPadrao></mensagemTISS>", ""},
  };
  // Passes the document, not its root element. The XML itself is printed on failure, since these
  // cases have no label.
  for (const auto& c : cases) EXPECT_EQ(TTissUtils::VersaoTiss2(Parse(c.Xml)), c.Expected) << c.Xml;
}

}  // namespace
