#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/RunLocks.h"

// The ANS schemas that the program carries: one zip archive, compiled in, whose entries are
// <version folder>/<schema file>. Each version keeps its own folder because the ANS published
// different files under the same name in different versions.
namespace vexa::tiss::schemas {

// An archive that cannot be read, or one with an entry that would land outside the target.
class ESchemaArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of the archive built with the program, and their SHA-256 in hex.
std::span<const unsigned char> EmbeddedSchemaArchive();
std::string_view EmbeddedSchemaArchiveDigest();

// A folder for the schemas, as the folder it lies in and the steps below that one. Root is
// taken as it stands, created when missing: a link there, as one a user makes to put the
// program's data folder on another disk, is followed. Every step below it is a real folder: a
// link, or any other file, in a step's place is the user's, left as it is and refused, never
// followed, so that nothing is read or written outside root.
struct TSchemaPlace {
  // The folder's parent as root, the folder's own name the one step below it.
  TSchemaPlace(const std::filesystem::path& folder);  // NOLINT(google-explicit-constructor)
  TSchemaPlace(std::filesystem::path root, std::filesystem::path below);

  std::filesystem::path Root;
  std::filesystem::path Below;
  std::filesystem::path Path() const { return Root / Below; }
};

// Unpacks an archive held in memory into the place's folder, creating the entries' folders
// and replacing the regular files that exist; what else stands at an entry's name (a folder, a
// link, a FIFO) stays, and refuses the unpacking there with platform::EFileError. Every entry name
// is checked before anything is written: an absolute name or one that climbs with ".." refuses the
// whole archive.
void UnpackSchemaArchive(std::span<const unsigned char> archive, const TSchemaPlace& place);

// The name of the file in an unpacked folder that holds the digest of the archive unpacked.
inline constexpr std::string_view kDigestFileName = "schemas.sha256";

// Brings the place's folder up to date with the built-in archive: nothing is written when its
// digest file names the built-in archive and every entry is there with its size and CRC-32,
// read from the files themselves and never through a symbolic link; else the archive is
// unpacked and the digest written last. A link, or anything else that the program does not put
// there, in the place of a schema or of one of its folders, down from the place's root, stays as
// it is, never followed nor replaced: the update raises platform::EFileError naming it. Raises
// what the writes raise.
void UpdateSchemaFolder(const TSchemaPlace& place);

// Brings the per-user schema folder up to date, below the program's data folder; run at every
// start.
void ExtrairSchemasTiss();

// The folder to validate with: the per-user schema folder brought up to date, or, when it
// cannot be written or something of the user's stands at one of its names, a private temporary
// folder of this object's own, unpacked anew and removed with it. The private folder is held locked
// (flock) while it is used, which the system undoes however the run ends: the folders of runs that
// were killed are told so and removed when the next object is made.
class TSchemaFolder {
 public:
  TSchemaFolder();
  // For the tests: preferred in place of the per-user schema folder.
  explicit TSchemaFolder(const TSchemaPlace& preferred);
  ~TSchemaFolder();
  TSchemaFolder(const TSchemaFolder&) = delete;
  TSchemaFolder& operator=(const TSchemaFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  bool IsPrivate() const { return FPrivate; }

 private:
  void Remove() noexcept;

  std::filesystem::path FPath;
  bool FPrivate = false;
  platform::TDescriptor FLock;
};

}  // namespace vexa::tiss::schemas
