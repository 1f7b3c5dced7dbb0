#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "V3_00_00TestSupport.h"

// The versions 3.04.00 to 4.01.00 and the fixtures each is read from. 3.04.01 and 3.05.00 bind
// as 3.04.00, and 4.00.01 as 4.00.00: they are read from the fixtures of the version they bind
// as, with the header's version text replaced. 4.01.00 has fixtures of its own, which hold the
// same values as those of 4.00.00.
namespace v3_04_00_test {

using namespace v3_00_00_test;

struct TVersionCase {
  const char* Versao;
  // The folder of tests/fixtures/tiss/ whose files are read.
  const char* FixtureFolder;
  // From 4.00.00 on: beneficiaries, contracted parties and the attendance changed.
  bool Tiss4;
};

inline const TVersionCase kVersions[] = {
    {"3.04.00", "3.04.00", false}, {"3.04.01", "3.04.00", false}, {"3.05.00", "3.04.00", false},
    {"4.00.00", "4.00.00", true},  {"4.00.01", "4.00.00", true},  {"4.01.00", "4.01.00", true},
};

// The versions of one tree, for the tests of what only that tree has.
inline std::vector<TVersionCase> VersionsWhere(bool tiss4) {
  std::vector<TVersionCase> versions;
  for (const auto& version : kVersions) {
    if (version.Tiss4 == tiss4) versions.push_back(version);
  }
  return versions;
}

inline void PrintTo(const TVersionCase& version, std::ostream* out) {
  *out << version.Versao;
}

// "v3_04_00", for test names.
inline std::string CaseName(std::string_view versao) {
  std::string name = "v" + std::string(versao);
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}

inline std::filesystem::path SchemaFile(std::string_view versao) {
  return std::filesystem::path(ZEZ_SCHEMA_DIR) / std::string(versao) /
         ("tissV" + CaseName(versao).substr(1) + ".xsd");
}

// folder/name as the program holds it (UTF-8), its header's version text made versao.
inline std::string VersionFixtureText(std::string_view folder, const std::string& name,
                                      std::string_view versao) {
  const std::filesystem::path path =
      std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / std::string(folder) / name;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  std::string text =
      vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(file), {}});
  const std::string padrao = "<ans:Padrao>" + std::string(folder) + "</ans:Padrao>";
  const auto at = text.find(padrao);
  EXPECT_NE(at, std::string::npos) << path;
  if (at != std::string::npos) {
    text.replace(at, padrao.size(), "<ans:Padrao>" + std::string(versao) + "</ans:Padrao>");
  }
  return text;
}

inline std::string VersionFixtureText(const TVersionCase& version, const std::string& name) {
  return VersionFixtureText(version.FixtureFolder, name, version.Versao);
}

inline TBoundFile BindVersionFixture(const TVersionCase& version, const std::string& name) {
  return BindText(VersionFixtureText(version, name));
}

// text without the first occurrence of removed.
inline std::string Without(std::string text, const std::string& removed) {
  const auto start = text.find(removed);
  EXPECT_NE(start, std::string::npos) << removed;
  if (start != std::string::npos) text.erase(start, removed.size());
  return text;
}

// The first guide of each kind of a batch.
inline IGuiaConsultaPtr Consulta(const TBoundFile& file) {
  return file.Guias()->GuiasConsulta()->GetItem(0);
}
inline IGuiaSpSadtPtr SpSadt(const TBoundFile& file) {
  return file.Guias()->GuiasSpSadt()->GetItem(0);
}
inline IGuiaResumoInternacaoPtr Internacao(const TBoundFile& file) {
  return file.Guias()->GuiasResumoInternacao()->GetItem(0);
}
inline IGuiaHonorariosPtr Honorarios(const TBoundFile& file) {
  return file.Guias()->GuiasHonorarios()->GetItem(0);
}
inline IGuiaOdontoPtr Odonto(const TBoundFile& file) {
  return file.Guias()->GuiasOdonto()->GetItem(0);
}

}  // namespace v3_04_00_test
