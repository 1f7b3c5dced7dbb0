#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Windows1252.h"
#include "support/TextEdits.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/conversion/VersionConverters.h"
#include "tiss/model/BindingInterfaces.h"
#include "xml/Xml.h"
#include "xml/XmlSchema.h"

// The guide-batch fixtures of every version of the converter chain, bound through the factory,
// and the checks that the conversion tests share.
namespace conversion_test {

namespace fs = std::filesystem;
using namespace vexa::tiss::binding;
using namespace vexa::tiss::conversion;

inline const std::vector<std::string> kKinds{"consulta", "spsadt", "internacao", "honorarios",
                                             "odonto"};

// The versions of the chain, in order.
inline const std::vector<std::string>& ChainVersions() {
  static const std::vector<std::string> versions{
      "3.02.00", "3.02.01", "3.02.02", "3.03.00", "3.03.01", "3.03.02", "3.03.03",
      "3.04.00", "3.04.01", "3.05.00", "4.00.00", "4.00.01", "4.01.00"};
  return versions;
}

// The header element that carries the version.
inline std::string VersionElement(const std::string& versao) {
  return versao < "3.02.02" ? "versaoPadrao" : "Padrao";
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(file), {}});
}

using vexa::test::Replaced;

// text with every occurrence of from replaced by to.
inline std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Local names of an element's children, comma-separated.
inline std::string ChildNames(const vexa::xml::IXmlNodePtr& node) {
  std::string names;
  for (const auto& child : node->Childs()) {
    if (!names.empty()) names += ',';
    names += child->LocalName();
  }
  return names;
}

inline std::string VersionTag(const std::string& versao) {
  const std::string element = "ans:" + VersionElement(versao);
  return "<" + element + ">" + versao + "</" + element + ">";
}

// The folder of the fixtures a version's guide batches are read from: its own, or those of a
// version whose fixtures are valid for it once its version text is put in.
inline std::string FixtureFolder(const std::string& versao) {
  static const std::map<std::string, std::string> borrowed{
      {"3.02.01", "3.02.00"}, {"3.03.00", "3.03.03"}, {"3.03.01", "3.03.03"},
      {"3.03.02", "3.03.03"}, {"3.04.01", "3.04.00"}, {"3.05.00", "3.04.00"},
      {"4.00.01", "4.00.00"}};
  const auto found = borrowed.find(versao);
  return found == borrowed.end() ? versao : found->second;
}

// The fixture of a guide kind for the version, as the program holds it (UTF-8).
inline std::string FixtureText(const std::string& versao, const std::string& kind) {
  const std::string folder = FixtureFolder(versao);
  const std::string text = ReadText(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / folder / (kind + ".xml"));
  return folder == versao ? text : Replaced(text, VersionTag(folder), VersionTag(versao));
}

// A file of tests/fixtures/conversion.
inline std::string ConversionFixtureText(const std::string& name) {
  return ReadText(fs::path(ZEZ_FIXTURES_DIR) / "conversion" / name);
}

inline IArquivoTissPtr Bind(const std::string& text) {
  return ArquivoTissFactory().GetNewArquivoTiss(vexa::xml::TXml::Create(text));
}

inline IMensagemTissPtr BindMensagem(const std::string& text) {
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(Bind(text));
  EXPECT_TRUE(mensagem);
  return mensagem;
}

// The whole document of a bound file, as the converters render it.
inline std::string Render(const IArquivoTissPtr& file) {
  return file->Xml()->DocumentNode()->Xml();
}

// One step of the chain from a version, in a direction.
struct TStep {
  std::string From;
  std::string To;
  bool Up;
};

inline std::vector<TStep> AllSteps() {
  std::vector<TStep> steps;
  TVersionConverter converter;
  for (const IVersionConverterPtr& step : converter.Converters()) {
    if (!step->NextVersion().empty()) steps.push_back({step->Version(), step->NextVersion(), true});
    if (!step->PreviousVersion().empty()) {
      steps.push_back({step->Version(), step->PreviousVersion(), false});
    }
  }
  return steps;
}

inline const std::string kTissNamespace = "http://www.ans.gov.br/padroes/tiss/schemas";

inline std::string RootStartTag(const std::string& text) {
  const auto start = text.find("<ans:mensagemTISS");
  return text.substr(start, text.find('>', start) + 1 - start);
}

inline std::string ExpectedRootStartTag(const std::string& versao, const std::string& kept = "") {
  std::string file = versao;
  std::replace(file.begin(), file.end(), '.', '_');
  return "<ans:mensagemTISS xmlns:ans=\"" + kTissNamespace +
         "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
         kTissNamespace + " " + kTissNamespace + "/tissV" + file + ".xsd\"" + kept + ">";
}

// What the common steps alone make of a source text: its rendering with the target's root
// attributes and version.
inline std::string CommonStepsOnly(const std::string& source, const TStep& step) {
  const std::string rendered = Render(Bind(source));
  return Replaced(Replaced(rendered, RootStartTag(rendered), ExpectedRootStartTag(step.To)),
                  VersionTag(step.From), VersionTag(step.To));
}

inline std::string Convert(const std::string& text, const std::string& target, bool up) {
  TVersionConverter converter;
  return up ? converter.ConvertUp(Bind(text), target) : converter.ConvertDown(Bind(text), target);
}

// The main message schema of a version, when the schema folder has it.
inline std::optional<fs::path> SchemaOf(const std::string& versao) {
  std::string file = versao;
  std::replace(file.begin(), file.end(), '.', '_');
  const fs::path path = fs::path(ZEZ_SCHEMA_DIR) / versao / ("tissV" + file + ".xsd");
  if (!fs::exists(path)) return std::nullopt;
  return path;
}

// The messages of the schema errors of a document against its version's schema.
inline std::vector<std::string> SchemaErrors(const std::string& text, const fs::path& schema) {
  std::vector<std::string> errors;
  for (const auto& error : vexa::xml::TXmlSchema::FromFile(schema)->Validate(text)) {
    errors.push_back(std::to_string(error.Line) + ": " + error.Reason);
  }
  return errors;
}

// The converters write the fixtures' "ans:" prefix.
using vexa::test::ElementText;

// How often needle occurs in text.
inline int Count(const std::string& text, const std::string& needle) {
  int count = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace conversion_test
