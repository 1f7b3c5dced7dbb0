/*
 * Carries a document between its bytes on disk and the program's text. Reading takes the file's
 * bytes whole and decodes them with xml::ReadText. Writing encodes through DocumentBytes, then
 * decodes the result again, so the caller goes on with what the bytes say rather than the text it
 * passed in.
 */
#include "tiss/document/DocumentFile.h"

#include "platform/Files.h"
#include "platform/Windows1252.h"
#include "xml/XmlCarriedText.h"
#include "xml/XmlDeclaredEncoding.h"

namespace vexa::tiss::document {

xml::TReadText ReadDocument(const std::filesystem::path& file) {
  return xml::ReadText(platform::ReadRegularFile(file));
}

TDocumentOnDisk ReadDocumentOnDisk(platform::TReadableFile file) {
  std::string bytes = std::move(file).ReadAll();
  // Taken before the bytes are moved into ReadText.
  const platform::TContentDigest digest = platform::TContentDigest::Of(bytes);
  return {xml::ReadText(std::move(bytes)), digest};
}

std::string DocumentBytes(std::string_view text, xml::TTextReading reading) {
  std::string bytes(reading.ByteOrderMark ? xml::kByteOrderMark : std::string_view());
  if (xml::WrittenCodec(xml::DeclaredEncoding(text).Encoding, reading) == xml::TTextCodec::Utf8) {
    return bytes.append(text);
  }
  const xml::TCarriedText carried = xml::CarriedText(text, reading);
  return bytes.append(platform::windows1252::FromUtf8(carried.Spelled ? *carried.Spelled : text));
}

TWrittenDocument WrittenDocument(std::string_view text, xml::TTextReading reading) {
  std::string bytes = DocumentBytes(text, reading);
  // ReadText gets a copy here because the bytes themselves also go to the caller.
  xml::TReadText readBack = xml::ReadText(std::string(bytes));
  return {std::move(bytes), std::move(readBack)};
}

TDocumentOnDisk SaveDocument(const std::filesystem::path& file, std::string_view text,
                             xml::TTextReading reading) {
  // The bytes themselves are read back once written, without a copy of a large file's.
  std::string bytes = DocumentBytes(text, reading);
  // A failed write raises here, before a digest or text is returned for bytes that the file does
  // not hold.
  platform::WriteFileSafely(file, bytes);
  const platform::TContentDigest digest = platform::TContentDigest::Of(bytes);
  return {xml::ReadText(std::move(bytes)), digest};
}

}  // namespace vexa::tiss::document
