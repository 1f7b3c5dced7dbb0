#include "app/settings/IniFile.h"

#include <algorithm>
#include <charconv>

namespace zelvano {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

TIniFile::TIniFile(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  TSection* section = nullptr;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      const std::string_view name = Trimmed(line.substr(1, line.size() - 2));
      const auto found = std::find_if(FSections.begin(), FSections.end(),
                                      [&](const TSection& s) { return SameName(s.Name, name); });
      section = found != FSections.end() ? &*found
                                         : &FSections.emplace_back(TSection{std::string(name), {}});
      continue;
    }
    const auto equals = line.find('=');
    if (section == nullptr || equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    const auto existing =
        std::find_if(section->Entries.begin(), section->Entries.end(),
                     [&](const TEntry& entry) { return SameName(entry.Key, key); });
    // The first occurrence of a key wins, as with the profile functions.
    if (existing == section->Entries.end()) {
      section->Entries.push_back({std::string(key), std::string(value)});
    }
  }
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
  const auto found = std::find_if(FSections.begin(), FSections.end(),
                                  [&](const TSection& s) { return SameName(s.Name, name); });
  return found != FSections.end() ? &*found : nullptr;
}

std::vector<std::string> TIniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const TSection& section : FSections) names.push_back(section.Name);
  return names;
}

std::optional<std::string> TIniFile::Read(std::string_view section, std::string_view key) const {
  if (const TSection* found = FindSection(section)) {
    for (const TEntry& entry : found->Entries) {
      if (SameName(entry.Key, key)) return entry.Value;
    }
  }
  return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& fallback) const {
  return Read(section, key).value_or(fallback);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> text = Read(section, key);
  if (!text || text->empty()) return fallback;
  int value = 0;
  const char* last = text->data() + text->size();
  const auto [end, error] = std::from_chars(text->data(), last, value);
  return error == std::errc() && end == last ? value : fallback;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string value) {
  auto found = std::find_if(FSections.begin(), FSections.end(),
                            [&](const TSection& s) { return SameName(s.Name, section); });
  TSection& target = found != FSections.end()
                         ? *found
                         : FSections.emplace_back(TSection{std::string(section), {}});
  for (TEntry& entry : target.Entries) {
    if (SameName(entry.Key, key)) {
      entry.Value = std::move(value);
      return;
    }
  }
  target.Entries.push_back({std::string(key), std::move(value)});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

std::string TIniFile::Text() const {
  std::string text;
  for (const TSection& section : FSections) {
    if (!text.empty()) text += "\r\n";
    text += "[" + section.Name + "]\r\n";
    for (const TEntry& entry : section.Entries) text += entry.Key + "=" + entry.Value + "\r\n";
  }
  return text;
}

}  // namespace zelvano
