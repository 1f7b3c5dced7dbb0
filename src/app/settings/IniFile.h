#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A profile file of [sections] and key=value lines, as the Windows profile functions read and
// write them: names compared without regard to ASCII case, sections and keys kept in the order
// of the file, values taken whole (a comma does not split them), a UTF-8 byte order mark at the
// start skipped. Writing changes only the lines of the keys written: comment lines (";" or
// "#"), blank lines and every other line stay as they were; a new key goes after the last key
// of its section (in a section without keys, after its last line), a new section at the end.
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
  // One line of a section: a key with its value, or (with no key) a line kept as it stands.
  struct TLine {
    std::string Key;
    std::string Value;
    // The line as read; empty once the value was written.
    std::string Text;
    bool IsEntry() const { return !Key.empty(); }
  };
  // The lines from one section header to the next; the first section holds the lines before
  // any header and has no name.
  struct TSection {
    std::string Name;
    bool HasHeader = false;
    std::vector<TLine> Lines;
  };

  // The first entry of key in the sections named section, in the order of the file.
  template <class TSections>
  static auto FindEntry(TSections& sections, std::string_view section, std::string_view key)
      -> decltype(&sections.front().Lines.front());
  TSection* FindSection(std::string_view name);

  std::vector<TSection> FSections;
};

}  // namespace zelvano
