#include "tiss/schemas/SchemaArchive.h"

#include <fmt/format.h>
#include <stdlib.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataFolders.h"
#include "platform/Files.h"

namespace vexa::tiss::schemas {

namespace fs = std::filesystem;

namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

ArchivePtr OpenFromMemory(std::span<const unsigned char> bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr) {
    if (source != nullptr) zip_source_free(source);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ESchemaArchiveError(
        fmt::format("Não foi possível abrir o arquivo de schemas: {}", reason));
  }
  zip_error_fini(&error);
  return ArchivePtr(archive);
}

// A name that stays inside the target folder: relative, no drive, no ".." step, with either
// slash counted as a separator (Windows takes both).
bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find(':') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

struct Entry {
  zip_uint64_t index;
  std::string name;
  zip_uint64_t size;

  bool IsFolder() const { return name.back() == '/' || name.back() == '\\'; }
};

std::vector<Entry> CheckedEntries(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<Entry> entries;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(archive, index, 0);
    if (name == nullptr || !IsSafeEntryName(name))
      throw ESchemaArchiveError(
          fmt::format("Entrada inválida no arquivo de schemas: \"{}\"", name ? name : ""));
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat_index(archive, index, 0, &status) != 0 || !(status.valid & ZIP_STAT_SIZE))
      throw ESchemaArchiveError(fmt::format("Não foi possível ler \"{}\" do arquivo de schemas: {}",
                                            name, zip_strerror(archive)));
    entries.push_back({index, name, status.size});
  }
  return entries;
}

std::string ReadEntry(zip_t* archive, const Entry& entry) {
  EntryPtr file(zip_fopen_index(archive, entry.index, 0));
  if (!file)
    throw ESchemaArchiveError(fmt::format("Não foi possível ler \"{}\" do arquivo de schemas: {}",
                                          entry.name, zip_strerror(archive)));
  std::string content;
  char buffer[65536];
  zip_int64_t read = 0;
  while ((read = zip_fread(file.get(), buffer, sizeof buffer)) > 0)
    content.append(buffer, static_cast<std::size_t>(read));
  if (read < 0)
    throw ESchemaArchiveError(fmt::format("Não foi possível ler \"{}\" do arquivo de schemas: {}",
                                          entry.name, zip_file_strerror(file.get())));
  return content;
}

// The folder holds what the built-in archive holds: the digest file names it and every entry
// is there with its size (the schemas are written without flushes to disk, so a crash may lose
// one; its size shows it). Only reads.
bool IsUpToDate(const fs::path& folder) {
  try {
    if (platform::ReadRegularFile(folder / kDigestFileName, 256) != EmbeddedSchemaArchiveDigest())
      return false;
  } catch (const platform::EFileError&) {
    return false;
  }
  ArchivePtr zip = OpenFromMemory(EmbeddedSchemaArchive());
  for (const Entry& entry : CheckedEntries(zip.get())) {
    std::error_code error;
    const fs::path target = folder / fs::path(entry.name);
    if (entry.IsFolder() ? !fs::is_directory(target, error)
                         : fs::file_size(target, error) != entry.size || error)
      return false;
  }
  return true;
}

// A new folder that only this user can enter, under the system's temporary folder.
fs::path CreatePrivateFolder() {
  std::string name = (fs::temp_directory_path() / "zezoveduroz-schemas-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr)
    throw ESchemaArchiveError(fmt::format(
        "Não foi possível criar uma pasta temporária para os schemas: {}", std::strerror(errno)));
  return name;
}

}  // namespace

void UnpackSchemaArchive(std::span<const unsigned char> archive, const fs::path& folder) {
  ArchivePtr zip = OpenFromMemory(archive);
  const std::vector<Entry> entries = CheckedEntries(zip.get());
  for (const Entry& entry : entries) {
    const fs::path target = folder / fs::path(entry.name);
    if (entry.IsFolder()) {
      fs::create_directories(target);
      continue;
    }
    fs::create_directories(target.parent_path());
    platform::WriteFileSafely(target, ReadEntry(zip.get(), entry), platform::TDurability::Cache);
  }
}

void UpdateSchemaFolder(const fs::path& folder) {
  if (IsUpToDate(folder)) return;
  // Gone first, so that an unpacking cut short is never taken for a complete one.
  fs::remove(folder / kDigestFileName);
  UnpackSchemaArchive(EmbeddedSchemaArchive(), folder);
  platform::WriteFileSafely(folder / kDigestFileName, EmbeddedSchemaArchiveDigest());
}

void ExtrairSchemasTiss() {
  UpdateSchemaFolder(platform::TConstantes::SchemaTissDirectory());
}

TSchemaFolder::TSchemaFolder() : TSchemaFolder(platform::TConstantes::SchemaTissDirectory()) {}

TSchemaFolder::TSchemaFolder(const fs::path& preferred) {
  try {
    UpdateSchemaFolder(preferred);
    FPath = preferred;
    return;
  } catch (const std::exception&) {
    // Not writable: the schemas are in the program; unpack them where this run may write.
  }
  FPath = CreatePrivateFolder();
  FPrivate = true;
  try {
    UnpackSchemaArchive(EmbeddedSchemaArchive(), FPath);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
    throw;
  }
}

TSchemaFolder::~TSchemaFolder() {
  if (!FPrivate) return;
  std::error_code ignored;
  fs::remove_all(FPath, ignored);
}

}  // namespace vexa::tiss::schemas
