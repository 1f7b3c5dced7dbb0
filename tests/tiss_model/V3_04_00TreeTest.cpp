#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "V3_04_00TestSupport.h"
#include "support/BindingTree.h"
#include "tiss/bindings/VersionRegistry.h"

// The effective element trees of 3.04.00 to 4.01.00, from the root class that the factory
// binds for each version, held against reviewed golden files and against each version's schema.
using namespace v3_04_00_test;

namespace {

struct TTreeCase {
  TVersionCase Version;
  // Declared paths that the version's schema lacks, each declared with no getter.
  std::set<std::string> NotInSchema;
};

void PrintTo(const TTreeCase& tree, std::ostream* out) {
  *out << tree.Version.Versao;
}

// 4.00.00 still declares the dental guide's telephone and holder, which its schema dropped,
// but no getter reads them any more: they only keep their places in the guide's sequence.
const std::set<std::string> kOdontoDropped = {
    "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/guiaOdonto/numeroTelefone",
    "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/guiaOdonto/nomeTitular"};

const TTreeCase kTrees[] = {
    {kVersions[0], {}},
    {kVersions[1], {}},
    {kVersions[2], {}},
    {kVersions[3], kOdontoDropped},
    {kVersions[4], kOdontoDropped},
    {kVersions[5], kOdontoDropped},
};

vexa::xml::TXmlBindingClass RootClassOf(const TVersionCase& version) {
  const TArquivoTissClass* versionClass = ArquivoTissFactory().GetArquivoTissClass(version.Versao);
  EXPECT_NE(versionClass, nullptr);
  return versionClass ? versionClass->RootClasses[vexa::tiss::taMensagemTISS] : nullptr;
}

std::filesystem::path GoldenPath(const TTreeCase& tree) {
  return std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / "golden" /
         (CaseName(tree.Version.Versao) + ".tree");
}

class V3_04_00Tree : public testing::TestWithParam<TTreeCase> {};

// A change to any declaration shows here. Set ZEZ_UPDATE_GOLDEN to write the current trees
// instead (then review the diff).
TEST_P(V3_04_00Tree, MatchesTheReviewedGoldenFile) {
  const auto rootClass = RootClassOf(GetParam().Version);
  ASSERT_NE(rootClass, nullptr);
  const std::string actual = EffectiveTree(rootClass, "mensagemTISS");
  if (std::getenv("ZEZ_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath(GetParam()), std::ios::binary) << actual;
    GTEST_SKIP() << "golden file written: " << GoldenPath(GetParam());
  }
  std::ifstream file(GoldenPath(GetParam()), std::ios::binary);
  const std::string golden{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(golden.empty()) << GoldenPath(GetParam());
  EXPECT_EQ(golden, actual);
}

// Every declared element exists at its path in the version's schema, repeated exactly where
// the schema repeats it, and a complex child only where the schema has structure there.
TEST_P(V3_04_00Tree, EveryDeclaredElementExistsInTheSchema) {
  std::map<std::string, TSchemaElementPath> schema;
  for (auto& element : SchemaElementPaths(SchemaFile(GetParam().Version.Versao), "mensagemTISS")) {
    schema.emplace(element.Path, element);
  }
  ASSERT_GT(schema.size(), 500u);

  const auto rootClass = RootClassOf(GetParam().Version);
  ASSERT_NE(rootClass, nullptr);
  std::set<std::string> notInSchema;
  for (const auto& element : DeclaredElementPaths(rootClass, "mensagemTISS")) {
    SCOPED_TRACE(element.Path);
    const auto found = schema.find(element.Path);
    if (found == schema.end()) {
      notInSchema.insert(element.Path);
      EXPECT_EQ(element.GetterName, "") << "a getter reads an element no valid file holds";
      continue;
    }
    const bool repeated = element.Kind == vexa::xml::TBindingContent::TKind::SimpleElementList ||
                          element.Kind == vexa::xml::TBindingContent::TKind::ComplexElementList;
    EXPECT_EQ(found->second.Repeated, repeated);
    if (!element.ClassName.empty()) {
      EXPECT_TRUE(found->second.Complex);
    }
  }
  EXPECT_EQ(notInSchema, GetParam().NotInSchema);
}

// Siblings are declared in the schema's order, which decides where a written element goes. The
// guide kinds are exempt: they are alternatives of a choice.
TEST_P(V3_04_00Tree, SiblingsAreDeclaredInTheSchemaOrder) {
  std::map<std::string, std::size_t> schemaOrder;
  for (const auto& element :
       SchemaElementPaths(SchemaFile(GetParam().Version.Versao), "mensagemTISS")) {
    schemaOrder.emplace(element.Path, schemaOrder.size());
  }
  // The schema position of the last declared child seen under each parent.
  std::map<std::string, std::size_t> lastChild;
  for (const auto& element :
       DeclaredElementPaths(RootClassOf(GetParam().Version), "mensagemTISS")) {
    const auto found = schemaOrder.find(element.Path);
    if (found == schemaOrder.end()) continue;
    const std::string parent = element.Path.substr(0, element.Path.rfind('/'));
    if (parent.ends_with("/guiasTISS")) continue;
    const auto previous = lastChild.find(parent);
    if (previous != lastChild.end()) {
      EXPECT_GT(found->second, previous->second) << element.Path << " is declared out of order";
    }
    lastChild[parent] = found->second;
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, V3_04_00Tree, testing::ValuesIn(kTrees),
                         [](const auto& info) { return CaseName(info.param.Version.Versao); });

}  // namespace
