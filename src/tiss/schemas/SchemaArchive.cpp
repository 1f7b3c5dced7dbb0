#include "tiss/schemas/SchemaArchive.h"

#include <fmt/format.h>
#include <zip.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataFolders.h"
#include "platform/SequentialGuid.h"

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
    entries.push_back({index, name});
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

// Written beside the target and renamed over it, so that a failed write never leaves a
// truncated schema in place of a good one.
void ReplaceFile(const fs::path& target, const std::string& content) {
  fs::path temporary = target;
  temporary += "." + platform::NewSequentialGuid() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw ESchemaArchiveError(
          fmt::format("Não foi possível gravar o schema \"{}\"", target.string()));
    }
  }
  fs::rename(temporary, target);
}

}  // namespace

void UnpackSchemaArchive(std::span<const unsigned char> archive, const fs::path& folder) {
  ArchivePtr zip = OpenFromMemory(archive);
  const std::vector<Entry> entries = CheckedEntries(zip.get());
  for (const Entry& entry : entries) {
    const fs::path target = folder / fs::path(entry.name);
    if (entry.name.back() == '/' || entry.name.back() == '\\') {
      fs::create_directories(target);
      continue;
    }
    fs::create_directories(target.parent_path());
    ReplaceFile(target, ReadEntry(zip.get(), entry));
  }
}

void ExtrairSchemasTiss() {
  UnpackSchemaArchive(EmbeddedSchemaArchive(), platform::TConstantes::SchemaTissDirectory());
}

}  // namespace vexa::tiss::schemas
