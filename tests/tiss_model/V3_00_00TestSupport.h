#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Windows1252.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/BindingInterfaces.h"
#include "xml/Xml.h"
#include "xml/XmlWriter.h"

// Loading the TISS 3.00.00 fixtures (Windows-1252 files) and binding them through the factory.
namespace v3_00_00_test {

using namespace vexa::tiss::binding;

inline std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / "3.00.00" / name;
}

// The fixture's text as the program holds it: UTF-8.
inline std::string FixtureText(const std::string& name) {
  std::ifstream file(FixturePath(name), std::ios::binary);
  EXPECT_TRUE(file) << FixturePath(name);
  return vexa::platform::windows1252::ToUtf8(std::string{std::istreambuf_iterator<char>(file), {}});
}

struct TBoundFile {
  vexa::xml::IXmlPtr Xml;
  IMensagemTissPtr Mensagem;

  ILoteGuiasPtr Lote() const { return Mensagem->PrestadorParaOperadora()->LoteGuias(); }
  IGuiasTissPtr Guias() const { return Lote()->GuiasTiss(); }
  // The whole document as written from its tree.
  std::string Render() const {
    return vexa::xml::TXmlMappingWriter().Write(Xml->DocumentNode(), false);
  }
};

inline TBoundFile BindText(const std::string& text) {
  TBoundFile file{vexa::xml::TXml::Create(text), nullptr};
  file.Mensagem =
      std::dynamic_pointer_cast<IMensagemTiss>(ArquivoTissFactory().GetNewArquivoTiss(file.Xml));
  EXPECT_TRUE(file.Mensagem);
  return file;
}

inline TBoundFile BindFixture(const std::string& name) {
  return BindText(FixtureText(name));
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

// Dates and times as text, so that a failure shows them.
inline std::string Text(const vexa::xml::TDate& date) {
  return fmt::format("{:04}-{:02}-{:02}", date.Year, date.Month, date.Day);
}
inline std::string Text(const vexa::xml::TTime& time) {
  return fmt::format("{:02}:{:02}:{:02}", time.Hour, time.Minute, time.Second);
}

}  // namespace v3_00_00_test
