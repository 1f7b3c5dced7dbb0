/*
 * Holds the table of versions and turns a version and a guide kind into text ready to bind. The
 * text comes from the folder that the row names, is converted from Windows-1252 to UTF-8 and gets
 * the wanted version in its header when the folder's differs. The table is built on first use and
 * only read afterwards, so references to its rows stay valid for the whole run. An unknown version
 * throws, while a fixture that cannot be opened is recorded as a test failure.
 */
#include "MessageVersions.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/Windows1252.h"
#include "tiss/bindings/v3_v4/TissV3_00_00.h"
#include "tiss/bindings/v3_v4/TissV3_00_01.h"
#include "tiss/bindings/v3_v4/TissV3_01_00.h"
#include "tiss/bindings/v3_v4/TissV3_02_00.h"
#include "tiss/bindings/v3_v4/TissV3_02_01.h"
#include "tiss/bindings/v3_v4/TissV3_02_02.h"
#include "tiss/bindings/v3_v4/TissV3_03_00.h"
#include "tiss/bindings/v3_v4/TissV3_03_01.h"
#include "tiss/bindings/v3_v4/TissV3_03_02.h"
#include "tiss/bindings/v3_v4/TissV3_03_03.h"
#include "tiss/bindings/v3_v4/TissV3_04_00.h"
#include "tiss/bindings/v3_v4/TissV3_04_01.h"
#include "tiss/bindings/v3_v4/TissV3_05_00.h"
#include "tiss/bindings/v3_v4/TissV4_00_00.h"
#include "tiss/bindings/v3_v4/TissV4_00_01.h"
#include "tiss/bindings/v3_v4/TissV4_01_00.h"

