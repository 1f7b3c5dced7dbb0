#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "Monitoring1xxTestSupport.h"
#include "platform/Windows1252.h"
#include "support/Patterns.h"
#include "support/TextEdits.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/TissEnums.h"

// The monitoring files of TISS 3.01.00 to 3.03.03 as the table-driven tests see them: one row
// per version, its fixture and its schemas.
namespace monitoring_3x_test {

using namespace vexa::tiss::binding;
using monitoring_1xx_test::BindText;
using monitoring_1xx_test::ChildNames;
using monitoring_1xx_test::TBoundFile;
using monitoring_1xx_test::Text;

// The guide's form, in version order; each form has what the one before has, except where said.
enum class TForma {
  // 3.01.00: indicadorEnvioPapel, diagnoticoCID, twelve values; a procedure's value before its
  // quantity, no package detail.
  V3_01,
  // 3.02.00 to 3.02.02: a procedure's quantity before its value, and its package detail.
  V3_02,
  // 3.03.00: formaEnvio (no paper indicator), the intermediary operator's registration, the
  // pre-established value, the main SP/SADT guide (before the request date), diagnosticoCID,
  // the co-payments.
  V3_03_00,
  // 3.03.01 and 3.03.02: the main SP/SADT guide after the request date.
  V3_03_01,
  // 3.03.03: the intermediary operator's attendance type.
  V3_03_03,
};

struct TVersao {
  std::string Versao;
  TForma Forma;
  // The folder of the fixture that this version reads; a version without its own fixture reads
  // that one with its version text put in and the elements of Lacks taken out.
  std::string Fixtures;
  std::vector<std::string> Lacks;
  // The monitoring schema is at hand; libxml2 compiles it (not the one of 3.03.00, as found).
  bool HasSchema;
  bool SchemaCompiles;
  // The quality-monitoring schema is at hand.
  bool HasQualidadeSchema;

  bool Has(TForma since) const { return Forma >= since; }
  bool HasQualidade() const { return Has(TForma::V3_03_00); }
  // "v3_02_01", for test and file names.
  std::string Label() const { return "v" + vexa::test::ReplacedAll(Versao, ".", "_"); }
  // The file name of the version's schemas: "tissMonitoramentoV3_02_01.xsd".
  std::filesystem::path SchemaPath(const std::string& kind = "Monitoramento") const {
    return std::filesystem::path(ZEZ_SCHEMA_DIR) / Versao /
           ("tiss" + kind + "V" + Label().substr(1) + ".xsd");
  }
  const TArquivoTissClass& VersionClass() const {
    const TArquivoTissClass* versionClass = ArquivoTissFactory().GetArquivoTissClass(Versao);
    EXPECT_TRUE(versionClass) << Versao;
    return *versionClass;
  }
  vexa::xml::TXmlBindingClass Root(vexa::tiss::TEnumTipoArquivoTiss tipo) const {
    return VersionClass().RootClasses[tipo];
  }
};

inline void PrintTo(const TVersao& versao, std::ostream* out) {
  *out << versao.Versao;
}

inline std::string VersaoLabel(const testing::TestParamInfo<TVersao>& testInfo) {
  return testInfo.param.Label();
}

inline const std::vector<TVersao>& Versoes() {
  // What the 3.03.00 to 3.03.02 schemas lack of the 3.03.03 fixture.
  const std::vector<std::string> semTipoAtendimento{"tipoAtendimentoOperadoraIntermediaria"};
  static const std::vector<TVersao> versoes{
      // No schema of 3.01.00 is at hand.
      {"3.01.00", TForma::V3_01, "3.02.00", {"detalhePacote"}, false, false, false},
      {"3.02.00", TForma::V3_02, "3.02.00", {}, true, true, false},
      {"3.02.01", TForma::V3_02, "3.02.00", {}, true, true, false},
      {"3.02.02", TForma::V3_02, "3.02.00", {}, true, true, false},
      // Of 3.03.00 only a monitoring schema that does not compile is at hand.
      {"3.03.00", TForma::V3_03_00, "3.03.03", semTipoAtendimento, true, false, false},
      {"3.03.01", TForma::V3_03_01, "3.03.03", semTipoAtendimento, true, true, true},
      {"3.03.02", TForma::V3_03_01, "3.03.03", semTipoAtendimento, true, true, true},
      {"3.03.03", TForma::V3_03_03, "3.03.03", {}, true, true, true},
  };
  return versoes;
}

inline std::vector<TVersao> VersoesWithQualidade() {
  std::vector<TVersao> versoes;
  for (const TVersao& versao : Versoes()) {
    if (versao.HasQualidade()) versoes.push_back(versao);
  }
  return versoes;
}

inline std::string ReadFixture(const std::string& folder, const std::string& name) {
  const auto path = std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / folder / name;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(file), {}});
}

using vexa::test::Replaced;
using vexa::test::ReplacedAll;
using vexa::test::TPattern;

// text without every element of that local name (written with "ans:", on lines of its own).
inline std::string Without(const std::string& text, const std::string& localName) {
  const TPattern element("\\n *<ans:" + localName + ">[\\s\\S]*?</ans:" + localName + ">");
  EXPECT_TRUE(element.FoundIn(text)) << localName;
  return element.ReplacedIn(text, "");
}

// A fixture of the 3.03.03 folder, or of the version's own, carrying the version's text.
inline std::string WithVersion(const TVersao& versao, const std::string& folder,
                               const std::string& name) {
  const std::string text = ReadFixture(folder, name);
  if (folder == versao.Versao) return text;
  return Replaced(text, "<ans:versaoPadrao>" + folder + "<",
                  "<ans:versaoPadrao>" + versao.Versao + "<");
}

// The monitoring file that a version reads, as the program holds it (UTF-8), in the version's
// form.
inline std::string MonitoramentoText(const TVersao& versao) {
  std::string text = WithVersion(versao, versao.Fixtures, "monitoramento.xml");
  for (const std::string& lacked : versao.Lacks) text = Without(text, lacked);
  if (!versao.Has(TForma::V3_02)) {
    // A procedure's value comes before its quantity.
    const TPattern quantidadeValor(
        "(<ans:quantidadeInformada>[^<]*</ans:quantidadeInformada>)(\\s*)"
        "(<ans:valorInformado>[^<]*</ans:valorInformado>)");
    text = quantidadeValor.ReplacedIn(text, "$3$2$1");
  }
  if (versao.Forma == TForma::V3_03_00) {
    // The main SP/SADT guide comes before the request date.
    const TPattern solicitacaoPrincipal(
        "(<ans:dataSolicitacao>[^<]*</ans:dataSolicitacao>)(\\s*)"
        "(<ans:numeroGuiaSPSADTPrincipal>[^<]*</ans:numeroGuiaSPSADTPrincipal>)");
    text = solicitacaoPrincipal.ReplacedIn(text, "$3$2$1");
  }
  return text;
}

inline TBoundFile BindMonitoramento(const TVersao& versao) {
  return BindText(MonitoramentoText(versao));
}

// The quality-monitoring file of 3.03.03 with the version's text (the four 3.03 schemas of
// quality monitoring are the same).
inline std::string QualidadeText(const TVersao& versao) {
  return WithVersion(versao, "3.03.03", "monitoramento-qualidade.xml");
}

using vexa::test::ElementText;

}  // namespace monitoring_3x_test
