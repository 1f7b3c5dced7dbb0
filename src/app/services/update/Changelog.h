#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/util/ProgramVersion.h"

// The version list of the maker's site: an INI text in UTF-8, one section per version named by
// its version text, the newest first, with the keys "data", "novidades" (release notes, items
// separated by "|"), "download" (the address of that version's package) and "mandatory".
namespace zelvano {

// One section of the list.
struct RVersion {
  std::string versao;
  std::string data;
  std::string changelog;  // the "novidades" text
  std::string link_download;
  bool mandatory = false;

  friend bool operator==(const RVersion&, const RVersion&) = default;
};

using TVersionList = std::vector<RVersion>;

// Each dotted part (leading blanks skipped, empty parts dropped) is filled with zeros on the
// left to three characters and the joined forms are compared character by character: 4.21.1,
// 4.100.0 and 4.21.10 are newer than 4.21.0; 4.21.0 and 4.3.9 are not.
bool IsNewerThanCurrent(std::string_view version, std::string_view current = kVersaoSistema);

// The sections in the order of the file down to, not including, the one named current. An
// absent or invalid "mandatory" is not mandatory; 0 is not, any other decimal or "0x"
// hexadecimal number is. An empty result becomes the single entry "0.0.0", so that a list with
// nothing newer answers that no newer version exists.
TVersionList LerVersoes(std::string_view iniText, std::string_view current = kVersaoSistema);

// True when an entry newer than current is mandatory; older entries (read when the list lacks
// the current version) never force an update.
bool ContainMandatoryVersions(const TVersionList& versions,
                              std::string_view current = kVersaoSistema);

// The items of release notes: split at "|" and at line breaks, except inside single or double
// quotes; leading blanks of an item skipped, empty items dropped.
std::vector<std::string> ItensNotas(std::string_view notes);

// "A versão 4.21.1 está agora disponível (você tem a versão 4.21.0)."
std::string LinhaNovaVersao(const TVersionList& versions);

// For each entry in order, "Versão %s lançada em %s:" and then its note items, one per line,
// each as three blanks and the item, ended by ";" and the last by ".".
std::string NotasDeLancamento(const TVersionList& versions);

}  // namespace zelvano
