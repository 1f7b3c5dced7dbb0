#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>

// The ANS schemas that the program carries: one zip archive, compiled in, whose entries are
// <version folder>/<schema file>. Each version keeps its own folder because the ANS published
// different files under the same name in different versions.
namespace vexa::tiss::schemas {

// An archive that cannot be read, or one with an entry that would land outside the target.
class ESchemaArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of the archive built with the program.
std::span<const unsigned char> EmbeddedSchemaArchive();

// Unpacks an archive held in memory into folder, creating the entries' folders and replacing
// files that exist. Every entry name is checked before anything is written: an absolute name
// or one that climbs with ".." refuses the whole archive.
void UnpackSchemaArchive(std::span<const unsigned char> archive,
                         const std::filesystem::path& folder);

// Unpacks the built-in archive into the per-user schema folder; run at every start.
void ExtrairSchemasTiss();

}  // namespace vexa::tiss::schemas
