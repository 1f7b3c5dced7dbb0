#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A profile file of [sections] and key=value lines, as the Windows profile functions read and
// write them: names compared without regard to ASCII case, sections and keys kept in the order
// of the file, values taken whole (a comma does not split them), a UTF-8 byte order mark at the
// start skipped, comment lines (";" or "#") and blank lines dropped on writing.
namespace zelvano {

class TIniFile {
 public:
  TIniFile() = default;
  // Parses the text of a file.
  explicit TIniFile(std::string_view text);

  // The names of the sections, in the order of the file.
  std::vector<std::string> SectionNames() const;

  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& fallback) const;
  // The key's value when it is a whole decimal integer, else the fallback.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;

  void WriteString(std::string_view section, std::string_view key, std::string value);
  void WriteInteger(std::string_view section, std::string_view key, int value);

  // The file's text, CR LF line breaks.
  std::string Text() const;

 private:
  struct TEntry {
    std::string Key;
    std::string Value;
  };
  struct TSection {
    std::string Name;
    std::vector<TEntry> Entries;
  };

  const TSection* FindSection(std::string_view name) const;

  std::vector<TSection> FSections;
};

}  // namespace zelvano
