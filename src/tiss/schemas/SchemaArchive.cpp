#include "tiss/schemas/SchemaArchive.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataFolders.h"
#include "platform/Files.h"
#include "platform/RunLocks.h"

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
  zip_uint32_t crc;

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
    if (zip_stat_index(archive, index, 0, &status) != 0 || !(status.valid & ZIP_STAT_SIZE) ||
        !(status.valid & ZIP_STAT_CRC))
      throw ESchemaArchiveError(fmt::format("Não foi possível ler \"{}\" do arquivo de schemas: {}",
                                            name, zip_strerror(archive)));
    entries.push_back({index, name, status.size, status.crc});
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

// Opens what the relative name names below the folder open as root, through no symbolic link:
// each folder on the way and the last name itself must be what they are, not links to it.
int OpenBelow(int root, const fs::path& relative, int lastFlags) {
  std::vector<fs::path> steps(relative.begin(), relative.end());
  if (!steps.empty() && steps.back().empty()) steps.pop_back();  // "v/" names the folder v
  if (steps.empty()) return -1;
  int folder = root;
  std::optional<platform::TDescriptor> held;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    const int next =
        ::openat(folder, steps[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return -1;
    held.emplace(next);
    folder = next;
  }
  return ::openat(folder, steps.back().c_str(), lastFlags | O_NOFOLLOW | O_CLOEXEC);
}

// Hands the bytes of the regular file below root to sink, a piece at a time; false when it is
// no regular file (a link, a folder), is larger than maxSize or cannot be read.
bool ReadBelow(int root, const fs::path& relative, std::uintmax_t maxSize,
               const std::function<void(std::string_view)>& sink) {
  const platform::TDescriptor fd(OpenBelow(root, relative, O_RDONLY | O_NONBLOCK | O_NOCTTY));
  struct stat status {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::uintmax_t>(status.st_size) > maxSize) {
    return false;
  }
  char buffer[65536];
  std::uintmax_t total = 0;
  for (;;) {
    const ssize_t read = ::read(fd.Get(), buffer, sizeof buffer);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return false;
    if (read == 0) return true;
    total += static_cast<std::uintmax_t>(read);
    if (total > maxSize) return false;
    sink(std::string_view(buffer, static_cast<std::size_t>(read)));
  }
}

// The folder holds what the built-in archive holds: the digest file names it and every entry
// is there with its size and CRC-32, read from the file itself, never through a link (the
// schemas are written without flushes to disk, so a crash may lose one; and a link planted in
// a schema's place would be written through). Only reads.
bool IsUpToDate(const TSchemaPlace& place) {
  const platform::TDescriptor placeRoot(
      ::open(place.Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (placeRoot.Get() < 0) return false;
  const platform::TDescriptor root(OpenBelow(placeRoot.Get(), place.Below, O_RDONLY | O_DIRECTORY));
  if (root.Get() < 0) return false;
  std::string digest;
  if (!ReadBelow(root.Get(), fs::path(kDigestFileName), 256,
                 [&](std::string_view piece) { digest += piece; }) ||
      digest != EmbeddedSchemaArchiveDigest()) {
    return false;
  }
  ArchivePtr zip = OpenFromMemory(EmbeddedSchemaArchive());
  for (const Entry& entry : CheckedEntries(zip.get())) {
    const fs::path relative(entry.name);
    if (entry.IsFolder()) {
      const platform::TDescriptor fd(OpenBelow(root.Get(), relative, O_RDONLY | O_DIRECTORY));
      if (fd.Get() < 0) return false;
      continue;
    }
    uLong crc = crc32(0, nullptr, 0);
    std::uintmax_t size = 0;
    if (!ReadBelow(root.Get(), relative, entry.size,
                   [&](std::string_view piece) {
                     size += piece.size();
                     crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()),
                                 static_cast<uInt>(piece.size()));
                   }) ||
        size != entry.size || crc != entry.crc) {
      return false;
    }
  }
  return true;
}

// A folder at path, made when nothing stands there. What else stands there (a link, a file) is
// not the program's: it stays, refused, never followed, so that nothing of the user's is
// removed and nothing is read or written outside the place's root.
void MakeRealFolder(const fs::path& path) {
  const fs::file_status status = fs::symlink_status(path);
  if (fs::is_directory(status)) return;
  if (fs::exists(status)) {
    throw platform::EFileError("write", path, {platform::TFileReason::TKind::System, ENOTDIR});
  }
  fs::create_directory(path);
}

// The place's folder, its root made when missing and every step below it a real folder.
fs::path MakeRealFolders(const TSchemaPlace& place) {
  fs::create_directories(place.Root);
  fs::path folder = place.Root;
  for (const fs::path& step : place.Below) {
    if (step.empty()) continue;  // "v/" names the folder v
    folder /= step;
    MakeRealFolder(folder);
  }
  return folder;
}

// The per-user schema folder below the program's data folder, which a user may have made a
// link.
TSchemaPlace UserSchemaPlace() {
  const fs::path data = platform::TConstantes::ZelvanoDirectory();
  return {data, platform::TConstantes::SchemaTissDirectory().lexically_relative(data)};
}

constexpr std::string_view kPrivateFolderPrefix = "zezoveduroz-schemas-";

// The private folders under the system's temporary folder that runs killed before their end
// left (see TSchemaFolder).
void RemoveLeftPrivateFolders() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) return;
  platform::RemoveLeftByKilledRuns(
      temporary, [](std::string_view name) { return name.starts_with(kPrivateFolderPrefix); });
}

