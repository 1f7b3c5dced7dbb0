/*
 * Reads the version list, an INI text with one section per version, and answers what the update
 * check asks: whether a version is newer, whether a newer one is mandatory, and the texts that
 * present them. LerVersoes produces the list that the other functions take; ItensNotas cuts the
 * notes of each entry into the lines of NotasDeLancamento.
 */
#include "app/services/update/Changelog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "app/settings/IniFile.h"
#include "app/util/StringUtils.h"

namespace zelvano {

namespace {

// "4. 21.1" -> "004.021.001".
std::string ComparableVersion(std::string_view version) {
  std::string joined;
  while (true) {
    const std::size_t dot = version.find('.');
    std::string_view part = version.substr(0, dot);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    if (!part.empty()) {
      if (!joined.empty()) joined += '.';
      joined += TStringUtils::PreencheZeros(part, 3);
    }
    if (dot == std::string_view::npos) return joined;
    version.remove_prefix(dot + 1);
  }
}

// 0 is false, any other whole decimal or "0x" hexadecimal number true; anything else false.
bool MandatoryValue(const std::string& text) {
  if (text.empty()) return false;
  const bool hexadecimal = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = text.c_str() + (hexadecimal ? 2 : 0);
  if (*digits == ' ') return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old value could make a good number
  // look out of range.
  errno = 0;
  const long long value = std::strtoll(digits, &end, hexadecimal ? 16 : 10);
  if (end == digits || *end != '\0' || errno == ERANGE) return false;
  return value != 0;
}

}  // namespace

// Compares as text, which follows number order because the parts are padded: "4.10" against "4.9"
// is "004.010" against "004.009", hence newer. An equal version is not newer.
bool IsNewerThanCurrent(std::string_view version, std::string_view current) {
  return ComparableVersion(version) > ComparableVersion(current);
}

TVersionList LerVersoes(std::string_view iniText, std::string_view current) {
  const TIniFile ini(iniText);
  TVersionList versions;
  for (const std::string& section : ini.SectionNames()) {
    // The sections before the running version are taken as the newer ones, which needs a list
    // ordered newest first. If that version is not listed, every section is returned;
    // ContainMandatoryVersions therefore compares versions again.
    if (section == current) break;
    versions.push_back({section, ini.ReadString(section, "data", {}),
                        ini.ReadString(section, "novidades", {}),
                        ini.ReadString(section, "download", {}),
                        MandatoryValue(ini.ReadString(section, "mandatory", {}))});
  }
  // Keeps front() valid for VerifyNewVersion; "0.0.0" becomes "000.000.000", which is not newer
  // than any numbered version of three parts.
  if (versions.empty()) versions.push_back({"0.0.0", {}, {}, {}, false});
  return versions;
}

bool ContainMandatoryVersions(const TVersionList& versions, std::string_view current) {
  return std::any_of(versions.begin(), versions.end(), [&](const RVersion& version) {
    return version.mandatory && IsNewerThanCurrent(version.versao, current);
  });
}

std::vector<std::string> ItensNotas(std::string_view notes) {
  std::vector<std::string> items;
  std::string item;
  char quote = 0;
  // Drops leading spaces and blank items, so "a||b" gives two items.
  const auto close = [&] {
    const std::size_t first = item.find_first_not_of(' ');
    if (first != std::string::npos) items.push_back(item.substr(first));
    item.clear();
  };
  for (const char character : notes) {
    // Inside quotes a separator is ordinary text, and the quotes stay in the item: "a '|' b" is
    // one item.
    if (quote != 0) {
      if (character == quote) quote = 0;
      item += character;
    } else if (character == '|' || character == '\r' || character == '\n') {
      close();
    } else {
      if (character == '"' || character == '\'') quote = character;
      item += character;
    }
  }
  // The last item has no separator after it, so it is closed here.
  close();
  return items;
}

std::string LinhaNovaVersao(const TVersionList& versions) {
  return fmt::format("A versão {} está agora disponível (você tem a versão {}).",
                     versions.empty() ? std::string() : versions.front().versao, kVersaoSistema);
}

std::string NotasDeLancamento(const TVersionList& versions) {
  std::string text;
  for (const RVersion& version : versions) {
    if (!text.empty()) text += '\n';
    text += fmt::format("Versão {} lançada em {}:", version.versao, version.data);
    const std::vector<std::string> items = ItensNotas(version.changelog);
    for (std::size_t i = 0; i < items.size(); ++i) {
      // The notes "a|b" give the lines "a;" and "b.".
      text += fmt::format("\n   {}{}", items[i], i + 1 == items.size() ? "." : ";");
    }
  }
  return text;
}

}  // namespace zelvano