namespace message_test {

// A local static, so that the table is ready even when another file's initialisation asks for it
// first. Filters and case lists keep the order of the rows, which therefore ascends. Several
// versions may share a folder: 3.03.01 reads that of 3.03.03, and FixtureText adapts the header.
const std::vector<TMessageVersion>& Versions() {
  using enum TArvore;
  // No message schema of 3.00.00 is at hand (3.00.01 differs from it only in the version
  // text), nor of 3.01.00 and 3.03.00.
  static const std::vector<TMessageVersion> versions{
      {"3.00.00", v3_00_00::TArquivoTissV3_00_00, v3_00_00::TMensagemTiss, V3_00, "3.00.00",
       "3.00.01", "versaoPadrao", "6", &V3_00_00Checks()},
      {"3.00.01", v3_00_01::TArquivoTissV3_00_01, v3_00_01::TMensagemTiss, V3_00, "3.00.01",
       "3.00.01", "versaoPadrao", "6", &V3_0xChecks()},
      {"3.01.00", v3_01_00::TArquivoTissV3_01_00, v3_01_00::TMensagemTiss, V3_01, "3.01.00", "",
       "versaoPadrao", "6", &V3_0xChecks()},
      {"3.02.00", v3_02_00::TArquivoTissV3_02_00, v3_02_00::TMensagemTiss, V3_02, "3.02.00",
       "3.02.00", "versaoPadrao", "6", &V3_0xChecks()},
      {"3.02.01", v3_02_01::TArquivoTissV3_02_01, v3_02_01::TMensagemTiss, V3_02, "3.02.00",
       "3.02.01", "versaoPadrao", "6", &V3_0xChecks()},
      {"3.02.02", v3_02_02::TArquivoTissV3_02_02, v3_02_02::TMensagemTiss, V3_02, "3.02.02",
       "3.02.02", "Padrao", "6", &V3_0xChecks()},
      {"3.03.00", v3_03_00::TArquivoTissV3_03_00, v3_03_00::TMensagemTiss, V3_02, "3.03.03", "",
       "Padrao", "06", &V3_0xChecks()},
      {"3.03.01", v3_03_01::TArquivoTissV3_03_01, v3_03_01::TMensagemTiss, V3_02, "3.03.03",
       "3.03.01", "Padrao", "06", &V3_0xChecks()},
      {"3.03.02", v3_03_02::TArquivoTissV3_03_02, v3_03_02::TMensagemTiss, V3_02, "3.03.03",
       "3.03.02", "Padrao", "06", &V3_0xChecks()},
      {"3.03.03", v3_03_03::TArquivoTissV3_03_03, v3_03_03::TMensagemTiss, V3_02, "3.03.03",
       "3.03.03", "Padrao", "06", &V3_0xChecks()},
      {"3.04.00", v3_04_00::TArquivoTissV3_04_00, v3_04_00::TMensagemTiss, V3_04, "3.04.00",
       "3.04.00", "Padrao", "", &V3_04_00Checks()},
      {"3.04.01", v3_04_01::TArquivoTissV3_04_01, v3_04_01::TMensagemTiss, V3_04, "3.04.00",
       "3.04.01", "Padrao", "", &V3_04_00Checks()},
      {"3.05.00", v3_05_00::TArquivoTissV3_05_00, v3_05_00::TMensagemTiss, V3_04, "3.04.00",
       "3.05.00", "Padrao", "", &V3_04_00Checks()},
      {"4.00.00", v4_00_00::TArquivoTissV4_00_00, v4_00_00::TMensagemTiss, V4_00, "4.00.00",
       "4.00.00", "Padrao", "", &V3_04_00Checks()},
      {"4.00.01", v4_00_01::TArquivoTissV4_00_01, v4_00_01::TMensagemTiss, V4_00, "4.00.00",
       "4.00.01", "Padrao", "", &V3_04_00Checks()},
      // Fixtures of its own, which hold the same values as those of 4.00.00.
      {"4.01.00", v4_01_00::TArquivoTissV4_01_00, v4_01_00::TMensagemTiss, V4_00, "4.01.00",
       "4.01.00", "Padrao", "", &V3_04_00Checks()},
  };
  return versions;
}

// The keys must be spelled as in kGuias. The arguments are told apart by position alone, since
// they have the same type: two swapped checks would still compile.
TGuiaChecks ChecksOf(TGuiaCheck consulta, TGuiaCheck spsadt, TGuiaCheck internacao,
                     TGuiaCheck honorarios, TGuiaCheck odonto) {
  return {{"consulta", std::move(consulta)},
          {"spsadt", std::move(spsadt)},
          {"internacao", std::move(internacao)},
          {"honorarios", std::move(honorarios)},
          {"odonto", std::move(odonto)}};
}

// Returns copies in table order, whatever the order of the arguments; an empty list gives an empty
// vector.
std::vector<TMessageVersion> VersionsOf(std::initializer_list<TArvore> arvores) {
  std::vector<TMessageVersion> versions;
  for (const TMessageVersion& version : Versions()) {
    if (std::find(arvores.begin(), arvores.end(), version.Arvore) != arvores.end()) {
      versions.push_back(version);
    }
  }
  return versions;
}

// Needs the exact text and returns the table's own row. The exception's message is the version
// that was not found.
const TMessageVersion& Version(const std::string& versao) {
  for (const TMessageVersion& version : Versions()) {
    if (version.Versao == versao) return version;
  }
  throw std::invalid_argument(versao);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so the dots must
// go: 3.02.01 becomes v3_02_01.
std::string TMessageVersion::Label() const {
  std::string label = "v" + Versao;
  for (char& c : label) {
    if (c == '.') c = '_';
  }
  return label;
}

std::string VersionLabel(const testing::TestParamInfo<TMessageVersion>& testInfo) {
  return testInfo.param.Label();
}

std::string FixtureText(const TMessageVersion& version, const std::string& kind) {
  return FixtureText(version, kind, version.Versao);
}

std::string FixtureText(const TMessageVersion& version, const std::string& kind,
                        const std::string& versao) {
  const auto path =
      std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / version.Fixtures / (kind + ".xml");
  // Binary mode keeps the bytes as they are in the file until they are decoded, with no change of
  // line ends.
  std::ifstream file(path, std::ios::binary);
  // Records the missing path without stopping, and the read below then yields an empty string; the
  // failure noted here explains those that follow.
  EXPECT_TRUE(file) << path;
  const std::string text =
      vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(file), {}});
  // Compared with the folder's version, because that is the text the file holds: 3.02.00 read from
  // its own folder needs no edit.
  if (versao == version.Fixtures) return text;
  const std::string element = "ans:" + version.VersionElement;
  // The opening tag and the next bracket are part of the search, so the same digits elsewhere in
  // the text are not mistaken for the header. For 3.02.01 the value 3.02.00 inside versaoPadrao
  // becomes 3.02.01. The row's VersionElement must therefore match the fixture's header.
  return Replaced(text, "<" + element + ">" + version.Fixtures + "<",
                  "<" + element + ">" + versao + "<");
}

// The folder keeps the dots and the file name has underscores: 3.02.01/tissV3_02_01.xsd. Whether
// the file exists is not checked here.
std::filesystem::path SchemaPath(const std::string& versao) {
  std::string name = versao;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return std::filesystem::path(ZEZ_SCHEMA_DIR) / versao / ("tissV" + name + ".xsd");
}

std::string Without(std::string text, const std::string& removed) {
  return Replaced(std::move(text), removed, "");
}

}  // namespace message_test