// A new folder that only this user can enter, under the system's temporary folder, held
// locked through lock for as long as this run uses it.
fs::path CreatePrivateFolder(platform::TDescriptor& lock) {
  for (;;) {
    std::string name = (fs::temp_directory_path() / kPrivateFolderPrefix).string() + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr)
      throw ESchemaArchiveError(fmt::format(
          "Não foi possível criar uma pasta temporária para os schemas: {}", std::strerror(errno)));
    platform::TDescriptor fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() >= 0 && platform::LockMadeByThisRun(fd.Get())) {
      lock = std::move(fd);
      return name;
    }
  }
}

}  // namespace

TSchemaPlace::TSchemaPlace(const fs::path& folder)
    : Root(folder.parent_path()), Below(folder.filename()) {}

TSchemaPlace::TSchemaPlace(fs::path root, fs::path below)
    : Root(std::move(root)), Below(std::move(below)) {}

void UnpackSchemaArchive(std::span<const unsigned char> archive, const TSchemaPlace& place) {
  ArchivePtr zip = OpenFromMemory(archive);
  const std::vector<Entry> entries = CheckedEntries(zip.get());
  const fs::path folder = MakeRealFolders(place);
  for (const Entry& entry : entries) {
    const fs::path relative(entry.name);
    MakeRealFolders({folder, entry.IsFolder() ? relative : relative.parent_path()});
    if (entry.IsFolder()) continue;
    platform::WriteFileSafely(folder / relative, ReadEntry(zip.get(), entry),
                              platform::TDurability::Cache, platform::TLinks::Keep);
  }
}

void UpdateSchemaFolder(const TSchemaPlace& place) {
  if (IsUpToDate(place)) return;
  const fs::path folder = MakeRealFolders(place);
  // The digest goes first, so that an unpacking cut short is never taken for a complete one;
  // what else stands at its name stays, and its write refuses it.
  const fs::path digest = folder / kDigestFileName;
  if (fs::is_regular_file(fs::symlink_status(digest))) fs::remove(digest);
  UnpackSchemaArchive(EmbeddedSchemaArchive(), place);
  platform::WriteFileSafely(digest, EmbeddedSchemaArchiveDigest(), platform::TDurability::Synced,
                            platform::TLinks::Keep);
}

void ExtrairSchemasTiss() {
  UpdateSchemaFolder(UserSchemaPlace());
}

TSchemaFolder::TSchemaFolder() : TSchemaFolder(UserSchemaPlace()) {}

TSchemaFolder::TSchemaFolder(const TSchemaPlace& preferred) {
  RemoveLeftPrivateFolders();
  try {
    UpdateSchemaFolder(preferred);
    FPath = preferred.Path();
    return;
  } catch (const std::exception&) {
    // Not writable: the schemas are in the program; unpack them where this run may write.
  }
  FPath = CreatePrivateFolder(FLock);
  FPrivate = true;
  try {
    UnpackSchemaArchive(EmbeddedSchemaArchive(), FPath);
  } catch (...) {
    Remove();
    throw;
  }
}

TSchemaFolder::~TSchemaFolder() {
  if (FPrivate) Remove();
}

void TSchemaFolder::Remove() noexcept {
  std::error_code ignored;
  fs::remove_all(FPath, ignored);
  FLock.Close();
}

}  // namespace vexa::tiss::schemas
