#include "tiss/document/DocumentFile.h"

#include "platform/Files.h"
#include "platform/Windows1252.h"

namespace vexa::tiss::document {

std::string ReadDocument(const std::filesystem::path& file) {
  return ReadDocument(platform::OpenRegularFile(file));
}

std::string ReadDocument(platform::TReadableFile file) {
  return platform::windows1252::ToUtf8(std::move(file).ReadAll());
}

void SaveDocument(const std::filesystem::path& file, std::string_view text) {
  platform::WriteFileSafely(file, platform::windows1252::FromUtf8(text));
}

}  // namespace vexa::tiss::document
