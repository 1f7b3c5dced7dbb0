#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "V3_0xTestSupport.h"
#include "support/BindingTree.h"

using namespace v3_0x_test;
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

std::map<std::string, TSchemaElementPath> SchemaPaths(const TVersao& versao) {
  std::map<std::string, TSchemaElementPath> schema;
  for (auto& element : SchemaElementPaths(SchemaPath(versao), "mensagemTISS")) {
    schema.emplace(element.Path, element);
  }
  return schema;
}

class V3_0xTree : public testing::TestWithParam<TVersao> {};

// Each version's effective tree is reviewed once and kept; a change to any declaration shows
// here. Set ZEZ_UPDATE_GOLDEN to write the current trees instead (then review the diff).
TEST_P(V3_0xTree, MatchesTheReviewedGoldenFile) {
  const std::string actual = EffectiveTree(GetParam().Root, "mensagemTISS");
  if (std::getenv("ZEZ_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath(GetParam()), std::ios::binary) << actual;
    GTEST_SKIP() << "golden file written: " << GoldenPath(GetParam());
  }
  const std::string golden = ReadFile(GoldenPath(GetParam()));
  ASSERT_FALSE(golden.empty()) << GoldenPath(GetParam());
  EXPECT_EQ(golden, actual) << FirstDifference(golden, actual);
}

// Every declared element exists at its path in the version's schema, repeated exactly where the
// schema repeats it, and a complex child only where the schema has structure there (a text-only
// declaration may stand for a complex element whose content is not bound).
TEST_P(V3_0xTree, EveryDeclaredElementExistsInTheSchema) {
  if (GetParam().Schema.empty()) {
    GTEST_SKIP() << "no message schema of " << GetParam().Versao << " is at hand";
  }
  const auto schema = SchemaPaths(GetParam());
  ASSERT_GT(schema.size(), 500u);

  const auto declared = DeclaredElementPaths(GetParam().Root, "mensagemTISS");
  ASSERT_GT(declared.size(), 300u);
  for (const auto& element : declared) {
    SCOPED_TRACE(element.Path);
    const auto found = schema.find(element.Path);
    if (found == schema.end()) {
      ADD_FAILURE() << "not in the schema";
      continue;
    }
    const bool repeated = element.Kind == TBindingContent::TKind::SimpleElementList ||
                          element.Kind == TBindingContent::TKind::ComplexElementList;
    EXPECT_EQ(found->second.Repeated, repeated);
    if (!element.ClassName.empty()) {
      EXPECT_TRUE(found->second.Complex);
    }
  }
}

// Siblings are declared in the schema's order, which decides where a written element goes. The
// guide kinds are exempt: they are alternatives of a choice, one kind per batch.
TEST_P(V3_0xTree, SiblingsAreDeclaredInTheSchemaOrder) {
  if (GetParam().Schema.empty()) {
    GTEST_SKIP() << "no message schema of " << GetParam().Versao << " is at hand";
  }
  std::map<std::string, std::size_t> schemaOrder;
  for (const auto& element : SchemaElementPaths(SchemaPath(GetParam()), "mensagemTISS")) {
    schemaOrder.emplace(element.Path, schemaOrder.size());
  }
  // The schema position of the last declared child seen under each parent.
  std::map<std::string, std::size_t> lastChild;
  for (const auto& element : DeclaredElementPaths(GetParam().Root, "mensagemTISS")) {
    const auto found = schemaOrder.find(element.Path);
    if (found == schemaOrder.end()) continue;  // reported by the test above
    const std::string parent = element.Path.substr(0, element.Path.rfind('/'));
    if (parent.ends_with("/guiasTISS")) continue;
    const auto previous = lastChild.find(parent);
    if (previous != lastChild.end()) {
      EXPECT_GT(found->second, previous->second) << element.Path << " is declared out of order";
    }
    lastChild[parent] = found->second;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, V3_0xTree, testing::ValuesIn(Versoes()), VersaoLabel);

// No schema of 3.01.00 is at hand; its tree is held against that of 3.02.00, which differs from
// it only in the fees-guide professional's code (codigoContratado became codProfissional).
TEST(V3_0xTrees, TheTreeOf3_01_00IsThatOf3_02_00ButTheProfessionalsCode) {
  const TVersao& v3_02_00 = Versoes()[2];
  ASSERT_EQ(v3_02_00.Versao, "3.02.00");
  const auto schema = SchemaPaths(v3_02_00);
  int notInSchema = 0;
  for (const auto& element : DeclaredElementPaths(v3_01_00::TMensagemTiss, "mensagemTISS")) {
    if (schema.count(element.Path)) continue;
    ++notInSchema;
    EXPECT_EQ(element.Path,
              "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/guiaHonorarios/"
              "procedimentosRealizados/procedimentoRealizado/profissionais/codigoContratado");
  }
  EXPECT_EQ(notInSchema, 1);
}

// What each changed version changes, as element paths with their kind and getter (the golden
// files hold the whole trees).
TEST(V3_0xTrees, EachChangedVersionBindsWhatItsSchemaChanged) {
  const auto paths = [](vexa::xml::TXmlBindingClass root) {
    std::map<std::string, std::string> byPath;
    for (const auto& element : DeclaredElementPaths(root, "mensagemTISS")) {
      byPath[element.Path] = std::string(KindText(element.Kind)) + " " + element.GetterName;
    }
    return byPath;
  };
  const std::string lote = "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/";
  const auto v3_00 = paths(v3_00_01::TMensagemTiss);
  const auto v3_01 = paths(v3_01_00::TMensagemTiss);
  const auto v3_02 = paths(v3_02_00::TMensagemTiss);
  const auto v3_0202 = paths(v3_02_02::TMensagemTiss);

  EXPECT_TRUE(v3_00.count("mensagemTISS/cabecalho/assinaturaDigital"));
  EXPECT_FALSE(v3_01.count("mensagemTISS/cabecalho/assinaturaDigital"));
  EXPECT_FALSE(v3_01.count(lote + "guiaHonorarioIndividual"));
  EXPECT_EQ(v3_01.at(lote + "guiaHonorarios/beneficiario/numeroCarteira"), "simple NumeroCarteira");
  const std::string profissionais =
      lote + "guiaHonorarios/procedimentosRealizados/procedimentoRealizado/profissionais/";
  EXPECT_EQ(v3_01.at(profissionais + "codigoContratado"),
            "simple CodigoProfissional.CodigoPrestadorNaOperadora");
  EXPECT_FALSE(v3_02.count(profissionais + "codigoContratado"));
  EXPECT_EQ(v3_02.at(profissionais + "codProfissional/cpfContratado"), "simple CpfContratado");
  EXPECT_EQ(v3_01.at(lote + "guiaSP-SADT/dadosExecutante/contratadoExecutante/cpfContratado"),
            "simple Cpf");
  EXPECT_EQ(v3_01.at(lote + "guiaSP-SADT/dadosAtendimento/motivoEncerramento"),
            "simple MotivoEncerramento");
  EXPECT_EQ(v3_01.at(lote + "guiaResumoInternacao/dadosSaidaInternacao/motivoEncerramento"),
            "simple MotivoEncerramento");
  EXPECT_EQ(v3_0202.at("mensagemTISS/cabecalho/Padrao"), "simple Versao");
  EXPECT_FALSE(v3_0202.count("mensagemTISS/cabecalho/versaoPadrao"));

  // Below the header, 3.02.02 binds as 3.02.00.
  auto below = [](std::map<std::string, std::string> byPath) {
    std::erase_if(byPath, [](const auto& entry) {
      return entry.first.starts_with("mensagemTISS/cabecalho");
    });
    return byPath;
  };
  EXPECT_EQ(below(v3_0202), below(v3_02));
}

}  // namespace
