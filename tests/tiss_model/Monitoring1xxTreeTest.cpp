#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Monitoring1xxTestSupport.h"
#include "support/BindingTree.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/bindings/monitoring/TissMonitoramentoV1.h"
#include "tiss/model/TissEnums.h"

// The effective element trees of the monitoring versions 1.xx, against a reviewed golden file
// and against each version's schema.
using namespace monitoring_1xx_test;
using vexa::xml::TBindingContent;

namespace {

// The seven versions bind with the same declarations, so they share one reviewed tree.
const std::filesystem::path kGolden =
    std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / "golden" / "monitoramento-1.xx.xx.tree";
constexpr const char* kRoot = "mensagemEnvioANS";
const std::string kGuia = "mensagemEnvioANS/Mensagem/operadoraParaANS/guiaMonitoramento";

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

vexa::xml::TXmlBindingClass MonitoringRoot(const TArquivoTissClass& versionClass) {
  return versionClass.RootClasses[vexa::tiss::taMonitoramento];
}

const TArquivoTissClass& VersionClass(const std::string& versao) {
  const TArquivoTissClass* versionClass = ArquivoTissFactory().GetArquivoTissClass(versao);
  if (!versionClass) throw std::runtime_error("version not registered: " + versao);
  return *versionClass;
}

bool IsRepeated(TBindingContent::TKind kind) {
  return kind == TBindingContent::TKind::SimpleElementList ||
         kind == TBindingContent::TKind::ComplexElementList;
}

// ---- golden tree ----

class Monitoring1xxTree : public testing::TestWithParam<const char*> {};

// The effective tree is reviewed once and kept; a change to any declaration shows here. Set
// ZEZ_UPDATE_GOLDEN to write the current tree instead (then review the diff).
TEST_P(Monitoring1xxTree, MatchesTheReviewedGoldenFile) {
  const std::string actual = EffectiveTree(MonitoringRoot(VersionClass(GetParam())), kRoot);
  if (std::getenv("ZEZ_UPDATE_GOLDEN")) {
    std::ofstream(kGolden, std::ios::binary) << actual;
    GTEST_SKIP() << "golden file written: " << kGolden;
  }
  const std::string golden = ReadFile(kGolden);
  ASSERT_FALSE(golden.empty()) << kGolden;
  EXPECT_EQ(golden, actual) << FirstDifference(golden, actual);
}

// Monitoring files only.
TEST_P(Monitoring1xxTree, BindsMonitoringFilesOnly) {
  const TArquivoTissClass& versionClass = VersionClass(GetParam());
  EXPECT_EQ(versionClass.GetVersao(), GetParam());
  EXPECT_EQ(versionClass.GetNamespace(), "ans");
  EXPECT_EQ(versionClass.RootClasses[vexa::tiss::taMensagemTISS], nullptr);
  EXPECT_EQ(versionClass.RootClasses[vexa::tiss::taMonitoramentoQualidade], nullptr);
  EXPECT_NE(MonitoringRoot(versionClass), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, Monitoring1xxTree,
                         testing::Values("1.00.00", "1.00.01", "1.01.00", "1.02.00", "1.03.00",
                                         "1.04.00", "1.04.01"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return "v" + name;
                         });

// ---- against the schema ----

struct TSchemaCase {
  const char* Versao;
  // The guide's elements that the schema has and the declarations leave out (no getter reads
  // them), below the guide.
  std::vector<std::string> Undeclared;
};

void PrintTo(const TSchemaCase& schemaCase, std::ostream* out) {
  *out << schemaCase.Versao;
}

const TSchemaCase kSchemas[] = {
    {"1.00.00", {}},
    {"1.00.01", {}},
    {"1.01.00", {}},
    {"1.02.00",
     {"dadosBeneficiario/identBeneficiario/numeroCPFBeneficiario", "formaRemuneracao",
      "regimeAtendimento", "saudeOcupacional", "procedimentos/unidadeMedida"}},
    {"1.04.01",
     {"dadosBeneficiario/identBeneficiario/cpfBeneficiario", "formasRemuneracao",
      "formasRemuneracao/formaRemuneracao", "formasRemuneracao/valorRemuneracao",
      "regimeAtendimento", "saudeOcupacional", "procedimentos/unidadeMedida",
      "procedimentos/detalhePacote/unidadeMedida"}},
};

class Monitoring1xxSchema : public testing::TestWithParam<TSchemaCase> {
 protected:
  std::map<std::string, TSchemaElementPath> Schema() const {
    std::map<std::string, TSchemaElementPath> schema;
    for (auto& element : SchemaElementPaths(SchemaFile(GetParam().Versao), kRoot)) {
      schema.emplace(element.Path, element);
    }
    return schema;
  }
  std::vector<TDeclaredElementPath> Declared() const {
    return DeclaredElementPaths(MonitoringRoot(VersionClass(GetParam().Versao)), kRoot);
  }
};

// Every declared element exists at its path in the schema, repeated exactly where the schema
// repeats it; a class with content binds an element with structure, and a class without (a
// diagnosis code) binds a text-only element's own text.
TEST_P(Monitoring1xxSchema, EveryDeclaredElementExistsInTheSchema) {
  const auto schema = Schema();
  const auto declared = Declared();
  ASSERT_GT(declared.size(), 80u);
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

// Below the guide, the schema's elements are declared except the ones no getter reads.
TEST_P(Monitoring1xxSchema, TheGuideDeclaresEverySchemaElementButTheUnread) {
  std::map<std::string, bool> declared;
  for (const auto& element : Declared()) declared[element.Path] = true;
  std::vector<std::string> undeclared;
  for (const auto& [path, element] : Schema()) {
    if (path.rfind(kGuia + "/", 0) != 0 || declared.count(path)) continue;
    undeclared.push_back(path.substr(kGuia.size() + 1));
  }
  std::vector<std::string> expected = GetParam().Undeclared;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(undeclared, expected);
}

INSTANTIATE_TEST_SUITE_P(Versions, Monitoring1xxSchema, testing::ValuesIn(kSchemas),
                         [](const auto& info) {
                           std::string name = info.param.Versao;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return "v" + name;
                         });

}  // namespace
