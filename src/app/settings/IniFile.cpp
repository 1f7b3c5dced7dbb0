/*
 * Keeps a file as an ordered list of sections, each an ordered list of lines, so that it can be
 * written back with only the changed entries rebuilt. The constructor splits the text. Reads go
 * through FindEntry, and so does WriteString, which adds a line, and if need be a section, when
 * the key is not found. Text() joins the lines again, taking each line's raw text unless it is an
 * entry whose raw text is empty.
 */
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

// The result is a view into the argument and must not outlive it. Blank text gives an empty view;
// " ab " has first 1 and last 2, so the length is 2 - 1 + 1 = 2.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

TIniFile::TIniFile(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // This headerless section makes FSections.back() valid from the first line on, whatever the text
  // holds.
  FSections.push_back(TSection{});
  while (!text.empty()) {
    const auto end = text.find('\n');
    // substr clamps npos, so a last line without a line break is taken whole.
    std::string_view raw = text.substr(0, end);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string_view line = Trimmed(raw);
    if (!line.empty() && line.front() == '[' && line.back() == ']') {
      // '[' and ']' are different characters, so the line has at least two and size() - 2 cannot
      // wrap; "[]" gives an empty name.
      FSections.push_back(
          TSection{std::string(Trimmed(line.substr(1, line.size() - 2))), true, {}});
      FSections.back().Lines.push_back({{}, {}, std::string(raw)});
      continue;
    }
    // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c". A line such as "=x"
    // has an empty key and is kept as plain text.
    const auto equals = line.find('=');
    const bool comment = line.empty() || line.front() == ';' || line.front() == '#';
    const std::string_view key = comment || equals == std::string_view::npos
                                     ? std::string_view()
                                     : Trimmed(line.substr(0, equals));
    // Outside a section a key means nothing: the line is kept as it stands.
    if (key.empty() || !FSections.back().HasHeader) {
      FSections.back().Lines.push_back({{}, {}, std::string(raw)});
    } else {
      FSections.back().Lines.push_back(
          {std::string(key), std::string(Trimmed(line.substr(equals + 1))), std::string(raw)});
    }
  }
}

// A template so that Read gets a const pointer and WriteString a mutable one. The pointer goes
// stale once a line is added to that section.
template <class TSections>
auto TIniFile::FindEntry(TSections& sections, std::string_view section, std::string_view key)
    -> decltype(&sections.front().Lines.front()) {
  for (auto& each : sections) {
    if (!each.HasHeader || !SameName(each.Name, section)) continue;
    for (auto& line : each.Lines) {
      // The first occurrence of a key wins, as with the profile functions.
      if (line.IsEntry() && SameName(line.Key, key)) return &line;
    }
  }
  return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(std::string_view name) {
  const auto found = std::find_if(FSections.begin(), FSections.end(), [&](const TSection& s) {
    return s.HasHeader && SameName(s.Name, name);
  });
  return found != FSections.end() ? &*found : nullptr;
}

std::vector<std::string> TIniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const TSection& section : FSections) {
    if (!section.HasHeader) continue;
    const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return SameName(name, section.Name);
    });
    // A repeated section is listed once, in the spelling of its first header.
    if (!seen) names.push_back(section.Name);
  }
  return names;
}

std::optional<std::string> TIniFile::Read(std::string_view section, std::string_view key) const {
  if (const TLine* entry = FindEntry(FSections, section, key)) return entry->Value;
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
  // The number must fill the whole value: "12x" stops before last, and a number out of range sets
  // error, so both give the fallback.
  const auto [end, error] = std::from_chars(text->data(), last, value);
  return error == std::errc() && end == last ? value : fallback;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string value) {
  if (TLine* entry = FindEntry(FSections, section, key)) {
    // An equal value leaves the raw text and its spacing alone: "Port = 80" stays so when 80 is
    // written, but becomes "Port=81" for 81.
    if (entry->Value != value) {
      entry->Value = std::move(value);
      entry->Text.clear();
    }
    return;
  }
  TSection* target = FindSection(section);
  if (!target) {
    // A new section stands apart from the lines before it.
    if (!FSections.empty()) {
      std::vector<TLine>& last = FSections.back().Lines;
      // IsEntry() is asked first because a written entry also has an empty Text and would pass for
      // a blank line.
      if (!last.empty() && (last.back().IsEntry() || !Trimmed(last.back().Text).empty())) {
        last.push_back({{}, {}, ""});
      }
    }
    target = &FSections.emplace_back(TSection{std::string(section), true, {}});
    target->Lines.push_back({{}, {}, "[" + std::string(section) + "]"});
  }
  // After the section's last key; in a section without keys, after its last line that is not
  // blank (its header at least).
  auto& lines = target->Lines;
  // The search runs backwards, so base() in the insert below is the place just after the line
  // found: with header, "a=1" and a blank line, the new key lands before the blank.
  auto after =
      std::find_if(lines.rbegin(), lines.rend(), [](const TLine& l) { return l.IsEntry(); });
  if (after == lines.rend()) {
    after = std::find_if(lines.rbegin(), lines.rend(),
                         [](const TLine& l) { return !Trimmed(l.Text).empty(); });
  }
  lines.insert(after.base(), {std::string(key), std::move(value), {}});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

std::string TIniFile::Text() const {
  std::string text;
  for (const TSection& section : FSections) {
    for (const TLine& line : section.Lines) {
      // A blank line has an empty Text too; having no key, it is written as an empty line.
      text += line.Text.empty() && line.IsEntry() ? line.Key + "=" + line.Value : line.Text;
      text += "\r\n";
    }
  }
  return text;
}

}  // namespace zelvano
