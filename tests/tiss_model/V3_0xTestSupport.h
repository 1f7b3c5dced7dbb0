#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "V3_00_00TestSupport.h"
#include "platform/Windows1252.h"
#include "tiss/bindings/v3_v4/TissV3_00_01.h"
#include "tiss/bindings/v3_v4/TissV3_01_00.h"
#include "tiss/bindings/v3_v4/TissV3_02_00.h"
#include "tiss/bindings/v3_v4/TissV3_02_01.h"
#include "tiss/bindings/v3_v4/TissV3_02_02.h"
#include "tiss/bindings/v3_v4/TissV3_03_00.h"
#include "tiss/bindings/v3_v4/TissV3_03_01.h"
#include "tiss/bindings/v3_v4/TissV3_03_02.h"
#include "tiss/bindings/v3_v4/TissV3_03_03.h"

// The versions 3.00.01 to 3.03.03 as the table-driven tests see them: one row per version, and
// fixtures read through the row.
namespace v3_0x_test {

using namespace vexa::tiss::binding;
using v3_00_00_test::BindText;
using v3_00_00_test::ChildNames;
using v3_00_00_test::TBoundFile;
using v3_00_00_test::Text;

// How a version's guide batch differs from the others, as far as the fixtures show it.
enum class TForma {
  // 3.00.01: as 3.00.00 (fees guide guiaHonorarioIndividual, beneficiary in the guide, SP/SADT
  // executant without group, motivoSaida).
  V3_00,
  // 3.01.00: guiaHonorarios with beneficiario and profissionais (codigoContratado), SP/SADT
  // executant in contratadoExecutante, motivoEncerramento.
  V3_01,
  // 3.02.00 on: the fees-guide professional's code in codProfissional.
  V3_02,
};

struct TVersao {
  std::string Versao;
  TArquivoTissClassRef Class;
  vexa::xml::TXmlBindingClass Root;
  TForma Forma;
  // The folder of the fixtures written for this version's tree; a version without its own is
  // read from these with its version text put in.
  std::string Fixtures;
  // The main message schema in the version's schema folder; empty when it is not at hand.
  std::string Schema;
  // The header element that carries the version.
  std::string VersionElement;
  // The council code of the fixtures' professionals (two digits from 3.03.00 on).
  std::string Conselho;

  // "v3_02_01", for test names.
  std::string Label() const { return "v" + std::regex_replace(Versao, std::regex("\\."), "_"); }
  bool HasOwnFixtures() const { return Fixtures == Versao; }
};

inline void PrintTo(const TVersao& versao, std::ostream* out) {
  *out << versao.Versao;
}

inline const std::vector<TVersao>& Versoes() {
  static const std::vector<TVersao> versoes{
      {"3.00.01", v3_00_01::TArquivoTissV3_00_01, v3_00_01::TMensagemTiss, TForma::V3_00, "3.00.01",
       "tissV3_00_01.xsd", "versaoPadrao", "6"},
      // No schema of 3.01.00 is at hand.
      {"3.01.00", v3_01_00::TArquivoTissV3_01_00, v3_01_00::TMensagemTiss, TForma::V3_01, "3.01.00",
       "", "versaoPadrao", "6"},
      {"3.02.00", v3_02_00::TArquivoTissV3_02_00, v3_02_00::TMensagemTiss, TForma::V3_02, "3.02.00",
       "tissV3_02_00.xsd", "versaoPadrao", "6"},
      {"3.02.01", v3_02_01::TArquivoTissV3_02_01, v3_02_01::TMensagemTiss, TForma::V3_02, "3.02.00",
       "tissV3_02_01.xsd", "versaoPadrao", "6"},
      {"3.02.02", v3_02_02::TArquivoTissV3_02_02, v3_02_02::TMensagemTiss, TForma::V3_02, "3.02.02",
       "tissV3_02_02.xsd", "Padrao", "6"},
      // Of 3.03.00 only the monitoring schema is at hand.
      {"3.03.00", v3_03_00::TArquivoTissV3_03_00, v3_03_00::TMensagemTiss, TForma::V3_02, "3.03.03",
       "", "Padrao", "06"},
      {"3.03.01", v3_03_01::TArquivoTissV3_03_01, v3_03_01::TMensagemTiss, TForma::V3_02, "3.03.03",
       "tissV3_03_01.xsd", "Padrao", "06"},
      {"3.03.02", v3_03_02::TArquivoTissV3_03_02, v3_03_02::TMensagemTiss, TForma::V3_02, "3.03.03",
       "tissV3_03_02.xsd", "Padrao", "06"},
      {"3.03.03", v3_03_03::TArquivoTissV3_03_03, v3_03_03::TMensagemTiss, TForma::V3_02, "3.03.03",
       "tissV3_03_03.xsd", "Padrao", "06"},
  };
  return versoes;
}

inline std::string VersaoLabel(const testing::TestParamInfo<TVersao>& testInfo) {
  return testInfo.param.Label();
}

inline std::filesystem::path SchemaPath(const TVersao& versao) {
  return std::filesystem::path(ZEZ_SCHEMA_DIR) / versao.Versao / versao.Schema;
}

// The fixture of a guide kind ("consulta") for the version, as the program holds it (UTF-8),
// carrying the version's own text.
inline std::string FixtureText(const TVersao& versao, const std::string& kind) {
  const auto path =
      std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / versao.Fixtures / (kind + ".xml");
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  std::string text =
      vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(file), {}});
  if (!versao.HasOwnFixtures()) {
    const std::string element = "ans:" + versao.VersionElement;
    const std::string written = "<" + element + ">" + versao.Fixtures + "<";
    const auto at = text.find(written);
    EXPECT_NE(at, std::string::npos) << path;
    if (at != std::string::npos) {
      text.replace(at, written.size(), "<" + element + ">" + versao.Versao + "<");
    }
  }
  return text;
}

inline TBoundFile BindFixture(const TVersao& versao, const std::string& kind) {
  return BindText(FixtureText(versao, kind));
}

// text with its first occurrence of from replaced by to (the test fails when from is missing).
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The text of the first element of that local name, with the "ans:" prefix as the fixtures
// write it, start tag to end tag.
inline std::string ElementText(const std::string& text, const std::string& localName) {
  const auto start = text.find("<ans:" + localName + ">");
  const std::string close = "</ans:" + localName + ">";
  const auto end = text.find(close, start);
  EXPECT_NE(end, std::string::npos) << localName;
  if (start == std::string::npos || end == std::string::npos) return {};
  return text.substr(start, end + close.size() - start);
}

}  // namespace v3_0x_test
