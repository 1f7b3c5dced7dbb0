#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

namespace vexa::test {

// What a test puts at the name of a file of the program's own, in its place.
enum class TStanding { LinkToFile, LinkToNoFile, Fifo };

inline const char* NameOf(TStanding standing) {
  switch (standing) {
    case TStanding::LinkToFile:
      return "a link to a file of the user's";
    case TStanding::LinkToNoFile:
      return "a link to no file";
    case TStanding::Fifo:
      return "a FIFO";
  }
  return "";
}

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
  }
}

}  // namespace vexa::test
