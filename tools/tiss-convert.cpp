// tiss-convert FILE VERSION [-o OUT]
//
// Converts a TISS guide batch to another TISS version as the desktop program does: the chain of
// version converters, then a new hash (Windows-1252 digest) over the result. Writes the result
// in Windows-1252 to OUT, by default over FILE, through a temporary file renamed at the end, so
// that a failed run leaves the old file whole.
//
// Exit status: 0 when the file was converted, 1 when it cannot be (not a guide batch, a version
// the chain cannot reach, a value the conversion refuses), 2 for bad usage or a file that
// cannot be read or written.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Windows1252.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/conversion/VersionConverters.h"
#include "tiss/validation/Hash.h"
#include "xml/Xml.h"

namespace {

namespace fs = std::filesystem;
using namespace vexa;

constexpr int kNotConverted = 1;
constexpr int kCannotRun = 2;

struct TOptions {
  fs::path File;
  std::string Version;
  fs::path Out;
};

std::optional<TOptions> ParseOptions(int argc, char** argv) {
  std::vector<std::string_view> positional;
  std::optional<fs::path> out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-o" && i + 1 < argc && !out) {
      out = fs::path(argv[++i]);
    } else if (argument.starts_with("-")) {
      return std::nullopt;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.size() != 2) return std::nullopt;
  TOptions options{fs::path(positional[0]), std::string(positional[1]), {}};
  options.Out = out ? *out : options.File;
  return options;
}

std::optional<std::string> ReadFile(const fs::path& fileName) {
  std::error_code error;
  if (!fs::is_regular_file(fileName, error)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(fileName, error);
  std::ifstream file(fileName, std::ios::binary);
  if (error || !file) return std::nullopt;
  std::string bytes(size, '\0');
  if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return platform::windows1252::ToUtf8(bytes);
}

// A temporary file beside the target, renamed over it once it is complete.
bool WriteFile(const fs::path& fileName, const std::string& utf8) {
  fs::path temporary = fileName;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    const std::string bytes = platform::windows1252::FromUtf8(utf8);
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !file.flush()) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, fileName, error);
  if (error) fs::remove(temporary, error);
  return !error;
}

bool Contains(const std::vector<std::string>& versions, const std::string& version) {
  return std::find(versions.begin(), versions.end(), version) != versions.end();
}

// The converted text with its new hash. A target among the earlier versions converts down,
// any other up (where the chain reports what it cannot reach).
std::string Convert(const std::string& text, const std::string& targetVersion) {
  const tiss::binding::TArquivoTissFactory& factory = tiss::binding::ArquivoTissFactory();
  const auto source = factory.GetNewArquivoTiss(xml::TXml::Create(text));
  tiss::conversion::TVersionConverter converter;
  const bool down = Contains(converter.PreviousVersions(source->Versao(), source->TipoTransacao()),
                             targetVersion);
  const std::string converted = down ? converter.ConvertDown(source, targetVersion)
                                     : converter.ConvertUp(source, targetVersion);
  const auto result = factory.GetNewArquivoTiss(xml::TXml::Create(converted));
  return tiss::validation::THashSolver_ISO88591(result).SolvedXml();
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<TOptions> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: tiss-convert FILE VERSION [-o OUT]\n";
    return kCannotRun;
  }
  const std::optional<std::string> text = ReadFile(options->File);
  if (!text) {
    std::cerr << fmt::format("tiss-convert: cannot read {}\n", options->File.string());
    return kCannotRun;
  }
  std::string converted;
  try {
    converted = Convert(*text, options->Version);
  } catch (const std::exception& e) {
    std::cerr << fmt::format("tiss-convert: {}: {}\n", options->File.string(), e.what());
    return kNotConverted;
  }
  if (!WriteFile(options->Out, converted)) {
    std::cerr << fmt::format("tiss-convert: cannot write {}\n", options->Out.string());
    return kCannotRun;
  }
  return 0;
}
