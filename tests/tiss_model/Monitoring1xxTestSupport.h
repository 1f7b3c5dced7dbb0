#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Windows1252.h"
#include "support/TempFolder.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/BindingInterfaces.h"
#include "xml/Xml.h"
#include "xml/XmlWriter.h"

// The fixtures and schemas of the monitoring versions 1.xx, and binding them through the
// factory.
namespace monitoring_1xx_test {

using namespace vexa::tiss::binding;

// The fixture's text as the program holds it: UTF-8.
inline std::string FixtureText(const std::string& versao, const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / ("monitoramento-" + versao) / name;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(file), {}});
}

// The main schema file of a version. The published 1.04.01 schema lacks its simple types;
// the tests complete it with a copy that is not the original (never shipped), in a folder of
// their own.
inline std::filesystem::path SchemaFile(const std::string& versao) {
  const std::filesystem::path schemas(ZEZ_SCHEMA_DIR);
  const std::string folder = "monitoramento-" + versao;
  const std::string main = fmt::format("tissMonitoramentoV{}_{}_{}.xsd", versao.substr(0, 1),
                                       versao.substr(2, 2), versao.substr(5, 2));
  if (versao != "1.04.01") return schemas / folder / main;
  static const vexa::test::TempFolder completed;
  for (const auto& source : {schemas / folder, schemas.parent_path() / "not-original" / folder}) {
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
      std::filesystem::copy_file(entry.path(), completed.Path() / entry.path().filename(),
                                 std::filesystem::copy_options::skip_existing);
    }
  }
  return completed.Path() / main;
}

struct TBoundFile {
  vexa::xml::IXmlPtr Xml;
  IArquivoTissPtr Arquivo;
  IMonitoramentoPtr Monitoramento;

  IOperadoraParaAnsPtr Operadora() const { return Monitoramento->OperadoraParaAns(); }
  IGuiaMonitoramentoPtr Guia(int index) const {
    return Operadora()->GuiasMonitoramento()->GetItem(index);
  }
  // The whole document as written from its tree.
  std::string Render() const {
    return vexa::xml::TXmlMappingWriter().Write(Xml->DocumentNode(), false);
  }
};

inline TBoundFile BindText(const std::string& text) {
  TBoundFile file{vexa::xml::TXml::Create(text), nullptr, nullptr};
  file.Arquivo = ArquivoTissFactory().GetNewArquivoTiss(file.Xml);
  file.Monitoramento = std::dynamic_pointer_cast<IMonitoramento>(file.Arquivo);
  EXPECT_TRUE(file.Monitoramento);
  return file;
}

inline TBoundFile BindFixture(const std::string& versao, const std::string& name) {
  return BindText(FixtureText(versao, name));
}

// Local names of an element's child elements, comma-separated.
inline std::string ChildNames(const vexa::xml::IXmlNodePtr& node) {
  std::string names;
  for (const auto& child : node->Childs()) {
    if (!child->IsTagNode()) continue;
    if (!names.empty()) names += ',';
    names += child->LocalName();
  }
  return names;
}

// A date as text, so that a failure shows it.
inline std::string Text(const vexa::xml::TDate& date) {
  return fmt::format("{:04}-{:02}-{:02}", date.Year, date.Month, date.Day);
}

}  // namespace monitoring_1xx_test
