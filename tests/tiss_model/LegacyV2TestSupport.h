#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "V3_00_00TestSupport.h"
#include "platform/Windows1252.h"
#include "support/TextEdits.h"
#include "tiss/bindings/legacy_v2/TissV2.h"

// The TISS 2.x versions as the table-driven tests see them, and their fixtures: one small batch
// per version and guide kind (tests/fixtures/tiss/<version>/<kind>.xml), each valid against its
// version's schema.
namespace legacy_v2_test {

using namespace vexa::tiss::binding;
using v3_00_00_test::BindText;
using v3_00_00_test::ChildNames;
using v3_00_00_test::TBoundFile;
using v3_00_00_test::Text;

struct TVersao {
  std::string Versao;
  TArquivoTissClassRef Class;
  // The element prefix of the version's files.
  std::string Prefix;
  // The main message schema in the version's schema folder.
  std::string Schema;

  // "v2_02_01", for test names.
  std::string Label() const { return "v" + vexa::test::ReplacedAll(Versao, ".", "_"); }
  vexa::xml::TXmlBindingClass Root() const {
    return Class().RootClasses[vexa::tiss::taMensagemTISS];
  }
};

inline void PrintTo(const TVersao& versao, std::ostream* out) {
  *out << versao.Versao;
}

// The guide kinds, as the fixtures of every version are named.
inline std::vector<std::string> Kinds() {
  return {"consulta", "spsadt", "internacao", "honorarios", "odonto"};
}

inline const std::vector<TVersao>& Versoes() {
  static const std::vector<TVersao> versoes{
      {"2.01.03", legacy_v2::v2_01_03::TArquivoTissV2_01_03, "ans", "tissV2_01_03.xsd"},
      {"2.02.01", legacy_v2::v2_02_01::TArquivoTissV2_02_01, "ans", "tissV2_02_01.xsd"},
      {"2.02.02", legacy_v2::v2_02_02::TArquivoTissV2_02_02, "ansTISS", "tissV2_02_02.xsd"},
      {"2.02.03", legacy_v2::v2_02_03::TArquivoTissV2_02_03, "ansTISS", "tissV2_02_03.xsd"},
  };
  return versoes;
}

inline const TVersao& Versao(const std::string& versao) {
  for (const TVersao& each : Versoes()) {
    if (each.Versao == versao) return each;
  }
  throw std::invalid_argument(versao);
}

inline std::string VersaoLabel(const testing::TestParamInfo<TVersao>& testInfo) {
  return testInfo.param.Label();
}

inline std::filesystem::path SchemaPath(const TVersao& versao) {
  return std::filesystem::path(ZEZ_SCHEMA_DIR) / versao.Versao / versao.Schema;
}

inline std::filesystem::path FixturePath(const std::string& versao, const std::string& kind) {
  return std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / versao / (kind + ".xml");
}

// The fixture as the program holds it: UTF-8.
inline std::string FixtureText(const std::string& versao, const std::string& kind) {
  std::ifstream file(FixturePath(versao, kind), std::ios::binary);
  EXPECT_TRUE(file) << FixturePath(versao, kind);
  return vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(file), {}});
}

inline TBoundFile BindFixture(const std::string& versao, const std::string& kind) {
  return BindText(FixtureText(versao, kind));
}

// text with every element prefix "from:" written "to:" (the declaration included).
inline std::string WithPrefix(const std::string& text, const std::string& from,
                              const std::string& to) {
  using vexa::test::ReplacedAll;
  const std::string result = ReplacedAll(ReplacedAll(text, "<" + from + ":", "<" + to + ":"),
                                         "</" + from + ":", "</" + to + ":");
  return ReplacedAll(result, "xmlns:" + from + "=", "xmlns:" + to + "=");
}

using vexa::test::Replaced;

// text without the element written from "<prefix:localName>" to its end tag.
inline std::string Without(const std::string& text, const std::string& qualifiedName) {
  const auto start = text.find("<" + qualifiedName + ">");
  const std::string close = "</" + qualifiedName + ">";
  const auto end = text.find(close, start);
  EXPECT_NE(end, std::string::npos) << qualifiedName;
  if (start == std::string::npos || end == std::string::npos) return text;
  return text.substr(0, start) + text.substr(end + close.size());
}

}  // namespace legacy_v2_test
