#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "LegacyV2TestSupport.h"
#include "support/BindingTree.h"
#include "xml/XmlSchema.h"

using namespace legacy_v2_test;
using vexa::xml::TBindingContent;

namespace {

std::filesystem::path GoldenPath(const TVersao& versao) {
  return std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / "golden" / (versao.Label() + ".tree");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The first line where the two texts differ, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream left(expected), right(actual);
  std::string a, b;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(left, a));
    const bool moreRight = static_cast<bool>(std::getline(right, b));
    if (!moreLeft && !moreRight) return {};
    if (!moreLeft || !moreRight || a != b) {
      return "line " + std::to_string(line) + ":\n  golden: " + (moreLeft ? a : "<end>") +
             "\n  actual: " + (moreRight ? b : "<end>");
    }
  }
}

class LegacyV2Tree : public testing::TestWithParam<TVersao> {};

// Each version's effective tree is reviewed once and kept; a change to any declaration shows
// here. Set ZEZ_UPDATE_GOLDEN to write the current trees instead (then review the diff).
TEST_P(LegacyV2Tree, MatchesTheReviewedGoldenFile) {
  const std::string actual = EffectiveTree(GetParam().Root(), "mensagemTISS");
  if (std::getenv("ZEZ_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath(GetParam()), std::ios::binary) << actual;
    GTEST_SKIP() << "golden file written: " << GoldenPath(GetParam());
  }
  const std::string golden = ReadFile(GoldenPath(GetParam()));
  ASSERT_FALSE(golden.empty()) << GoldenPath(GetParam());
  EXPECT_EQ(golden, actual) << FirstDifference(golden, actual);
}

// Every declared element exists at its path in the version's schema, repeated exactly where the
// schema repeats it, complex where the declaration binds it with a class, and siblings are
// declared in the schema's order (the guide kinds are alternatives, one kind per batch).
TEST_P(LegacyV2Tree, EveryDeclaredElementStandsWhereTheSchemaHasIt) {
  std::map<std::string, std::pair<std::size_t, TSchemaElementPath>> schema;
  for (auto& element : SchemaElementPaths(SchemaPath(GetParam()), "mensagemTISS")) {
    schema.emplace(element.Path, std::make_pair(schema.size(), element));
  }
  ASSERT_GT(schema.size(), 1000u);

  const auto declared = DeclaredElementPaths(GetParam().Root(), "mensagemTISS");
  ASSERT_GT(declared.size(), 200u);
  std::map<std::string, std::size_t> lastChild;
  for (const auto& element : declared) {
    SCOPED_TRACE(element.Path);
    const auto found = schema.find(element.Path);
    if (found == schema.end()) {
      ADD_FAILURE() << "not in the schema";
      continue;
    }
    const auto& [order, allowed] = found->second;
    const bool repeated = element.Kind == TBindingContent::TKind::SimpleElementList ||
                          element.Kind == TBindingContent::TKind::ComplexElementList;
    EXPECT_EQ(allowed.Repeated, repeated);
    if (!element.ClassName.empty()) {
      EXPECT_TRUE(allowed.Complex);
    }

    const std::string parent = element.Path.substr(0, element.Path.rfind('/'));
    if (parent.ends_with("/guiaFaturamento")) continue;
    const auto previous = lastChild.find(parent);
    if (previous != lastChild.end()) {
      EXPECT_GT(order, previous->second) << "declared out of order";
    }
    lastChild[parent] = order;
  }
}

// The fixtures that the binding tests read are valid files of their version.
TEST_P(LegacyV2Tree, TheFixturesAreValidAgainstTheSchema) {
  const auto schema = vexa::xml::TXmlSchema::FromFile(SchemaPath(GetParam()));
  for (const std::string& kind : GetParam().Fixtures) {
    const auto errors = schema->Validate(FixtureText(GetParam().Versao, kind));
    EXPECT_TRUE(errors.empty()) << kind << ": " << errors.front().Reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, LegacyV2Tree, testing::ValuesIn(Versoes()), VersaoLabel);

// What sets the versions apart, as element paths with their kind and getter (the golden files
// hold the whole trees).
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

}  // namespace
