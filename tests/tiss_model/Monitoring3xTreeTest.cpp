#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Monitoring3xTestSupport.h"
#include "support/BindingTree.h"

// The effective element trees of the monitoring files of TISS 3.01.00 to 3.03.03, against
// reviewed golden files and against each version's schemas.
using namespace monitoring_3x_test;
using vexa::tiss::taMensagemTISS;
using vexa::tiss::taMonitoramento;
using vexa::tiss::taMonitoramentoQualidade;
using vexa::xml::TBindingContent;

namespace {

constexpr const char* kRoot = "mensagemEnvioANS";
const std::string kGuia = "mensagemEnvioANS/Mensagem/operadoraParaANS/guiaMonitoramento";

std::filesystem::path GoldenPath(const TVersao& versao) {
  return std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / "golden" /
         (versao.Label() + "-monitoramento.tree");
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

bool IsRepeated(TBindingContent::TKind kind) {
  return kind == TBindingContent::TKind::SimpleElementList ||
         kind == TBindingContent::TKind::ComplexElementList;
}

std::map<std::string, TSchemaElementPath> SchemaPaths(const std::filesystem::path& xsd) {
  std::map<std::string, TSchemaElementPath> schema;
  for (auto& element : SchemaElementPaths(xsd, kRoot)) schema.emplace(element.Path, element);
  return schema;
}

// Every declared element exists at its path in the schema, repeated exactly where the schema
// repeats it; a class with content binds an element with structure, and a class without (a
// diagnosis code) binds a text-only element's own text.
void ExpectDeclaredInSchema(const std::vector<TDeclaredElementPath>& declared,
                            const std::map<std::string, TSchemaElementPath>& schema) {
  for (const auto& element : declared) {
    SCOPED_TRACE(element.Path);
    const auto found = schema.find(element.Path);
    if (found == schema.end()) {
      ADD_FAILURE() << "not in the schema";
      continue;
    }
    EXPECT_EQ(found->second.Repeated, IsRepeated(element.Kind));
    if (element.ClassName == "TDiagnosticoCID") {
      EXPECT_FALSE(found->second.Complex);
    } else if (!element.ClassName.empty()) {
      EXPECT_TRUE(found->second.Complex);
    }
  }
}

class Monitoring3xTree : public testing::TestWithParam<TVersao> {
 protected:
  std::vector<TDeclaredElementPath> Declared() const {
    return DeclaredElementPaths(GetParam().Root(taMonitoramento), kRoot);
  }
};

// Each version's effective tree is reviewed once and kept; a change to any declaration shows
// here. Set ZEZ_UPDATE_GOLDEN to write the current trees instead (then review the diff).
TEST_P(Monitoring3xTree, MatchesTheReviewedGoldenFile) {
  const std::string actual = EffectiveTree(GetParam().Root(taMonitoramento), kRoot);
  if (std::getenv("ZEZ_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath(GetParam()), std::ios::binary) << actual;
    GTEST_SKIP() << "golden file written: " << GoldenPath(GetParam());
  }
  const std::string golden = ReadFile(GoldenPath(GetParam()));
  ASSERT_FALSE(golden.empty()) << GoldenPath(GetParam());
  EXPECT_EQ(golden, actual) << FirstDifference(golden, actual);
}

// Messages and monitoring files in every version; quality monitoring from 3.03.00 on.
TEST_P(Monitoring3xTree, TheVersionBindsItsKindsOfFile) {
  const TArquivoTissClass& versionClass = GetParam().VersionClass();
  EXPECT_EQ(versionClass.GetVersao(), GetParam().Versao);
  EXPECT_NE(versionClass.RootClasses[taMensagemTISS], nullptr);
  EXPECT_NE(versionClass.RootClasses[taMonitoramento], nullptr);
  EXPECT_EQ(versionClass.RootClasses[taMonitoramentoQualidade] != nullptr,
            GetParam().HasQualidade());
}

TEST_P(Monitoring3xTree, EveryDeclaredElementExistsInTheSchema) {
  if (!GetParam().HasSchema) GTEST_SKIP() << "no monitoring schema of " << GetParam().Versao;
  const auto declared = Declared();
  ASSERT_GT(declared.size(), 80u);
  ExpectDeclaredInSchema(declared, SchemaPaths(GetParam().SchemaPath()));
}

// Below the guide nothing of the schema is left undeclared.
TEST_P(Monitoring3xTree, TheGuideDeclaresEverySchemaElement) {
  if (!GetParam().HasSchema) GTEST_SKIP() << "no monitoring schema of " << GetParam().Versao;
  std::set<std::string> declared;
  for (const auto& element : Declared()) declared.insert(element.Path);
  for (const auto& [path, element] : SchemaPaths(GetParam().SchemaPath())) {
    if (path.starts_with(kGuia + "/")) {
      EXPECT_TRUE(declared.count(path)) << path;
    }
  }
}

// Siblings are declared in the schema's order, which decides where a written element goes.
TEST_P(Monitoring3xTree, SiblingsAreDeclaredInTheSchemaOrder) {
  if (!GetParam().HasSchema) GTEST_SKIP() << "no monitoring schema of " << GetParam().Versao;
  std::map<std::string, std::size_t> schemaOrder;
  for (const auto& element : SchemaElementPaths(GetParam().SchemaPath(), kRoot)) {
    schemaOrder.emplace(element.Path, schemaOrder.size());
  }
  // The schema position of the last declared child seen under each parent.
  std::map<std::string, std::size_t> lastChild;
  for (const auto& element : Declared()) {
    const auto found = schemaOrder.find(element.Path);
    if (found == schemaOrder.end()) continue;  // reported by the test above
    const std::string parent = element.Path.substr(0, element.Path.rfind('/'));
    const auto previous = lastChild.find(parent);
    if (previous != lastChild.end()) {
      EXPECT_GT(found->second, previous->second) << element.Path << " is declared out of order";
    }
    lastChild[parent] = found->second;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, Monitoring3xTree, testing::ValuesIn(Versoes()), VersaoLabel);

// ---- quality monitoring ----

class Monitoring3xQualidadeTree : public testing::TestWithParam<TVersao> {};

// The quality root binds only the epilogue.
TEST_P(Monitoring3xQualidadeTree, BindsTheEpilogueOnly) {
  const auto root = GetParam().Root(taMonitoramentoQualidade);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(EffectiveTree(root, kRoot),
            "mensagemEnvioANS  complex  TMonitoramentoQualidade  -\n"
            "mensagemEnvioANS/epilogo  complex  TEpilogo  Epilogo\n"
            "mensagemEnvioANS/epilogo/hash  simple  -  Hash\n");
  if (!GetParam().HasQualidadeSchema) {
    GTEST_SKIP() << "no quality-monitoring schema of " << GetParam().Versao;
  }
  ExpectDeclaredInSchema(DeclaredElementPaths(root, kRoot),
                         SchemaPaths(GetParam().SchemaPath("MonitoramentoQualidade")));
}

INSTANTIATE_TEST_SUITE_P(Versions, Monitoring3xQualidadeTree,
                         testing::ValuesIn(VersoesWithQualidade()), VersaoLabel);

// ---- between versions ----

std::map<std::string, std::string> ByPath(const TVersao& versao) {
  std::map<std::string, std::string> byPath;
  for (const auto& element : DeclaredElementPaths(versao.Root(taMonitoramento), kRoot)) {
    byPath[element.Path] = std::string(KindText(element.Kind)) + " " + element.GetterName;
  }
  return byPath;
}

// No schema of 3.01.00 is at hand: its tree is that of 3.02.00 without the package detail, and
// with a procedure's value before its quantity.
TEST(Monitoring3xTrees, TheTreeOf3_01_00IsThatOf3_02_00WithoutPackages) {
  const TVersao& v3_01_00 = Versoes()[0];
  const TVersao& v3_02_00 = Versoes()[1];
  ASSERT_EQ(v3_01_00.Versao, "3.01.00");
  ASSERT_EQ(v3_02_00.Versao, "3.02.00");
  auto expected = ByPath(v3_02_00);
  std::erase_if(expected, [](const auto& entry) {
    return entry.first.find("/procedimentos/detalhePacote") != std::string::npos;
  });
  EXPECT_EQ(ByPath(v3_01_00), expected);

  std::vector<std::string> procedure;
  for (const auto& element : DeclaredElementPaths(v3_01_00.Root(taMonitoramento), kRoot)) {
    const std::string prefix = kGuia + "/procedimentos/";
    if (element.Path.starts_with(prefix) &&
        element.Path.find('/', prefix.size()) == std::string::npos) {
      procedure.push_back(element.Path.substr(prefix.size()));
    }
  }
  EXPECT_EQ(procedure,
            (std::vector<std::string>{"identProcedimento", "denteRegiao", "denteFace",
                                      "valorInformado", "quantidadeInformada", "quantidadePaga",
                                      "valorPagoProc", "valorPagoFornecedor", "CNPJFornecedor"}));
}

// The versions whose schemas agree bind with the same tree, and only those.
TEST(Monitoring3xTrees, VersionsOfOneFormShareTheirTree) {
  std::map<TForma, std::string> treeOfForma;
  std::set<std::string> trees;
  for (const TVersao& versao : Versoes()) {
    SCOPED_TRACE(versao.Versao);
    const std::string tree = EffectiveTree(versao.Root(taMonitoramento), kRoot);
    const auto [first, inserted] = treeOfForma.emplace(versao.Forma, tree);
    if (!inserted) {
      EXPECT_EQ(tree, first->second);
    }
    trees.insert(tree);
  }
  EXPECT_EQ(trees.size(), treeOfForma.size());
}

}  // namespace
