#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "support/TextEdits.h"

// A fees batch and a monitoring file of the fixtures (ASCII under an ISO-8859-1 declaration),
// declaring UTF-8 over a comment of stray bytes in their first guide, and their twins, the same
// bytes declared ISO-8859-1: the cases of the findings that repeat byte by byte, which a file
// lists for its first 100 and counts past them in one finding more.
namespace vexa::test {

struct TRepeatedStrayCase {
  std::size_t Strays;
  // The finding that counts the rest says so (none under 101).
  std::string_view Rest;
};

inline constexpr TRepeatedStrayCase kRepeatedStrayCases[] = {
    {1, {}},
    {100, {}},
    {101, "Além dos 100 caracteres já apontados, há mais 1 como eles daqui até o fim do arquivo"},
    {500000,
     "Além dos 100 caracteres já apontados, há mais 499.900 como eles daqui até o fim do "
     "arquivo"},
};

struct TStrayFixture {
  const char* Name;
  const char* Path;      // under the fixtures' tiss folder
  const char* GuideTag;  // the comment goes on the line after the first one
  // The number of that guide, which each finding names where its rule names guides.
  const char* Guide;
};

inline constexpr TStrayFixture kStrayFixtures[] = {
    {"a fees batch", "4.01.00/honorarios.xml", "<ans:guiaHonorarios>", "H-3404"},
    {"a monitoring file", "monitoramento-1.02.00/guias.xml", "<ans:guiaMonitoramento>", nullptr},
};

struct TStrayFile {
  std::string Bytes;
  // The same bytes declared ISO-8859-1: the same text for the program, without an encoding
  // finding.
  std::string Twin;
  // The places of its findings, as line and column of the text: one at each of the first 100
  // strays, and one at the next when there are more.
  std::vector<std::pair<int, int>> Places;
};

// The fixture with a comment of strays 0xE3 bytes ("ã" each in Windows-1252) on a line of its
// own after its first guide's start tag.
inline TStrayFile StrayFile(const TStrayFixture& fixture, std::size_t strays) {
  constexpr std::string_view kLatin1 = R"(encoding="ISO-8859-1")";
  const std::string bytes =
      platform::ReadRegularFile(std::filesystem::path(ZEZ_FIXTURES_DIR) / "tiss" / fixture.Path);
  const std::size_t at = bytes.find(fixture.GuideTag) + std::string_view(fixture.GuideTag).size();
  TStrayFile file;
  file.Twin = bytes;
  file.Twin.insert(at, "\n<!--" + std::string(strays, '\xE3') + "-->");
  file.Bytes = Replaced(file.Twin, std::string(kLatin1), R"(encoding="UTF-8")");
  const int line = static_cast<int>(std::count(bytes.begin(), bytes.begin() + at, '\n')) + 2;
  for (std::size_t i = 0; i < std::min<std::size_t>(strays, 101); ++i) {
    file.Places.emplace_back(line, 5 + static_cast<int>(i));
  }
  return file;
}

}  // namespace vexa::test
