#include "xml/XmlTextReading.h"

#include "platform/Utf8.h"
#include "platform/Windows1252.h"

namespace vexa::xml {

TReadText ReadText(std::string&& bytes) {
  TReadText read;
  if (bytes.starts_with(kByteOrderMark)) {
    read.Reading.ByteOrderMark = true;
    bytes.erase(0, kByteOrderMark.size());
  }
  if (DeclaredEncoding(bytes).Encoding == TDeclaredEncoding::Utf8 &&
      platform::utf8::InvalidAt(bytes) == std::string::npos) {
    read.Reading.Codec = TTextCodec::Utf8;
    read.Text = std::move(bytes);
  } else {
    read.Text = platform::windows1252::ToUtf8(std::move(bytes));
  }
  return read;
}

TTextCodec WrittenCodec(TDeclaredEncoding encoding, TTextReading reading) {
  return reading.Codec == TTextCodec::Utf8 && encoding == TDeclaredEncoding::Utf8
             ? TTextCodec::Utf8
             : TTextCodec::Windows1252;
}

}  // namespace vexa::xml
