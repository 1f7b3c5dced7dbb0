/*
 * Checks the groups of descriptions and values that a bound TISS document reports about itself,
 * then the Brazilian texts of counts and amounts. The documents come from a fixture or are put
 * together by Message around a fixed header. Texts flattens the reported groups into plain pairs,
 * so one comparison covers names, values and their order. Some tests also render the tree before
 * binding and again after reading, which exposes a read that changes the document.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ModelFixtures.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/PtBrFormat.h"
#include "xml/XmlWriter.h"

using namespace vexa;
using namespace vexa::tiss;
using namespace vexa::tiss::binding;

namespace {

using TGroupTexts = std::vector<std::pair<std::string, std::string>>;

// Each group as its name and its "description=value" items.
std::vector<std::pair<std::string, TGroupTexts>> Texts(const TInformationGroupList& groups) {
  std::vector<std::pair<std::string, TGroupTexts>> texts;
  // Groups and items are copied in the order they are reported, so a comparison with the result
  // also fails when only the order differs.
  for (const IInformationGroupPtr& group : groups) {
    TGroupTexts values;
    for (const IInformationValuePtr& value : group->Values()) {
      values.emplace_back(value->Description(), value->Value());
    }
    texts.emplace_back(group->Name(), std::move(values));
  }
  return texts;
}

// Serialises from the document node down, so two results differ as soon as a read adds, drops or
// alters a node anywhere in the tree.
std::string Render(const xml::IXmlPtr& xml) {
  return xml::TXmlMappingWriter().Write(xml->DocumentNode(), false);
}

// The braces hold the place of the transaction type. The root element stays open here, and Message
// closes it after the body.
const std::string kHeader300 =
    "<ans:mensagemTISS xmlns:ans=\"urn:a\"><ans:cabecalho><ans:identificacaoTransacao>"
    "<ans:tipoTransacao>{}</ans:tipoTransacao></ans:identificacaoTransacao><ans:versaoPadrao>"
    "3.00.00</ans:versaoPadrao></ans:cabecalho>";

// Works on a copy of the shared header and puts the transaction in place of the two characters of
// the placeholder. The header must keep that placeholder: without it find gives npos and replace
// throws std::out_of_range.
std::string Message(const std::string& transacao, const std::string& body) {
  std::string header = kHeader300;
  header.replace(header.find("{}"), 2, transacao);
  return header + body + "</ans:mensagemTISS>";
}

TEST(InformationsTest, BatchOfGuides) {
  const xml::IXmlPtr xml = test::ModelFixture("lote_misto.xml");
  // Taken before the factory runs, so the last check covers the binding as well as the reading.
  const std::string before = Render(xml);
  const IArquivoTissPtr arquivo = ArquivoTissFactory().GetNewArquivoTiss(xml);
  using G = std::pair<std::string, TGroupTexts>;
  EXPECT_EQ(Texts(arquivo->Informations()),
            (std::vector<G>{
                {"TISS",
                 {{"Versão", "3.00.00"},
                  {"Tipo de Transação", "ENVIO_LOTE_GUIAS"},
                  {"Hash", "0123456789abcdef0123456789abcdef"}}},
                {"Lote de Guias",
                 {// The contracted party whose CNPJ is the header's, not the first one.
                  {"Prestador", "Clinica Boa Saude"},
                  {"Operadora", "123456"},
                  {"Nº do Lote", "42"},
                  // The first guide of the document is SP/SADT; consultations come first.
                  {"Tipo de Guia", "Consulta"},
                  {"Qtd Guias", "6"},
                  {"Valor Total Informado", "R$ 2.865,41"}}},
            }));
  EXPECT_EQ(Render(xml), before);
}

TEST(InformationsTest, EmptyBatchShowsNoGuideValues) {
  const xml::IXmlPtr xml = xml::TXml::Create(
      Message("ENVIO_LOTE_GUIAS",
              "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote>9</ans:numeroLote>"
              "<ans:guiasTISS/></ans:loteGuias></ans:prestadorParaOperadora>"));
  const std::string before = Render(xml);
  const TInformationGroupList groups = ArquivoTissFactory().GetNewArquivoTiss(xml)->Informations();
  // Fatal, because the lines below index both groups.
  ASSERT_EQ(groups.size(), 2u);
  // An absent hash keeps its item, with an empty value, so the TISS group has three items here as
  // well.
  EXPECT_EQ(Texts(groups)[0].second,
            (TGroupTexts{
                {"Versão", "3.00.00"}, {"Tipo de Transação", "ENVIO_LOTE_GUIAS"}, {"Hash", ""}}));
  // Missing provider and operator texts also stay as empty items, whereas the guide type, the
  // count and the total are left out altogether when the batch holds no guide.
  EXPECT_EQ(Texts(groups)[1].second,
            (TGroupTexts{{"Prestador", ""}, {"Operadora", ""}, {"Nº do Lote", "9"}}));
  EXPECT_EQ(Render(xml), before) << "the absent hash must not be created";
}

TEST(InformationsTest, OtherTransactionsGetTheTissGroupOnly) {
  // The lower-case envio_lote_guias is here because the transaction type is matched with its case:
  // it gets no batch group, though its text is still shown as written.
  for (const char* transacao : {"CANCELA_GUIA", "MONITORAMENTO", "", "envio_lote_guias"}) {
    const IArquivoTissPtr arquivo = ArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(
        Message(transacao, "<ans:epilogo><ans:hash>ff</ans:hash></ans:epilogo>")));
    const auto texts = Texts(arquivo->Informations());
    ASSERT_EQ(texts.size(), 1u) << transacao;
    EXPECT_EQ(texts[0].first, "TISS");
    // Positions 1 and 2 are the transaction type and the hash, after the version at 0.
    EXPECT_EQ(texts[0].second[1].second, transacao);
    EXPECT_EQ(texts[0].second[2].second, "ff");
  }
}

TEST(InformationsTest, EachCallIsANewListOfTheCurrentTree) {
  const xml::IXmlPtr xml = xml::TXml::Create(Message("CANCELA_GUIA", ""));
  const IArquivoTissPtr arquivo = ArquivoTissFactory().GetNewArquivoTiss(xml);
  const TInformationGroupList first = arquivo->Informations();
  arquivo->Hash().SetValue("abc");
  const TInformationGroupList second = arquivo->Informations();
  // Compares the pointers, not the contents: the second call must build new group objects.
  EXPECT_NE(first.front(), second.front());
  // The first list was built before the hash was written and keeps the value of that moment; a
  // group that read the tree on demand would show abc here.
  EXPECT_EQ(first.front()->Values()[2]->Value(), "");
  EXPECT_EQ(second.front()->Values()[2]->Value(), "abc");
}

TEST(InformationGroupTest, AGroupWithoutItemsHasAnEmptyList) {
  const TInformationGroup group("Vazio");
  EXPECT_EQ(group.Name(), "Vazio");
  EXPECT_TRUE(group.Values().empty());
}

// ---- the Brazilian forms of numbers ----

TEST(PtBrFormatTest, Counts) {
  // Digits are grouped from the right: 999 needs no point, 1000 is the first value to take one,
  // and the minus sign stays outside the grouping.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {-4500, "-4.500"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(TPtBrFormat::Count(value), text) << value;
}

TEST(PtBrFormatTest, Currency) {
  // Rounding comes before grouping and before the sign: 999.999 carries over to 1.000,00 and so
  // gains a point, and -0.004 becomes zero and loses its minus. A remaining minus goes ahead of
  // the currency sign.
  const std::pair<double, const char*> cases[] = {
      {0, "R$ 0,00"},
      {0.005, "R$ 0,01"},  // half away from zero
      {2.675, "R$ 2,68"},  // as written, not as stored (2.67499...)
      {0.994, "R$ 0,99"},
      {999.999, "R$ 1.000,00"},
      {1234567.891, "R$ 1.234.567,89"},
      {-1234.5, "-R$ 1.234,50"},
      {-0.004, "R$ 0,00"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TPtBrFormat::Currency(value), text) << value;
}

}  // namespace
