#include "platform/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "platform/MemoryPages.h"
#include "platform/RemovedOnTermination.h"
#include "platform/RunLocks.h"

namespace vexa::platform {

namespace fs = std::filesystem;

namespace {

// The system's reasons that a person meets when a file is read or saved; any other keeps the
// system's own words.
struct TSystemReasonText {
  int Errno;
  const char* Portuguese;
};

constexpr TSystemReasonText kSystemReasons[] = {
    {EACCES, "Permissão negada"},
    {EPERM, "Operação não permitida"},
    {ENOENT, "O arquivo ou a pasta não existe"},
    {ENOTDIR, "Um nome do caminho não é uma pasta"},
    {EISDIR, "É uma pasta, não um arquivo"},
    {ENOSPC, "Não há espaço livre no disco"},
    {EDQUOT, "A cota de disco do usuário foi excedida"},
    {EROFS, "O disco ou a pasta só permite leitura"},
    {EFBIG, "O arquivo passa do tamanho máximo permitido"},
    {EIO, "Erro de leitura ou gravação no disco"},
    {ENAMETOOLONG, "O nome do arquivo é longo demais"},
    {ELOOP, "Há atalhos (links simbólicos) demais no caminho"},
    {ETXTBSY, "O arquivo está em uso"},
    {EBUSY, "O arquivo está em uso"},
    {EMFILE, "Há arquivos abertos demais"},
    {ENFILE, "Há arquivos abertos demais no sistema"},
    {ENOMEM, "Não há memória suficiente"},
};

}  // namespace

std::string EnglishReasonText(const TFileReason& reason) {
  switch (reason.Kind) {
    case TFileReason::TKind::NotRegular:
      return "not a regular file";
    case TFileReason::TKind::TooLarge:
      return fmt::format("larger than the {} bytes the program reads", reason.Limit);
    case TFileReason::TKind::ForeignLink:
      return "a link made by another user in a shared folder; not followed";
    case TFileReason::TKind::System:
      break;
  }
  return std::strerror(reason.Errno);
}

std::string ReasonText(const TFileReason& reason) {
  switch (reason.Kind) {
    case TFileReason::TKind::NotRegular:
      return "Não é um arquivo comum";
    case TFileReason::TKind::TooLarge:
      return fmt::format("O arquivo é maior que os {} bytes que o programa lê", reason.Limit);
    case TFileReason::TKind::ForeignLink:
      return "É um atalho (link simbólico) criado por outro usuário numa pasta compartilhada; "
             "não é seguido";
    case TFileReason::TKind::System:
      break;
  }
  for (const TSystemReasonText& text : kSystemReasons) {
    if (text.Errno == reason.Errno) return text.Portuguese;
  }
  return std::strerror(reason.Errno);
}

EFileError::EFileError(std::string_view action, const fs::path& file, TFileReason reason)
    : std::runtime_error(
          fmt::format("cannot {} {}: {}", action, file.string(), EnglishReasonText(reason))),
      FAction(action == "read" ? TAction::Read : TAction::Write),
      FFile(file),
      FReason(reason) {}

namespace {
// As the kernel's own limit on the links followed for one path.
constexpr int kMaxLinkHops = 40;
// Room left in a file name for the temporary file's dot, random part and suffix.
constexpr std::size_t kMaxTemporaryStem = 200;

TFileReason SystemReason(int error) {
  return {TFileReason::TKind::System, error};
}

TFileReason ReasonForSpecialFile(mode_t mode) {
  return S_ISDIR(mode) ? SystemReason(EISDIR) : TFileReason{TFileReason::TKind::NotRegular};
}

fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Refuses the link at current (whose status is link) unless MayFollowLink allows it.
void RequireFollowable(const fs::path& current, const struct stat& link, const fs::path& file) {
  struct stat folder {};
  if (::stat(FolderOf(current).c_str(), &folder) != 0) {
    throw EFileError("write", file, SystemReason(errno));
  }
  if (!MayFollowLink(link.st_uid, folder.st_uid, folder.st_mode, ::geteuid())) {
    throw EFileError("write", file, {TFileReason::TKind::ForeignLink});
  }
}

// The file that a chain of symbolic links ends at (the path itself when it is no link); that
// file need not exist yet.
fs::path LinkTarget(const fs::path& file) {
  fs::path current = file;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return current;
      throw EFileError("write", file, SystemReason(errno));
    }
    if (!S_ISLNK(status.st_mode)) return current;
    RequireFollowable(current, status, file);
    std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) throw EFileError("write", file, SystemReason(errno));
    link.resize(static_cast<std::size_t>(length));
    const fs::path next(link);
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  throw EFileError("write", file, SystemReason(ELOOP));
}

