#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ContentDigest.h"
#include "platform/Files.h"
#include "xml/XmlTextReading.h"

// A TISS document's file: its bytes on disk, read as xml::ReadText decides (UTF-8 when the file
// declares UTF-8 or nothing, Windows-1252 otherwise), UTF-8 text in the program; written back
// the way it was read.
namespace vexa::tiss::document {

// The text of a regular file and how it was read. Raises platform::EFileError ("cannot read
// FILE: REASON") for a missing, unreadable, special (directory, FIFO, device) or oversized file.
xml::TReadText ReadDocument(const std::filesystem::path& file);

// A document as its file held it: the text its bytes read as, and the digest of those bytes,
// which tells later whether the file still holds them.
struct TDocumentOnDisk {
  xml::TReadText Read;
  platform::TContentDigest Digest;
};
// The document of a file already opened, with only the read left to fail.
TDocumentOnDisk ReadDocumentOnDisk(platform::TReadableFile file);

// The bytes the text is written as, after the byte-order mark of a file that had one: the text
// itself when it was read as UTF-8 and still declares UTF-8 (an untouched file comes out byte
// for byte); otherwise Windows-1252, after each character that the encoding the XML declaration
// names cannot carry as such a byte became a character reference where one may stand
// (xml::CarriedText): a character Windows-1252 lacks is written "&#20013;", and one where no
// reference may stand (a comment, a name) becomes "?".
// A text made in the program is as one read in Windows-1252.
std::string DocumentBytes(std::string_view text, xml::TTextReading reading = {});

// A text made ready for writing: its bytes (DocumentBytes), and the document they read back as
// (xml::ReadText), which is the document from then on: a character that could not be written
// as it was (a "?") reads back as what was written, and the reading is that of these bytes, not
// the one the text was read with.
struct TWrittenDocument {
  std::string Bytes;
  xml::TReadText ReadBack;
};
TWrittenDocument WrittenDocument(std::string_view text, xml::TTextReading reading = {});

// Writes DocumentBytes through the safe write and gives the document the bytes written read back
// as (see TWrittenDocument), with their digest: the file keeps its mode and links; a failure
// raises platform::EFileError and leaves it as it was.
TDocumentOnDisk SaveDocument(const std::filesystem::path& file, std::string_view text,
                             xml::TTextReading reading = {});

}  // namespace vexa::tiss::document
