#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vexa::test {

// Rewrites a file in place as another program that keeps times does (cp -p, touch -r, rsync,
// unzip): new bytes of the same size, then the file's times put back to the nanosecond, so that
// its size and modification time say nothing changed.
inline void ChangeKeepingSizeAndTime(const std::filesystem::path& file, const std::string& bytes) {
  struct stat before {};
  if (::stat(file.c_str(), &before) != 0) throw std::runtime_error("stat " + file.string());
  if (static_cast<std::uintmax_t>(before.st_size) != bytes.size()) {
    throw std::logic_error("the change must keep the size of " + file.string());
  }
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << bytes;
  stream.close();
  if (!stream) throw std::runtime_error("cannot write " + file.string());
  const timespec times[2] = {before.st_atim, before.st_mtim};
  if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0) {
    throw std::runtime_error("utimensat " + file.string());
  }
}

// Rewrites a file in place as a sync client or a backup restore does: the bytes given (its own
// again, or others), then its modification time put a second past what it was, so that the time
// moved whatever the clock's tick.
inline void RewriteMovingTime(const std::filesystem::path& file, const std::string& bytes) {
  struct stat before {};
  if (::stat(file.c_str(), &before) != 0) throw std::runtime_error("stat " + file.string());
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << bytes;
  stream.close();
  if (!stream) throw std::runtime_error("cannot write " + file.string());
  timespec later = before.st_mtim;
  ++later.tv_sec;
  const timespec times[2] = {before.st_atim, later};
  if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0) {
    throw std::runtime_error("utimensat " + file.string());
  }
}

}  // namespace vexa::test
