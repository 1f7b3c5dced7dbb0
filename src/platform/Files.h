#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing a user's files. WriteFileSafely is the only way the program and its tools
// write a user's file or settings: a failed write never leaves a truncated or half-written file
// in place of a good one.
namespace vexa::platform {

// Why a file could not be read or written: the system's error number, or one of the program's
// own refusals. ReasonText words it.
struct TFileReason {
  // ForeignLink: a link that another user left in a shared folder (see MayFollowLink).
  enum class TKind { System, NotRegular, TooLarge, ForeignLink };
  TKind Kind = TKind::System;
  // errno, for System.
  int Errno = 0;
  // The largest size read, for TooLarge.
  std::uintmax_t Limit = 0;
};

// The reason in Portuguese, as a person reads it ("Permissão negada", "Não há espaço livre no
// disco").
std::string ReasonText(const TFileReason& reason);

// The reason in the system's English ("Permission denied"), as logs and the tools say it.
std::string EnglishReasonText(const TFileReason& reason);

// A file that cannot be read or written. what() is for logs, in English ("cannot read FILE:
// REASON"); what a person reads is composed from the action, the file and the reason.
class EFileError : public std::runtime_error {
 public:
  enum class TAction { Read, Write };

  // action: "read" or "write".
  EFileError(std::string_view action, const std::filesystem::path& file, TFileReason reason);

  TAction Action() const { return FAction; }
  const std::filesystem::path& File() const { return FFile; }
  const TFileReason& Reason() const { return FReason; }

 private:
  TAction FAction;
  std::filesystem::path FFile;
  TFileReason FReason;
};

// Larger files are refused before anything is read: the program holds a whole file in memory.
inline constexpr std::uintmax_t kMaxReadSize = std::uintmax_t{1} << 30;

// What a symbolic link at a file's name is to the program. Follow for the user's files and
// settings: a link the user made is followed. Keep for the program's own files among the user's
// (the unpacked schemas, the pending crash report, the station identifier, a downloaded
// package): what is no regular file at the name (a folder, a link, a FIFO) is the user's,
// neither followed nor replaced: a read refuses it as "not a regular file", a write as a read
// does, and the file takes another of its names (OwnFileNames) or another place.
enum class TLinks { Follow, Keep };

// A regular file opened for reading, with every check of ReadRegularFile but the read itself
// done: what is left may run on a worker. Closes the file when it goes.
class TReadableFile {
 public:
  TReadableFile(TReadableFile&& other) noexcept;
  TReadableFile& operator=(TReadableFile&&) = delete;
  ~TReadableFile();

  // The bytes, read to the file's end.
  std::string ReadAll() &&;

 private:
  friend TReadableFile OpenRegularFile(const std::filesystem::path& file, std::uintmax_t maxSize,
                                       TLinks links);
  TReadableFile(std::filesystem::path file, int fd, std::uintmax_t size, std::uintmax_t maxSize);

  std::filesystem::path FFile;
  int FFd;
  std::uintmax_t FSize;
  std::uintmax_t FMaxSize;
};

// The names that a file of the program's own (TLinks::Keep) may take, in order: its own, then
// "STEM-2.EXT" to "STEM-5.EXT" beside it.
inline constexpr std::size_t kOwnFileNames = 5;
std::vector<std::filesystem::path> OwnFileNames(const std::filesystem::path& file);
// The first of them where a regular file stands, which is where the file was written; nothing
// when none is.
std::optional<std::filesystem::path> FoundOwnFile(const std::filesystem::path& file);
// The first of them where nothing, or a regular file, stands, which is where the file goes; its
// own name when every one is taken (its write then fails with the reason).
std::filesystem::path FreeOwnFileName(const std::filesystem::path& file);

// Opens a regular file. A directory, FIFO, device or socket is refused as "not a regular file"
// without being opened for long or read, so that /dev/zero or a FIFO never hangs the caller; so
// is a file larger than maxSize.
TReadableFile OpenRegularFile(const std::filesystem::path& file,
                              std::uintmax_t maxSize = kMaxReadSize, TLinks links = TLinks::Follow);

// The bytes of a regular file, refused as OpenRegularFile refuses it.
std::string ReadRegularFile(const std::filesystem::path& file,
                            std::uintmax_t maxSize = kMaxReadSize, TLinks links = TLinks::Follow);

// Whether a write follows a symbolic link, as the kernel's protected_symlinks follows one when
// it opens a path: in a folder that others may write and that has the sticky bit (the system's
// temporary folder, a shared drop folder), only a link owned by the user or by the folder's
// owner; in any other folder, every link. The program resolves a written file's links itself,
// so the kernel is never asked.
bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t user);

// Replaces the file's content with bytes:
//  - a file that exists and that the user may not write (a read-only file, say) is refused with
//    the system's reason, as writing it in place would be, instead of being replaced;
//  - a symbolic link is followed and its final target is written; the link stays (with
//    TLinks::Follow). A link that MayFollowLink refuses raises EFileError (ForeignLink) before
//    anything is written;
//  - the bytes go to a temporary file with a unique name in the target's folder (nothing of the
//    user's is ever overwritten or deleted), readable by its owner only, flushed to disk, given
//    the target's mode (and owner where the system allows it; a new file gets the umask's mode),
//    then renamed over the target and the folder flushed;
//  - temporary files of the same target that earlier writes left when they were killed are
//    removed first (those of writes still in progress stay);
//  - any failure raises EFileError with the system's reason, after removing the temporary file;
//    the target is then as it was.
// A target that is a hard link gets a new file under its name: its other names keep the old
// content.
//
// TDurability::Cache leaves out the two flushes to disk, for files that the program can make
// again and writes by the hundred (the unpacked schemas): a crash may then lose the new content,
// never leave a mix of old and new.
//
// TLinks::Keep is for the program's own files (see TLinks).
enum class TDurability { Synced, Cache };
void WriteFileSafely(const std::filesystem::path& file, std::string_view bytes,
                     TDurability durability = TDurability::Synced, TLinks links = TLinks::Follow);

// The same for a writer that writes only to a path of its own: write fills the temporary file
// (it exists, empty, when write is called), which then replaces the target as above; whatever
// write raises, and false from it (cancelled), leave the target as it was, the temporary file
// removed. The result is write's.
using TPathWriter = std::function<bool(const std::filesystem::path& temporary)>;
bool WriteFileSafelyThrough(const std::filesystem::path& file, const TPathWriter& write,
                            TDurability durability = TDurability::Synced);

// The same for content made in pieces, so that it is never held whole: write hands each piece to
// the sink, which appends it to the temporary file and raises EFileError when the system refuses
// it (a full disk, the file-size limit). When write returns false (cancelled), the target stays
// as it was and the temporary file goes; the result is write's.
using TByteSink = std::function<void(std::string_view bytes)>;
using TPieceWriter = std::function<bool(const TByteSink& sink)>;
bool WriteFileSafelyInPieces(const std::filesystem::path& file, const TPieceWriter& write,
                             TDurability durability = TDurability::Synced);

// The same for content that arrives over time, on the caller's own schedule (a download): made,
// it has done the checks of WriteFileSafely and holds the new, empty temporary file, open for
// writing; Commit replaces the target with it. A replacement that goes uncommitted removes its
// temporary file and leaves the target as it was. Raises EFileError as WriteFileSafely does.
class TFileReplacement {
 public:
  TFileReplacement(const std::filesystem::path& file, TDurability durability, TLinks links);
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // The temporary file's descriptor, open for writing until Commit.
  int Descriptor() const;
  const std::filesystem::path& TemporaryPath() const;
  void Commit();

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};

}  // namespace vexa::platform