std::string RandomHex() {
  std::random_device random;
  const std::uint64_t value = (std::uint64_t{random()} << 32) | random();
  return fmt::format("{:016x}", value);
}

constexpr std::size_t kRandomHexLength = 16;
constexpr std::string_view kTemporarySuffix = ".tmp";

// The part of a temporary file's name before its random part: ".NAME." (NAME cut short).
std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string().substr(0, kMaxTemporaryStem) + ".";
}

bool IsTemporaryOf(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kRandomHexLength + kTemporarySuffix.size() ||
      !name.starts_with(prefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::string_view random = name.substr(prefix.size(), kRandomHexLength);
  return std::all_of(random.begin(), random.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the temporary files of target that earlier writes left when they were killed (they
// hold the user's data, as readable as the target was); those of writes in progress stay.
void RemoveLeftTemporaries(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  RemoveLeftByKilledRuns(FolderOf(target),
                         [&](std::string_view name) { return IsTemporaryOf(name, prefix); });
}

// The mode of a new file: 0666 less the umask, read without changing it (umask() would change it
// for every thread for a moment); 0600 when the system does not tell.
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Umask:")) {
      return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
  }
  return 0600;
}

// Removes the temporary file unless the rename has taken it; a signal that ends the run removes
// it too.
class TTemporaryFile {
 public:
  TTemporaryFile(fs::path path, TRemovedOnTermination removal)
      : FPath(std::move(path)), FRemoval(std::move(removal)) {}
  ~TTemporaryFile() {
    if (!FPath.empty()) ::unlink(FPath.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  const fs::path& Path() const { return FPath; }
  void Renamed() {
    FPath.clear();
    FRemoval.Release();
  }

 private:
  fs::path FPath;
  TRemovedOnTermination FRemoval;
};

// A new, empty file beside target whose name no other file has, readable by its owner only
// until it replaces the target, and locked while lock is open (see RunLocks.h); temporary takes
// it from the moment it exists. The lock is held through a descriptor of its own, so that the
// writing one may be closed before the rename and report what a deferred write may only report
// there.
int CreateTemporary(const fs::path& target, std::optional<TTemporaryFile>& temporary,
                    TDescriptor& lock) {
  const std::string prefix = TemporaryPrefix(target);
  for (;;) {
    // A signal that ends the run finds the file held from the moment it exists.
    const TTerminationDeferred deferred;
    const fs::path path =
        FolderOf(target) / fmt::format("{}{}{}", prefix, RandomHex(), kTemporarySuffix);
    TDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.Get() < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    TRemovedOnTermination removal(path);
    TDescriptor held(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (held.Get() < 0 && errno != ENOENT) {
      const int reason = errno;
      ::unlink(path.c_str());
      errno = reason;
      return -1;
    }
    // Gone or not to be locked: another run's cleaning took it for a left one.
    if (held.Get() < 0 || !LockMadeByThisRun(held.Get())) continue;
    lock = std::move(held);
    temporary.emplace(path, std::move(removal));
    return fd.Release();
  }
}

void WriteAll(int fd, std::string_view bytes, const fs::path& file) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw EFileError("write", file, SystemReason(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The owner first: a change of owner may clear the set-user-id bits that the mode then restores.
// Only the owner's super-user may give a file away, so a refusal leaves the writer's own.
void KeepOwnerAndMode(int fd, const struct stat& original, const fs::path& file) {
  if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
  }
  if (::fchmod(fd, original.st_mode & 07777) != 0) {
    throw EFileError("write", file, SystemReason(errno));
  }
}

// A folder's entries reach the disk only when the folder itself is flushed. Some file systems
// cannot flush a folder and say so with EINVAL; the rename holds there anyway.
void SyncFolder(const fs::path& target, const fs::path& file) {
  TDescriptor fd(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) throw EFileError("write", file, SystemReason(errno));
  if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
    throw EFileError("write", file, SystemReason(errno));
  }
}

}  // namespace

bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t user) {
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  return linkOwner == user || (folderMode & kShared) != kShared || linkOwner == folderOwner;
}

TReadableFile::TReadableFile(fs::path file, int fd, std::uintmax_t size, std::uintmax_t maxSize)
    : FFile(std::move(file)), FFd(fd), FSize(size), FMaxSize(maxSize) {}

TReadableFile::TReadableFile(TReadableFile&& other) noexcept
    : FFile(std::move(other.FFile)),
      FFd(std::exchange(other.FFd, -1)),
      FSize(other.FSize),
      FMaxSize(other.FMaxSize) {}

TReadableFile::~TReadableFile() {
  if (FFd >= 0) ::close(FFd);
}

namespace {

EFileError TooLarge(const fs::path& file, std::uintmax_t maxSize) {
  return EFileError("read", file, {TFileReason::TKind::TooLarge, 0, maxSize});
}

}  // namespace

TReadableFile OpenRegularFile(const fs::path& file, std::uintmax_t maxSize, TLinks links) {
  const auto fail = [&](TFileReason reason) { return EFileError("read", file, reason); };
  const bool follow = links == TLinks::Follow;
  struct stat status {};
  if ((follow ? ::stat(file.c_str(), &status) : ::lstat(file.c_str(), &status)) != 0) {
    throw fail(SystemReason(errno));
  }
  if (!S_ISREG(status.st_mode)) throw fail(ReasonForSpecialFile(status.st_mode));
  // Without O_NONBLOCK, opening a FIFO put in the file's place since the check would wait for a
  // writer; without O_NOFOLLOW, a link put there would be followed.
  TDescriptor fd(::open(file.c_str(),
                        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW)));
  if (fd.Get() < 0) {
    throw fail(errno == ELOOP && !follow ? TFileReason{TFileReason::TKind::NotRegular}
                                         : SystemReason(errno));
  }
  if (::fstat(fd.Get(), &status) != 0) throw fail(SystemReason(errno));
  if (!S_ISREG(status.st_mode)) throw fail(ReasonForSpecialFile(status.st_mode));
  if (static_cast<std::uintmax_t>(status.st_size) > maxSize) throw TooLarge(file, maxSize);
  return TReadableFile(file, fd.Release(), static_cast<std::uintmax_t>(status.st_size), maxSize);
}

std::string TReadableFile::ReadAll() && {
  const TDescriptor fd(std::exchange(FFd, -1));
  // Room for the size the file had when opened, filled through a small buffer that stays in the
  // cache: reading in place would need the room filled first, and so every fresh page of a large
  // file written twice. A file that grows meanwhile is read to its end.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(FSize));
  AdviseLargePages(bytes.data(), bytes.capacity());
  constexpr std::size_t kPiece = 128 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kPiece]);
  for (;;) {
    const ssize_t read = ::read(fd.Get(), buffer.get(), kPiece);
    if (read < 0) {
      if (errno == EINTR) continue;
      throw EFileError("read", FFile, SystemReason(errno));
    }
    if (read == 0) return bytes;
    const auto count = static_cast<std::size_t>(read);
    if (bytes.size() + count > FMaxSize) throw TooLarge(FFile, FMaxSize);
    bytes.append(buffer.get(), count);
  }
}

