#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "V3_00_00TestSupport.h"
#include "support/TextEdits.h"
#include "xml/XmlBinding.h"

// The message versions 3.00.00 to 4.01.00 as the table-driven tests see them: one row per
// version, so that a new version is a new row. Each row names the fixtures it reads (those of
// the version whose tree it shares, with its own version text put in the header), the schema
// that checks them and the expectations of its tree.
namespace message_test {

using namespace vexa::tiss::binding;
using v3_00_00_test::BindText;
using v3_00_00_test::ChildNames;
using v3_00_00_test::TBoundFile;
using v3_00_00_test::Text;

// The trees of guide batches as far as the fixtures show them.
enum class TArvore {
  // 3.00.00 and 3.00.01: fees guide guiaHonorarioIndividual, beneficiary in the guide, SP/SADT
  // executant without group, motivoSaida.
  V3_00,
  // 3.01.00: guiaHonorarios with beneficiario and profissionais (codigoContratado), SP/SADT
  // executant in contratadoExecutante, motivoEncerramento.
  V3_01,
  // 3.02.00 to 3.03.03: the fees-guide professional's code in codProfissional.
  V3_02,
  // 3.04.00 to 3.05.00: sequence numbers, the attendance regime and occupational health.
  V3_04,
  // 4.00.00 on: beneficiaries, contracted parties and the attendance changed.
  V4_00,
};

// The guide kinds of the fixtures: tests/fixtures/tiss/<folder>/<kind>.xml.
inline const std::vector<std::string> kGuias = {"consulta", "spsadt", "internacao", "honorarios",
                                                "odonto"};

struct TMessageVersion;

// A tree's expectations for each guide kind, read through the model interfaces.
using TGuiaCheck = std::function<void(const TBoundFile&, const TMessageVersion&)>;
using TGuiaChecks = std::map<std::string, TGuiaCheck>;

struct TMessageVersion {
  std::string Versao;
  TArquivoTissClassRef Class;
  // The version's message root class.
  vexa::xml::TXmlBindingClass Root;
  TArvore Arvore;
  // The folder of the fixtures read for this version.
  std::string Fixtures;
  // The version whose schema checks the fixtures (the version's own, or one that differs from
  // it only in the version text); empty when none is at hand.
  std::string SchemaVersao;
  // The header element that carries the version.
  std::string VersionElement;
  // The council code of the fixtures' professionals up to 3.03.03 (two digits from 3.03.00).
  std::string Conselho;
  const TGuiaChecks* Checks;

  // "v3_02_01", for test names.
  std::string Label() const;
  bool Tiss4() const { return Arvore == TArvore::V4_00; }
};

inline void PrintTo(const TMessageVersion& version, std::ostream* out) {
  *out << version.Versao;
}

// A row of a table of cases (with a Label), paired with a version that it applies to.
template <class TRow>
struct TVersionCase {
  TMessageVersion Version;
  const TRow* Row;
};

template <class TRow>
void PrintTo(const TVersionCase<TRow>& versionCase, std::ostream* out) {
  *out << versionCase.Version.Versao << " " << versionCase.Row->Label;
}

// Every version paired with every row for which applies(version, row) holds, in version
// order.
template <class TRow, class TApplies>
std::vector<TVersionCase<TRow>> CasesOfEachVersion(const std::vector<TRow>& rows, TApplies applies);

// Names a version's case "v3_02_01_<label>".
struct TNamedByVersionAndLabel {
  template <class TRow>
  std::string operator()(const testing::TestParamInfo<TVersionCase<TRow>>& testInfo) const {
    return testInfo.param.Version.Label() + "_" + testInfo.param.Row->Label;
  }
};

// A tree's expectations, one per guide kind in the order of kGuias.
TGuiaChecks ChecksOf(TGuiaCheck consulta, TGuiaCheck spsadt, TGuiaCheck internacao,
                     TGuiaCheck honorarios, TGuiaCheck odonto);

// The expectations of each tree's fixtures (V3_00_00GuiasTest.cpp, V3_0xGuiasTest.cpp,
// V3_04_00GuiasTest.cpp).
const TGuiaChecks& V3_00_00Checks();
const TGuiaChecks& V3_0xChecks();
const TGuiaChecks& V3_04_00Checks();

// Every row, in version order, and the rows of some trees.
const std::vector<TMessageVersion>& Versions();
std::vector<TMessageVersion> VersionsOf(std::initializer_list<TArvore> arvores);
const TMessageVersion& Version(const std::string& versao);

std::string VersionLabel(const testing::TestParamInfo<TMessageVersion>& testInfo);

// The fixture of a guide kind for the version, as the program holds it (UTF-8), its header
// naming versao (the version's own by default).
std::string FixtureText(const TMessageVersion& version, const std::string& kind);
std::string FixtureText(const TMessageVersion& version, const std::string& kind,
                        const std::string& versao);
inline TBoundFile BindFixture(const TMessageVersion& version, const std::string& kind) {
  return BindText(FixtureText(version, kind));
}

// The main message schema of versao.
std::filesystem::path SchemaPath(const std::string& versao);

using vexa::test::ElementText;
using vexa::test::Replaced;
// text without the first occurrence of removed (the test fails when it is missing).
std::string Without(std::string text, const std::string& removed);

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

template <class TRow, class TApplies>
std::vector<TVersionCase<TRow>> CasesOfEachVersion(const std::vector<TRow>& rows,
                                                   TApplies applies) {
  std::vector<TVersionCase<TRow>> cases;
  for (const TMessageVersion& version : Versions()) {
    for (const TRow& row : rows) {
      if (applies(version, row)) cases.push_back({version, &row});
    }
  }
  return cases;
}

}  // namespace message_test
