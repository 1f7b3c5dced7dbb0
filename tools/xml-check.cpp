// xml-check FILE [--schema XSD]: checks that a file (Windows-1252) is well formed and, with a
// schema, that it matches it. Prints each error as "LINE:COLUMN: reason", or "ok" when there
// is none. Exit status: 0 without errors, 1 with errors, 2 when the check cannot run.
#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Windows1252.h"
#include "xml/Xml.h"

namespace {

constexpr int kUsageError = 2;

int Usage() {
  std::cerr << "usage: xml-check FILE [--schema XSD]\n";
  return kUsageError;
}

std::optional<std::string> ReadFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return vexa::platform::windows1252::ToUtf8(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  std::string fileName;
  std::string schemaFile;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--schema" && i + 1 < argc) {
      schemaFile = argv[++i];
    } else if (fileName.empty() && argument.substr(0, 2) != "--") {
      fileName = argument;
    } else {
      return Usage();
    }
  }
  if (fileName.empty()) return Usage();

  const auto text = ReadFile(fileName);
  if (!text) {
    std::cerr << fmt::format("xml-check: cannot read {}\n", fileName);
    return kUsageError;
  }
  try {
    vexa::xml::TXml xml(*text);
    xml.Validate(schemaFile.empty() ? nullptr : vexa::xml::TXmlSchema::FromFile(schemaFile));
    for (const auto& error : xml.XmlErrors()) {
      std::cout << fmt::format("{}:{}: {}\n", error->Line(), error->LinePos(), error->Reason());
    }
    if (!xml.XmlErrors().empty()) return 1;
    std::cout << "ok\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << fmt::format("xml-check: {}\n", e.what());
    return kUsageError;
  }
}
