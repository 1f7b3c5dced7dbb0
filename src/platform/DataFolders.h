#pragma once

#include <filesystem>

namespace vexa::platform {

// The program's per-user data folders under the platform's per-user data location
// (%APPDATA% on Windows; $XDG_DATA_HOME, else ~/.local/share elsewhere). Every call looks the
// location up again and creates what it promises anew, so a folder deleted while the program
// runs comes back at the next call. A folder that cannot be created raises nothing here: the
// next file operation in it fails instead.
class TConstantes {
 public:
  TConstantes() = delete;

  // <location>/MorvessaTISS; created when missing.
  static std::filesystem::path BaseDirectory();
  // BaseDirectory/ZezovedUROZ; created when missing.
  static std::filesystem::path ZelvanoDirectory();
  // The same path, nothing created: for a look-up that writes nothing.
  static std::filesystem::path ZelvanoDirectoryName();
  // ZelvanoDirectory/schemas/tiss; not created (the schema unpacking fills it).
  static std::filesystem::path SchemaTissDirectory();
  // The per-user settings folder: ZelvanoDirectory on Windows; elsewhere
  // $XDG_CONFIG_HOME (else ~/.config)/MorvessaTISS/ZezovedUROZ. Created when missing.
  static std::filesystem::path ConfigDirectory();
  // The folder of the running executable, where tuss.db and the program's own files lie.
  static std::filesystem::path ProgramDirectory();
};

}  // namespace vexa::platform
