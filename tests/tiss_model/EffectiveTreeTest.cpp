#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Monitoring1xxTestSupport.h"
#include "support/BindingTree.h"
#include "support/CaseNames.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/TissEnums.h"

// The effective element tree of every version and file kind, from the root class that the
// factory binds, held against a reviewed golden file and against the version's schema. A new
// version is a new row of Trees().
using namespace vexa::tiss::binding;
using vexa::tiss::taMensagemTISS;
using vexa::tiss::taMonitoramento;
using vexa::tiss::taMonitoramentoQualidade;
using vexa::tiss::TEnumTipoArquivoTiss;
using vexa::xml::TBindingContent;

namespace {

namespace fs = std::filesystem;

const std::string kGuiaMonitoramento =
    "mensagemEnvioANS/Mensagem/operadoraParaANS/guiaMonitoramento";

struct TTreeCase {
  std::string Versao;
  TEnumTipoArquivoTiss Tipo;
  // The reviewed tree, a file of tests/fixtures/tiss/golden.
  std::string Golden;
  // The version's schema of the kind; nothing when none is at hand.
  std::function<fs::path()> Schema;
  // Declared paths that the schema lacks: declared with no getter, they only keep the places
  // of their siblings.
  std::set<std::string> NotInSchema;
  // Of a monitoring tree, the schema's elements below the guide that are not declared (no
  // getter reads them), as paths below the guide.
  std::set<std::string> UndeclaredBelowTheGuide;

