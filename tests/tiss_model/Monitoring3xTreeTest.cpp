#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Monitoring3xTestSupport.h"
#include "support/BindingTree.h"

// The kinds of file of TISS 3.01.00 to 3.03.03 and what their monitoring trees share (the
// trees themselves: EffectiveTreeTest.cpp).
using namespace monitoring_3x_test;
using vexa::tiss::taMensagemTISS;
using vexa::tiss::taMonitoramento;
using vexa::tiss::taMonitoramentoQualidade;

namespace {

constexpr const char* kRoot = "mensagemEnvioANS";
const std::string kGuia = "mensagemEnvioANS/Mensagem/operadoraParaANS/guiaMonitoramento";

class Monitoring3xTree : public testing::TestWithParam<TVersao> {};

// Messages and monitoring files in every version; quality monitoring from 3.03.00 on.
TEST_P(Monitoring3xTree, TheVersionBindsItsKindsOfFile) {
  const TArquivoTissClass& versionClass = GetParam().VersionClass();
  EXPECT_EQ(versionClass.GetVersao(), GetParam().Versao);
  EXPECT_NE(versionClass.RootClasses[taMensagemTISS], nullptr);
  EXPECT_NE(versionClass.RootClasses[taMonitoramento], nullptr);
  EXPECT_EQ(versionClass.RootClasses[taMonitoramentoQualidade] != nullptr,
            GetParam().HasQualidade());
}

INSTANTIATE_TEST_SUITE_P(Versions, Monitoring3xTree, testing::ValuesIn(Versoes()), VersaoLabel);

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
