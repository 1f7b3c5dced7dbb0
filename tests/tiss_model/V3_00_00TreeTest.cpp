#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "support/BindingTree.h"
#include "tiss/bindings/v3_v4/TissV3_00_00.h"

using namespace vexa::tiss::binding;

namespace {

// 3.00.01 changes only the version text of 3.00.00, whose schema is not at hand.
const std::filesystem::path kSchema =
    std::filesystem::path(ZEZ_SCHEMA_DIR) / "3.00.01" / "tissV3_00_01.xsd";
const std::filesystem::path kGolden =
    std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / "golden" / "v3_00_00.tree";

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

// The effective tree is reviewed once and kept; a change to any declaration shows here. Set
// ZEZ_UPDATE_GOLDEN to write the current tree instead (then review the diff).
TEST(V3_00_00Tree, MatchesTheReviewedGoldenFile) {
  const std::string actual = EffectiveTree(v3_00_00::TMensagemTiss, "mensagemTISS");
  if (std::getenv("ZEZ_UPDATE_GOLDEN")) {
    std::ofstream(kGolden, std::ios::binary) << actual;
    GTEST_SKIP() << "golden file written: " << kGolden;
  }
  const std::string golden = ReadFile(kGolden);
  ASSERT_FALSE(golden.empty()) << kGolden;
  EXPECT_EQ(golden, actual) << FirstDifference(golden, actual);
}

// Every declared element exists at its path in the schema, repeated exactly where the schema
// repeats it, and a complex child only where the schema has structure there (a text-only
// declaration may stand for a complex element whose content is not bound).
TEST(V3_00_00Tree, EveryDeclaredElementExistsInTheSchema) {
  std::map<std::string, TSchemaElementPath> schema;
  for (auto& element : SchemaElementPaths(kSchema, "mensagemTISS")) {
    schema.emplace(element.Path, element);
  }
  ASSERT_GT(schema.size(), 500u);

  const auto declared = DeclaredElementPaths(v3_00_00::TMensagemTiss, "mensagemTISS");
  ASSERT_GT(declared.size(), 300u);
  for (const auto& element : declared) {
    SCOPED_TRACE(element.Path);
    const auto found = schema.find(element.Path);
    if (found == schema.end()) {
      ADD_FAILURE() << "not in the schema";
      continue;
    }
    const bool repeated = element.Kind == vexa::xml::TBindingContent::TKind::SimpleElementList ||
                          element.Kind == vexa::xml::TBindingContent::TKind::ComplexElementList;
    EXPECT_EQ(found->second.Repeated, repeated);
    if (!element.ClassName.empty()) {
      EXPECT_TRUE(found->second.Complex);
    }
  }
}

// The walk of the schema itself, on elements whose shape is known.
TEST(V3_00_00Tree, SchemaPathsFollowTypesExtensionsAndRepetition) {
  std::map<std::string, TSchemaElementPath> schema;
  for (auto& element : SchemaElementPaths(kSchema, "mensagemTISS")) {
    schema.emplace(element.Path, element);
  }
  const std::string lote = "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/";
  struct TCase {
    std::string Path;
    bool Repeated;
    bool Complex;
  };
  const TCase cases[] = {
      // a named type
      {"mensagemTISS/cabecalho/versaoPadrao", false, false},
      // an extension of a named type
      {"mensagemTISS/cabecalho/origem/identificacaoPrestador/CNPJ", false, false},
      {lote + "guiaConsulta", true, true},
      {lote + "guiaSP-SADT/procedimentosExecutados/procedimentoExecutado/equipeSadt", true, true},
      {lote + "guiaResumoInternacao/dadosSaidaInternacao/diagnostico", true, false},
      {lote + "guiaOdonto/odontoInicial/ct_situacaoInicial/situacaoClinica/dentes", true, true},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.Path);
    const auto found = schema.find(expected.Path);
    ASSERT_NE(found, schema.end());
    EXPECT_EQ(found->second.Repeated, expected.Repeated);
    EXPECT_EQ(found->second.Complex, expected.Complex);
  }
  // The fees guide's procedure has no team in this version.
  EXPECT_EQ(
      schema.count(lote + "guiaHonorarioIndividual/procedimentosRealizados/procedimentoRealizado/"
                          "equipeSadt"),
      0u);
}

}  // namespace
