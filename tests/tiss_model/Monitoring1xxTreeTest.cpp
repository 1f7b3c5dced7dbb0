/*
 * Looks up the registered class of each listed version and checks which kinds of file it can bind,
 * without reading a document. The root classes are indexed by file type, and a null entry means
 * the version has no binding for that type.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Monitoring1xxTestSupport.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/bindings/monitoring/TissMonitoramentoV1.h"
#include "tiss/model/TissEnums.h"

// The version classes of the monitoring versions 1.xx (their trees: EffectiveTreeTest.cpp).
using namespace monitoring_1xx_test;

namespace {

vexa::xml::TXmlBindingClass MonitoringRoot(const TArquivoTissClass& versionClass) {
  return versionClass.RootClasses[vexa::tiss::taMonitoramento];
}

// The factory returns null for an unknown version. Throwing fails the test with the version in the
// message, before the reference is formed.
const TArquivoTissClass& VersionClass(const std::string& versao) {
  const TArquivoTissClass* versionClass = ArquivoTissFactory().GetArquivoTissClass(versao);
  if (!versionClass) throw std::runtime_error("version not registered: " + versao);
  return *versionClass;
}

class Monitoring1xxTree : public testing::TestWithParam<const char*> {};

// Monitoring files only.
TEST_P(Monitoring1xxTree, BindsMonitoringFilesOnly) {
  const TArquivoTissClass& versionClass = VersionClass(GetParam());
  EXPECT_EQ(versionClass.GetVersao(), GetParam());
  EXPECT_EQ(versionClass.GetNamespace(), "ans");
  // The slots for the other file types must exist but stay null.
  EXPECT_EQ(versionClass.RootClasses[vexa::tiss::taMensagemTISS], nullptr);
  EXPECT_EQ(versionClass.RootClasses[vexa::tiss::taMonitoramentoQualidade], nullptr);
  EXPECT_NE(MonitoringRoot(versionClass), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, Monitoring1xxTree,
                         testing::Values("1.00.00", "1.00.01", "1.01.00", "1.02.00", "1.03.00",
                                         "1.04.00", "1.04.01"),
                         [](const auto& testInfo) {
                           // Dots are not allowed in test names: "1.04.01" becomes "v1_04_01".
                           std::string name = testInfo.param;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return "v" + name;
                         });

}  // namespace
