#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LegacyV2TestSupport.h"
#include "support/BindingTree.h"
#include "xml/XmlSchema.h"

using namespace legacy_v2_test;

namespace {

class LegacyV2Fixtures : public testing::TestWithParam<TVersao> {};

// The fixtures that the binding tests read are valid files of their version.
TEST_P(LegacyV2Fixtures, TheFixturesAreValidAgainstTheSchema) {
  const auto schema = vexa::xml::TXmlSchema::FromFile(SchemaPath(GetParam()));
  for (const std::string& kind : Kinds()) {
    const auto errors = schema->Validate(FixtureText(GetParam().Versao, kind));
    EXPECT_TRUE(errors.empty()) << kind << ": " << errors.front().Reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, LegacyV2Fixtures, testing::ValuesIn(Versoes()), VersaoLabel);

// What sets the versions apart, as element paths with their kind and getter (the golden files
// of EffectiveTreeTest hold the whole trees).
TEST(LegacyV2Trees, EachVersionBindsWhatItsSchemaChanged) {
  const auto paths = [](const std::string& versao) {
    std::map<std::string, std::string> byPath;
    for (const auto& element : DeclaredElementPaths(Versao(versao).Root(), "mensagemTISS")) {
      byPath[element.Path] = std::string(KindText(element.Kind)) + " " + element.GetterName;
    }
    return byPath;
  };
  const auto v2_01_03 = paths("2.01.03");
  const auto v2_02_01 = paths("2.02.01");
  const auto v2_02_02 = paths("2.02.02");
  const auto v2_02_03 = paths("2.02.03");
  const std::string cabecalho =
      "mensagemTISS/prestadorParaOperadora/loteGuias/guias/guiaFaturamento/guiaConsulta/"
      "identificacaoGuia/";

  EXPECT_EQ(v2_01_03.at(cabecalho + "registroANS"), "simple RegistroAns");
  EXPECT_FALSE(v2_01_03.count(cabecalho + "identificacaoFontePagadora"));
  EXPECT_FALSE(v2_02_01.count(cabecalho + "registroANS"));
  EXPECT_EQ(v2_02_01.at(cabecalho + "identificacaoFontePagadora/registroANS"),
            "simple RegistroAns");
  EXPECT_FALSE(v2_02_01.count("mensagemTISS/cabecalho/identificacaoSoftwareGerador"));
  EXPECT_TRUE(v2_02_02.count("mensagemTISS/cabecalho/identificacaoSoftwareGerador"));

  // 2.02.01 is 2.01.03 with the paying source in the guide headers; 2.02.02 and 2.02.03 are
  // 2.02.01 with the generating software.
  auto without = [](std::map<std::string, std::string> byPath, const std::string& part) {
    std::erase_if(byPath,
                  [&](const auto& entry) { return entry.first.find(part) != std::string::npos; });
    return byPath;
  };
  EXPECT_EQ(without(without(v2_02_01, "/identificacaoFontePagadora"), "/registroANS"),
            without(v2_01_03, "/registroANS"));
  EXPECT_EQ(without(v2_02_02, "/identificacaoSoftwareGerador"), v2_02_01);
  EXPECT_EQ(v2_02_03, v2_02_02);
}

// Every text-only element of the schema's date, time and date-time types is bound with the
// class that reads its version's form (dd/mm/yyyy in 2.01.03, ISO 8601 after it; a date-time
// with a class that keeps one half when the other is written), and every other one with the
// plain class.
TEST_P(LegacyV2Fixtures, DatesAndTimesAreBoundInTheirVersionsForm) {
  std::map<std::string, std::string> typeByPath;
  for (const auto& element : SchemaElementPaths(SchemaPath(GetParam()), "mensagemTISS")) {
    typeByPath[element.Path] = element.Type;
  }
  const bool brazilian = GetParam().Versao == "2.01.03";
  const std::map<std::string, std::string> classByType = {
      {"st_data", brazilian ? "TDataV2_01_03" : "TXmlTagNodeBinding"},
      {"st_hora", brazilian ? "THoraV2_01_03" : "TXmlTagNodeBinding"},
      {"st_dataHora", brazilian ? "TDataHoraV2_01_03" : "TDataHoraIso"},
  };
  int calendarElements = 0;
  for (const auto& element : DeclaredElementPaths(GetParam().Root(), "mensagemTISS")) {
    if (element.TextClassName.empty()) continue;
    ASSERT_TRUE(typeByPath.count(element.Path)) << element.Path;
    const auto calendar = classByType.find(typeByPath[element.Path]);
    calendarElements += calendar != classByType.end();
    EXPECT_EQ(element.TextClassName,
              calendar == classByType.end() ? "TXmlTagNodeBinding" : calendar->second)
        << element.Path;
  }
  EXPECT_GT(calendarElements, 20);
}

}  // namespace
