#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Windows1252.h"
#include "tiss/bindings/VersionRegistry.h"
#include "xml/Xml.h"
#include "xml/XmlTextReading.h"

// Files of the validation tests: read as the program reads them (Windows-1252) and bound
// through the file factory.
namespace vexa::tiss::validation::test {

inline const std::filesystem::path kFixtures = std::filesystem::path(ZEZ_FIXTURES_DIR);
inline const std::filesystem::path kValidationFixtures = kFixtures / "validation";
// A stand-in schema that accepts any TISS message (no 3.00.00 XSD exists).
inline const std::string kAnyMessageSchema =
    (kValidationFixtures / "schemas" / "3.00.00" / "tissV3_00_00.xsd").string();
// The published schema nearest to 3.00.00: it refuses only the version text of a 3.00.00 file.
inline const std::string kSchema3_00_01 =
    (std::filesystem::path(ZEZ_SCHEMA_DIR) / "3.00.01" / "tissV3_00_01.xsd").string();

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bound file of a UTF-8 document text, written back as reading says.
inline binding::IArquivoTissPtr Bind(const std::string& text, xml::TTextReading reading = {}) {
  const xml::IXmlPtr xml = xml::TXml::Create(text, reading);
  xml->Validate();
  return binding::ArquivoTissFactory().GetNewArquivoTiss(xml);
}

// The bound file of the bytes of a file, decoded as the program decodes files.
inline binding::IArquivoTissPtr BindBytes(std::string_view bytes) {
  return Bind(platform::windows1252::ToUtf8(bytes));
}

// The bound file of the bytes of a file read as its declaration says (UTF-8 as UTF-8).
inline binding::IArquivoTissPtr BindAsDeclared(std::string bytes) {
  xml::TReadText read = xml::ReadText(std::move(bytes));
  return Bind(read.Text, read.Reading);
}

inline binding::IArquivoTissPtr BindFixture(const std::filesystem::path& file) {
  return BindBytes(ReadBytes(file));
}

inline binding::IMensagemTissPtr AsMensagem(const binding::IArquivoTissPtr& arquivoTiss) {
  return std::dynamic_pointer_cast<binding::IMensagemTiss>(arquivoTiss);
}

// text with every occurrence of marker replaced by value.
inline std::string Replaced(std::string text, std::string_view marker, std::string_view value) {
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
  return text;
}

}  // namespace vexa::tiss::validation::test
