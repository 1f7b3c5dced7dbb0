#pragma once

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace vexa::test {

// What a test puts at the name of a file of the program's own, in its place; a file (of the
// user's) in the place of a folder of the program's own.
enum class TStanding { LinkToFile, LinkToNoFile, Fifo, Folder, File };

inline constexpr std::array kEveryStanding = {TStanding::LinkToFile, TStanding::LinkToNoFile,
                                              TStanding::Fifo, TStanding::Folder};

inline const char* NameOf(TStanding standing) {
  switch (standing) {
    case TStanding::LinkToFile:
      return "a link to a file of the user's";
    case TStanding::LinkToNoFile:
      return "a link to no file";
    case TStanding::Fifo:
      return "a FIFO";
    case TStanding::Folder:
      return "a folder with a file of the user's";
    case TStanding::File:
      return "a file of the user's";
  }
  return "";
}

// The file that a folder put at a name holds, and its content (a file's too).
inline constexpr const char* kFolderFile = "do-usuario.txt";
inline constexpr const char* kFolderFileText = "do usuário\n";

// Puts standing at name; a link goes to linked.
inline void PutAt(const std::filesystem::path& name, TStanding standing,
                  const std::filesystem::path& linked) {
  switch (standing) {
    case TStanding::LinkToFile:
    case TStanding::LinkToNoFile:
      std::filesystem::create_symlink(linked, name);
      return;
    case TStanding::Fifo:
      if (::mkfifo(name.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + name.string());
      return;
    case TStanding::Folder:
      std::filesystem::create_directory(name);
      std::ofstream(name / kFolderFile) << kFolderFileText;
      return;
    case TStanding::File:
      std::ofstream(name) << kFolderFileText;
      return;
  }
}

// Whether what PutAt put at name stands there as it was put.
inline bool StandsAsPut(const std::filesystem::path& name, TStanding standing,
                        const std::filesystem::path& linked) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(name, error);
  switch (standing) {
    case TStanding::LinkToFile:
    case TStanding::LinkToNoFile:
      return fs::is_symlink(status) && fs::read_symlink(name, error) == linked;
    case TStanding::Fifo:
      return fs::is_fifo(status);
    case TStanding::Folder: {
      if (!fs::is_directory(status)) return false;
      std::ifstream file(name / kFolderFile, std::ios::binary);
      const std::string text(std::istreambuf_iterator<char>(file), {});
      return text == kFolderFileText &&
             std::distance(fs::directory_iterator(name), fs::directory_iterator()) == 1;
    }
    case TStanding::File: {
      if (!fs::is_regular_file(status)) return false;
      std::ifstream file(name, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(file), {}) == kFolderFileText;
    }
  }
  return false;
}

}  // namespace vexa::test
