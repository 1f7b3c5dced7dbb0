#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// Reading and writing a user's files. WriteFileSafely is the only way the program and its tools
// write a user's file or settings: a failed write never leaves a truncated or half-written file
// in place of a good one.
namespace vexa::platform {

// Why a file could not be read or written: the system's error number, or one of the program's
// own refusals. ReasonText words it.
struct TFileReason {
  enum class TKind { System, NotRegular, TooLarge };
  TKind Kind = TKind::System;
  // errno, for System.
  int Errno = 0;
  // The largest size read, for TooLarge.
  std::uintmax_t Limit = 0;
};

// The reason in Portuguese, as a person reads it ("Permissão negada", "Não há espaço livre no
// disco").
std::string ReasonText(const TFileReason& reason);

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
  friend TReadableFile OpenRegularFile(const std::filesystem::path& file, std::uintmax_t maxSize);
  TReadableFile(std::filesystem::path file, int fd, std::uintmax_t size, std::uintmax_t maxSize);

  std::filesystem::path FFile;
  int FFd;
  std::uintmax_t FSize;
  std::uintmax_t FMaxSize;
};

// Opens a regular file (a symbolic link is followed). A directory, FIFO, device or socket is
// refused as "not a regular file" without being opened for long or read, so that /dev/zero or a
// FIFO never hangs the caller; so is a file larger than maxSize.
TReadableFile OpenRegularFile(const std::filesystem::path& file,
                              std::uintmax_t maxSize = kMaxReadSize);

// The bytes of a regular file, refused as OpenRegularFile refuses it.
std::string ReadRegularFile(const std::filesystem::path& file,
                            std::uintmax_t maxSize = kMaxReadSize);

// Replaces the file's content with bytes:
//  - a file that exists and that the user may not write (a read-only file, say) is refused with
//    the system's reason, as writing it in place would be, instead of being replaced;
//  - a symbolic link is followed and its final target is written; the link stays;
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
// TLinks::Replace is for files of the program's own in a folder of its own (the unpacked
// schemas): a symbolic link, or anything else that is no regular file, in the file's place is
// replaced by the file, never followed or written through.
enum class TDurability { Synced, Cache };
enum class TLinks { Follow, Replace };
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

}  // namespace vexa::platform
