#include "ToolInput.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "CommandLine.h"
#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "tiss/document/DocumentFile.h"

namespace vexa::tools {

namespace {

constexpr std::string_view kStandardInputName = "standard input";

// Standard input to its end, refused past the size limit of a file.
std::string ReadStandardInput() {
  std::string bytes;
  char buffer[64 * 1024];
  while (true) {
    const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (read == 0) return bytes;
    if (read < 0) {
      if (errno == EINTR) continue;
      throw platform::EFileError("read", kStandardInputName, platform::TFileReason{.Errno = errno});
    }
    bytes.append(buffer, static_cast<std::size_t>(read));
    if (bytes.size() > platform::kMaxReadSize) {
      throw platform::EFileError(
          "read", kStandardInputName,
          platform::TFileReason{.Kind = platform::TFileReason::TKind::TooLarge,
                                .Limit = platform::kMaxReadSize});
    }
  }
}

}  // namespace

std::string ReadDocumentOperand(std::string_view operand) {
  if (operand == kStandardStream) return platform::windows1252::ToUtf8(ReadStandardInput());
  return tiss::document::ReadDocument(std::filesystem::path(operand));
}

void RequireFolder(const std::filesystem::path& folder) {
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (std::filesystem::is_directory(status)) return;
  const int reason = std::filesystem::exists(status) ? ENOTDIR : error ? error.value() : ENOENT;
  throw platform::EFileError("read", folder, platform::TFileReason{.Errno = reason});
}

}  // namespace vexa::tools
