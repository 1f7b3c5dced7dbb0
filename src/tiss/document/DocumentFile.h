#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Files.h"

// A TISS document's file: bytes in Windows-1252 on disk, UTF-8 text in the program. The encoding
// that the XML declaration names is not consulted on reading, and no byte-order mark is
// recognised: a UTF-8 file reads with each accent as two characters, and its hash still matches
// its bytes.
namespace vexa::tiss::document {

// The text of a regular file. Raises platform::EFileError ("cannot read FILE: REASON") for a
// missing, unreadable, special (directory, FIFO, device) or oversized file.
std::string ReadDocument(const std::filesystem::path& file);
// The same of a file already opened, with only the read left to fail.
std::string ReadDocument(platform::TReadableFile file);
// The text of a document's bytes, read as a file is.
std::string DocumentTextOfBytes(std::string bytes);

// The bytes the text is written as: Windows-1252 (characters it lacks become "?"), after each
// character that the encoding the XML declaration names cannot carry as such a byte became a
// character reference where one may stand (xml::CarriedText): a UTF-8 file keeps its own bytes,
// and an accent typed into it is written "&#201;".
std::string DocumentBytes(std::string_view text);

// Writes DocumentBytes through the safe write: the file keeps its mode and links; a failure
// raises platform::EFileError and leaves it as it was.
void SaveDocument(const std::filesystem::path& file, std::string_view text);

}  // namespace vexa::tiss::document
