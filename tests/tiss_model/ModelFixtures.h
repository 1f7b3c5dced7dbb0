#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/Windows1252.h"
#include "xml/Xml.h"

namespace vexa::test {

// The text of a fixture of the model tests, decoded as files are.
inline std::string ModelFixtureText(std::string_view name) {
  const std::filesystem::path path =
      std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss_model" / std::string(name);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture " + path.string());
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return platform::windows1252::ToUtf8(bytes.str());
}

inline xml::IXmlPtr ModelFixture(std::string_view name) {
  return xml::TXml::Create(ModelFixtureText(name));
}

}  // namespace vexa::test
