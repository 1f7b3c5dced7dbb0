#include "tiss/document/DocumentFile.h"

#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "xml/XmlCarriedText.h"

namespace vexa::tiss::document {

std::string ReadDocument(const std::filesystem::path& file) {
  return ReadDocument(platform::OpenRegularFile(file));
}

std::string ReadDocument(platform::TReadableFile file) {
  return DocumentTextOfBytes(std::move(file).ReadAll());
}

std::string DocumentTextOfBytes(std::string bytes) {
  return platform::windows1252::ToUtf8(std::move(bytes));
}

std::string DocumentBytes(std::string_view text) {
  const xml::TCarriedText carried = xml::CarriedText(text);
  return platform::windows1252::FromUtf8(carried.Spelled ? *carried.Spelled : text);
}

void SaveDocument(const std::filesystem::path& file, std::string_view text) {
  platform::WriteFileSafely(file, DocumentBytes(text));
}

}  // namespace vexa::tiss::document