std::string ReadRegularFile(const fs::path& file, std::uintmax_t maxSize, TLinks links) {
  return OpenRegularFile(file, maxSize, links).ReadAll();
}

std::vector<fs::path> OwnFileNames(const fs::path& file) {
  std::vector<fs::path> names = {file};
  for (std::size_t number = 2; number <= kOwnFileNames; ++number) {
    names.push_back(file.parent_path() / fmt::format("{}-{}{}", file.stem().string(), number,
                                                     file.extension().string()));
  }
  return names;
}

namespace {

// What stands at the name, links not followed; nothing when nothing does (or it cannot be told).
std::optional<fs::file_type> Standing(const fs::path& name) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(name, error);
  if (error || !fs::exists(status)) return std::nullopt;
  return status.type();
}

}  // namespace

std::optional<fs::path> FoundOwnFile(const fs::path& file) {
  for (const fs::path& name : OwnFileNames(file)) {
    if (Standing(name) == fs::file_type::regular) return name;
  }
  return std::nullopt;
}

fs::path FreeOwnFileName(const fs::path& file) {
  for (const fs::path& name : OwnFileNames(file)) {
    const auto standing = Standing(name);
    if (!standing || *standing == fs::file_type::regular) return name;
  }
  return file;
}

struct TFileReplacement::TState {
  fs::path File;
  fs::path Target;
  TDurability Durability;
  // The target's owner and mode, when it is a regular file.
  std::optional<struct stat> Original;
  TDescriptor Lock{-1};
  TDescriptor Fd{-1};
  std::optional<TTemporaryFile> Temporary;
};