  std::string Label() const {
    const bool monitoringOf3x = Tipo == taMonitoramento && Versao.starts_with("3.");
    return "v" + vexa::test::TestName(Versao) + (monitoringOf3x ? "_monitoramento" : "") +
           (Tipo == taMonitoramentoQualidade ? "_qualidade" : "");
  }
  std::string RootElement() const {
    return Tipo == taMensagemTISS ? "mensagemTISS" : "mensagemEnvioANS";
  }
  vexa::xml::TXmlBindingClass RootClass() const {
    const TArquivoTissClass* versionClass = ArquivoTissFactory().GetArquivoTissClass(Versao);
    return versionClass ? versionClass->RootClasses[Tipo] : nullptr;
  }
};

void PrintTo(const TTreeCase& tree, std::ostream* out) {
  *out << tree.Label();
}

std::string TreeName(const testing::TestParamInfo<TTreeCase>& testInfo) {
  return testInfo.param.Label();
}

// The schema at a path below the schema folder.
std::function<fs::path()> At(const std::string& path) {
  return [path] { return fs::path(ZEZ_SCHEMA_DIR) / path; };
}

std::vector<TTreeCase> Trees() {
  const std::string lote = "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/";
  // 4.00.00 on still declare the dental guide's telephone and holder, which their schemas
  // dropped.
  const std::set<std::string> odontoDropped{lote + "guiaOdonto/numeroTelefone",
                                            lote + "guiaOdonto/nomeTitular"};
  // What the 1.02.00 and 1.04.01 schemas add that no getter reads.
  const std::set<std::string> undeclared1_02{
      "dadosBeneficiario/identBeneficiario/numeroCPFBeneficiario", "formaRemuneracao",
      "regimeAtendimento", "saudeOcupacional", "procedimentos/unidadeMedida"};
  const std::set<std::string> undeclared1_04{"dadosBeneficiario/identBeneficiario/cpfBeneficiario",
                                             "formasRemuneracao",
                                             "formasRemuneracao/formaRemuneracao",
                                             "formasRemuneracao/valorRemuneracao",
                                             "regimeAtendimento",
                                             "saudeOcupacional",
                                             "procedimentos/unidadeMedida",
                                             "procedimentos/detalhePacote/unidadeMedida"};
  const auto monitoring1xx = [](const std::string& versao) {
    return [versao] { return monitoring_1xx_test::SchemaFile(versao); };
  };
  const std::string golden1xx = "monitoramento-1.xx.xx.tree";
  // clang-format off
  return {
      // 2.02.02 and 2.02.03 bind with the same declarations and share one reviewed tree.
      {"2.01.03", taMensagemTISS, "v2_01_03.tree", At("2.01.03/tissV2_01_03.xsd"), {}, {}},
      {"2.02.01", taMensagemTISS, "v2_02_01.tree", At("2.02.01/tissV2_02_01.xsd"), {}, {}},
      {"2.02.02", taMensagemTISS, "v2_02_0x.tree", At("2.02.02/tissV2_02_02.xsd"), {}, {}},
      {"2.02.03", taMensagemTISS, "v2_02_0x.tree", At("2.02.03/tissV2_02_03.xsd"), {}, {}},

      // The schema of 3.00.00 is not at hand; 3.00.01 changes only its version text.
      {"3.00.00", taMensagemTISS, "v3_00_00.tree", At("3.00.01/tissV3_00_01.xsd"), {}, {}},
      {"3.00.01", taMensagemTISS, "v3_00_01.tree", At("3.00.01/tissV3_00_01.xsd"), {}, {}},
      // No schema of 3.01.00 is at hand.
      {"3.01.00", taMensagemTISS, "v3_01_00.tree", nullptr, {}, {}},
      {"3.02.00", taMensagemTISS, "v3_02_00.tree", At("3.02.00/tissV3_02_00.xsd"), {}, {}},
      {"3.02.01", taMensagemTISS, "v3_02_01.tree", At("3.02.01/tissV3_02_01.xsd"), {}, {}},
      {"3.02.02", taMensagemTISS, "v3_02_02.tree", At("3.02.02/tissV3_02_02.xsd"), {}, {}},
      // Of 3.03.00 only the monitoring schema is at hand.
      {"3.03.00", taMensagemTISS, "v3_03_00.tree", nullptr, {}, {}},
      {"3.03.01", taMensagemTISS, "v3_03_01.tree", At("3.03.01/tissV3_03_01.xsd"), {}, {}},
      {"3.03.02", taMensagemTISS, "v3_03_02.tree", At("3.03.02/tissV3_03_02.xsd"), {}, {}},
      {"3.03.03", taMensagemTISS, "v3_03_03.tree", At("3.03.03/tissV3_03_03.xsd"), {}, {}},
      {"3.04.00", taMensagemTISS, "v3_04_00.tree", At("3.04.00/tissV3_04_00.xsd"), {}, {}},
      {"3.04.01", taMensagemTISS, "v3_04_01.tree", At("3.04.01/tissV3_04_01.xsd"), {}, {}},
      {"3.05.00", taMensagemTISS, "v3_05_00.tree", At("3.05.00/tissV3_05_00.xsd"), {}, {}},
      {"4.00.00", taMensagemTISS, "v4_00_00.tree", At("4.00.00/tissV4_00_00.xsd"), odontoDropped, {}},
      {"4.00.01", taMensagemTISS, "v4_00_01.tree", At("4.00.01/tissV4_00_01.xsd"), odontoDropped, {}},
      {"4.01.00", taMensagemTISS, "v4_01_00.tree", At("4.01.00/tissV4_01_00.xsd"), odontoDropped, {}},

      {"3.01.00", taMonitoramento, "v3_01_00-monitoramento.tree", nullptr, {}, {}},
      {"3.02.00", taMonitoramento, "v3_02_00-monitoramento.tree", At("3.02.00/tissMonitoramentoV3_02_00.xsd"), {}, {}},
      {"3.02.01", taMonitoramento, "v3_02_01-monitoramento.tree", At("3.02.01/tissMonitoramentoV3_02_01.xsd"), {}, {}},
      {"3.02.02", taMonitoramento, "v3_02_02-monitoramento.tree", At("3.02.02/tissMonitoramentoV3_02_02.xsd"), {}, {}},
      {"3.03.00", taMonitoramento, "v3_03_00-monitoramento.tree", At("3.03.00/tissMonitoramentoV3_03_00.xsd"), {}, {}},
      {"3.03.01", taMonitoramento, "v3_03_01-monitoramento.tree", At("3.03.01/tissMonitoramentoV3_03_01.xsd"), {}, {}},
      {"3.03.02", taMonitoramento, "v3_03_02-monitoramento.tree", At("3.03.02/tissMonitoramentoV3_03_02.xsd"), {}, {}},
      {"3.03.03", taMonitoramento, "v3_03_03-monitoramento.tree", At("3.03.03/tissMonitoramentoV3_03_03.xsd"), {}, {}},

      // Quality monitoring binds only the epilogue; no schema of 3.03.00 of it is at hand.
      {"3.03.00", taMonitoramentoQualidade, "v3_03_00-qualidade.tree", nullptr, {}, {}},
      {"3.03.01", taMonitoramentoQualidade, "v3_03_01-qualidade.tree", At("3.03.01/tissMonitoramentoQualidadeV3_03_01.xsd"), {}, {}},
      {"3.03.02", taMonitoramentoQualidade, "v3_03_02-qualidade.tree", At("3.03.02/tissMonitoramentoQualidadeV3_03_02.xsd"), {}, {}},
      {"3.03.03", taMonitoramentoQualidade, "v3_03_03-qualidade.tree", At("3.03.03/tissMonitoramentoQualidadeV3_03_03.xsd"), {}, {}},

      // The seven versions 1.xx bind with the same declarations and share one reviewed tree.
      {"1.00.00", taMonitoramento, golden1xx, monitoring1xx("1.00.00"), {}, {}},
      {"1.00.01", taMonitoramento, golden1xx, monitoring1xx("1.00.01"), {}, {}},
      {"1.01.00", taMonitoramento, golden1xx, monitoring1xx("1.01.00"), {}, {}},
      {"1.02.00", taMonitoramento, golden1xx, monitoring1xx("1.02.00"), {}, undeclared1_02},
      // No schema of 1.03.00 and 1.04.00 is at hand.
      {"1.03.00", taMonitoramento, golden1xx, nullptr, {}, {}},
      {"1.04.00", taMonitoramento, golden1xx, nullptr, {}, {}},
      {"1.04.01", taMonitoramento, golden1xx, monitoring1xx("1.04.01"), {}, undeclared1_04},
  };
  // clang-format on
}

std::string ReadFile(const fs::path& path) {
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

class EffectiveTree : public testing::TestWithParam<TTreeCase> {
 protected:
  void SetUp() override { ASSERT_NE(GetParam().RootClass(), nullptr) << "no root class"; }

  std::vector<TDeclaredElementPath> Declared() const {
    return DeclaredElementPaths(GetParam().RootClass(), GetParam().RootElement());
  }
  std::vector<TSchemaElementPath> SchemaInOrder() const {
    return SchemaElementPaths(GetParam().Schema(), GetParam().RootElement());
  }
  std::map<std::string, TSchemaElementPath> Schema() const {
    std::map<std::string, TSchemaElementPath> schema;
    for (auto& element : SchemaInOrder()) schema.emplace(element.Path, element);
    return schema;
  }
};

// The tree is reviewed once and kept; a change to any declaration shows here. Set
// ZEZ_UPDATE_GOLDEN to write the current trees instead (then review the diff).
TEST_P(EffectiveTree, MatchesTheReviewedGoldenFile) {
  const fs::path golden = fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "golden" / GetParam().Golden;
  const std::string actual =
      vexa::tiss::binding::EffectiveTree(GetParam().RootClass(), GetParam().RootElement());
  if (std::getenv("ZEZ_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << actual;
    GTEST_SKIP() << "golden file written: " << golden;
  }
  const std::string reviewed = ReadFile(golden);
  ASSERT_FALSE(reviewed.empty()) << golden;
  EXPECT_EQ(reviewed, actual) << FirstDifference(reviewed, actual);
}

// Every declared element exists at its path in the schema, repeated exactly where the schema
// repeats it. A class with content binds an element with structure, and a class without (a
// diagnosis code) a text-only element's own text; a text-only declaration may stand for a
// complex element whose content is not bound.
TEST_P(EffectiveTree, EveryDeclaredElementExistsInTheSchema) {
  if (!GetParam().Schema) GTEST_SKIP() << "no schema of " << GetParam().Label() << " at hand";
  const auto schema = Schema();
  ASSERT_FALSE(schema.empty()) << "the walk found nothing in the schema";
  const auto declared = Declared();
  std::set<std::string> notInSchema;
  for (const auto& element : declared) {
    SCOPED_TRACE(element.Path);
    const auto found = schema.find(element.Path);
    if (found == schema.end()) {
      notInSchema.insert(element.Path);
      EXPECT_EQ(element.GetterName, "") << "a getter reads an element no valid file holds";
      continue;
    }
    EXPECT_EQ(found->second.Repeated, IsRepeated(element.Kind));
    if (element.ClassName == "TDiagnosticoCID") {
      EXPECT_FALSE(found->second.Complex);
    } else if (!element.ClassName.empty()) {
      EXPECT_TRUE(found->second.Complex);
    }
  }
  EXPECT_EQ(notInSchema, GetParam().NotInSchema);
}

// Siblings are declared in the schema's order, which decides where a written element goes. The
// guide kinds of a message (in guiaFaturamento in 2.x) are exempt: they are alternatives of a
// choice, one kind per batch.
TEST_P(EffectiveTree, SiblingsAreDeclaredInTheSchemaOrder) {
  if (!GetParam().Schema) GTEST_SKIP() << "no schema of " << GetParam().Label() << " at hand";
  std::map<std::string, std::size_t> schemaOrder;
  for (const auto& element : SchemaInOrder()) schemaOrder.emplace(element.Path, schemaOrder.size());
  // The schema position of the last declared child seen under each parent.
  std::map<std::string, std::size_t> lastChild;
  for (const auto& element : Declared()) {
    const auto found = schemaOrder.find(element.Path);
    if (found == schemaOrder.end()) continue;  // reported by the test above
    const std::string parent = element.Path.substr(0, element.Path.rfind('/'));
    if (parent.ends_with("/guiasTISS") || parent.ends_with("/guiaFaturamento")) continue;
    const auto previous = lastChild.find(parent);
    if (previous != lastChild.end()) {
      EXPECT_GT(found->second, previous->second) << element.Path << " is declared out of order";
    }
    lastChild[parent] = found->second;
  }
}

// Below a monitoring guide the schema's elements are declared, except those no getter reads.
TEST_P(EffectiveTree, TheMonitoringGuideDeclaresEverySchemaElementButTheUnread) {
  if (GetParam().Tipo != taMonitoramento) GTEST_SKIP() << "a message binds what the model reads";
  if (!GetParam().Schema) GTEST_SKIP() << "no schema of " << GetParam().Label() << " at hand";
  std::set<std::string> declared;
  for (const auto& element : Declared()) declared.insert(element.Path);
  std::set<std::string> undeclared;
  for (const auto& [path, element] : Schema()) {
    if (path.starts_with(kGuiaMonitoramento + "/") && !declared.count(path)) {
      undeclared.insert(path.substr(kGuiaMonitoramento.size() + 1));
    }
  }
  EXPECT_EQ(undeclared, GetParam().UndeclaredBelowTheGuide);
}

INSTANTIATE_TEST_SUITE_P(Versions, EffectiveTree, testing::ValuesIn(Trees()), TreeName);

// The walk of a schema itself, on elements whose shape is known.
TEST(SchemaElementPaths, FollowTypesExtensionsAndRepetition) {
  std::map<std::string, TSchemaElementPath> schema;
  for (auto& element : SchemaElementPaths(fs::path(ZEZ_SCHEMA_DIR) / "3.00.01" / "tissV3_00_01.xsd",
                                          "mensagemTISS")) {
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
