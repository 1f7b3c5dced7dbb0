/*
 * Turns a tool's operands into text and checks the paths it is given before they are used. A
 * document arrives as raw bytes from standard input or through the document reader, and both give
 * a text paired with its reading. That reading is then put into a validation setup, so the text is
 * validated as it was decoded. Failures to read standard input or find a folder are thrown as file
 * errors, while an output that would overwrite its input is returned as text for the caller to
 * print.
 */
#include "ToolInput.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "CommandLine.h"
#include "platform/Files.h"
#include "tiss/document/DocumentFile.h"

namespace vexa::tools {

namespace {

constexpr std::string_view kStandardInputName = "standard input";

// Standard input to its end, refused as soon as it would pass the size limit of a file. The
// room for it doubles from the size of one read, a power of two as the limit is, so that it
// lands on the limit and never grows past it.
std::string ReadStandardInput() {
  static_assert((platform::kMaxReadSize & (platform::kMaxReadSize - 1)) == 0);
  char buffer[64 * 1024];
  std::string bytes;
  bytes.reserve(sizeof buffer);
  while (true) {
    const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (read == 0) return bytes;
    if (read < 0) {
      // A signal arrived before any byte was read, so nothing is lost by trying again.
      if (errno == EINTR) continue;
      throw platform::EFileError("read", kStandardInputName, platform::TFileReason{.Errno = errno});
    }
    const auto count = static_cast<std::size_t>(read);
    // Subtracting keeps the test from overflowing: the size never exceeds the limit here, and
    // input of exactly the limit is accepted.
    if (count > platform::kMaxReadSize - bytes.size()) {
      throw platform::EFileError(
          "read", kStandardInputName,
          platform::TFileReason{.Kind = platform::TFileReason::TKind::TooLarge,
                                .Limit = platform::kMaxReadSize});
    }
    // One doubling is enough, as a read never exceeds the starting capacity: 65536 bytes held plus
    // 1 read reserves 131072.
    if (bytes.size() + count > bytes.capacity()) bytes.reserve(2 * bytes.capacity());
    bytes.append(buffer, count);
  }
}

}  // namespace

xml::TReadText ReadDocumentOperand(std::string_view operand) {
  if (operand == kStandardStream) return xml::ReadText(ReadStandardInput());
  return tiss::document::ReadDocument(std::filesystem::path(operand));
}

// Works on its own copy, so one setup can serve many files, even from several threads.
tiss::document::TValidationSetup SetupOfRead(tiss::document::TValidationSetup setup,
                                             xml::TTextReading reading) {
  setup.Reading = reading;
  return setup;
}

std::optional<std::string> OutputOverInput(std::string_view input,
                                           const std::filesystem::path& output) {
  struct stat written {};
  if (::stat(output.c_str(), &written) != 0) return std::nullopt;
  struct stat read {};
  // With "-", the descriptor shows which file the shell redirected. The view is copied because
  // stat needs a terminated string.
  const int found = input == kStandardStream ? ::fstat(STDIN_FILENO, &read)
                                             : ::stat(std::string(input).c_str(), &read);
  // Inode numbers are unique only within a device, so both must match.
  if (found != 0 || read.st_dev != written.st_dev || read.st_ino != written.st_ino) {
    return std::nullopt;
  }
  return fmt::format("{}: is the input file; choose another output", output.string());
}

std::string SchemaFileErrorText(const xml::EXmlSchemaFileError& error) {
  return fmt::format("cannot read {}: {}", error.File().string(), error.Reason());
}

void RequireFolder(const std::filesystem::path& folder) {
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (std::filesystem::is_directory(status)) return;
  // An existing non-folder gives ENOTDIR; otherwise the lookup's own error is kept, with ENOENT if
  // it set none.
  const int reason = std::filesystem::exists(status) ? ENOTDIR : error ? error.value() : ENOENT;
  throw platform::EFileError("read", folder, platform::TFileReason{.Errno = reason});
}

}  // namespace vexa::tools