TFileReplacement::TFileReplacement(const fs::path& file, TDurability durability, TLinks links)
    : FState(std::make_unique<TState>()) {
  TState& state = *FState;
  state.File = file;
  state.Durability = durability;
  state.Target = links == TLinks::Follow ? LinkTarget(file) : file;
  const fs::path& target = state.Target;
  struct stat original {};
  const bool found = (links == TLinks::Follow ? ::stat(target.c_str(), &original)
                                              : ::lstat(target.c_str(), &original)) == 0;
  if (!found && errno != ENOENT) throw EFileError("write", file, SystemReason(errno));
  // What is no regular file in the place of one is never replaced by one.
  const bool exists = found && S_ISREG(original.st_mode);
  if (found && !exists) throw EFileError("write", file, ReasonForSpecialFile(original.st_mode));
  // The rename would replace what the folder allows; the file's own mode says whether the user
  // may change it. The super-user may, as the system lets it write the file itself.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    throw EFileError("write", file, SystemReason(errno));
  }
  if (exists) state.Original = original;

  RemoveLeftTemporaries(target);
  state.Fd = TDescriptor(CreateTemporary(target, state.Temporary, state.Lock));
  if (state.Fd.Get() < 0) throw EFileError("write", file, SystemReason(errno));
}

TFileReplacement::~TFileReplacement() = default;

int TFileReplacement::Descriptor() const {
  return FState->Fd.Get();
}

const fs::path& TFileReplacement::TemporaryPath() const {
  return FState->Temporary->Path();
}

void TFileReplacement::Commit() {
  TState& state = *FState;
  const fs::path& file = state.File;
  const int fd = state.Fd.Get();
  // After the content: a read-only mode would keep a writer that opens the file by its name out.
  if (state.Original) {
    KeepOwnerAndMode(fd, *state.Original, file);
  } else if (::fchmod(fd, NewFileMode()) != 0) {
    throw EFileError("write", file, SystemReason(errno));
  }
  const bool synced = state.Durability == TDurability::Synced;
  if (synced && ::fsync(fd) != 0) throw EFileError("write", file, SystemReason(errno));
  if (state.Fd.Close() != 0) throw EFileError("write", file, SystemReason(errno));
  if (::rename(state.Temporary->Path().c_str(), state.Target.c_str()) != 0) {
    throw EFileError("write", file, SystemReason(errno));
  }
  state.Temporary->Renamed();
  if (synced) SyncFolder(state.Target, file);
}

namespace {

// The target's content made by fill on a new temporary file beside it (its descriptor open for
// writing, and its name), then renamed over the target; false from fill keeps the target.
using TFill = std::function<bool(int fd, const fs::path& temporary)>;

bool ReplaceThroughTemporary(const fs::path& file, TDurability durability, TLinks links,
                             const TFill& fill) {
  TFileReplacement replacement(file, durability, links);
  if (!fill(replacement.Descriptor(), replacement.TemporaryPath())) return false;
  replacement.Commit();
  return true;
}

}  // namespace

void WriteFileSafely(const fs::path& file, std::string_view bytes, TDurability durability,
                     TLinks links) {
  ReplaceThroughTemporary(file, durability, links, [&](int fd, const fs::path&) {
    WriteAll(fd, bytes, file);
    return true;
  });
}

bool WriteFileSafelyThrough(const fs::path& file, const TPathWriter& write,
                            TDurability durability) {
  return ReplaceThroughTemporary(file, durability, TLinks::Follow,
                                 [&](int, const fs::path& temporary) { return write(temporary); });
}

bool WriteFileSafelyInPieces(const fs::path& file, const TPieceWriter& write,
                             TDurability durability) {
  return ReplaceThroughTemporary(file, durability, TLinks::Follow, [&](int fd, const fs::path&) {
    return write([&](std::string_view bytes) { WriteAll(fd, bytes, file); });
  });
}

}  // namespace vexa::platform
