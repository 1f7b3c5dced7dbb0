#include "xml/XmlTextReading.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"

namespace vexa::xml {
namespace {

namespace utf8 = platform::utf8;

struct TWideForm {
  TWideEncoding Encoding;
  std::string_view Mark;  // its bytes
  TWideEncodingName Name;
  std::size_t UnitSize;
  bool BigEndian;
};
// UTF-32LE's mark begins with UTF-16LE's: it comes first.
constexpr TWideForm kWideForms[] = {
    {TWideEncoding::Utf32LE, {"\xFF\xFE\0\0", 4}, {"UTF-32LE", "FF FE 00 00"}, 4, false},
    {TWideEncoding::Utf32BE, {"\0\0\xFE\xFF", 4}, {"UTF-32BE", "00 00 FE FF"}, 4, true},
    {TWideEncoding::Utf16LE, "\xFF\xFE", {"UTF-16LE", "FF FE"}, 2, false},
    {TWideEncoding::Utf16BE, "\xFE\xFF", {"UTF-16BE", "FE FF"}, 2, true},
};

constexpr char32_t kReplacement = 0xFFFD;

// The code unit of a wide form at a byte offset.
char32_t UnitAt(std::string_view bytes, std::size_t at, const TWideForm& form) {
  char32_t unit = 0;
  for (std::size_t i = 0; i < form.UnitSize; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    unit |= char32_t{byte} << (8 * (form.BigEndian ? form.UnitSize - 1 - i : i));
  }
  return unit;
}

bool Within(char32_t unit, char32_t first, char32_t last) {
  return unit >= first && unit <= last;
}

// The UTF-8 text of the bytes after a wide form's mark; a unit that makes no character (a lone
// surrogate, a value past Unicode, a unit cut short by the end) is read as U+FFFD.
std::string DecodedWide(std::string_view bytes, const TWideForm& form) {
  const std::size_t size = form.UnitSize;
  std::string text;
  text.reserve(bytes.size() / size);
  std::size_t at = 0;
  for (; at + size <= bytes.size(); at += size) {
    char32_t c = UnitAt(bytes, at, form);
    const char32_t next = at + 2 * size <= bytes.size() ? UnitAt(bytes, at + size, form) : 0;
    // A high surrogate and a low one make one character.
    if (size == 2 && Within(c, 0xD800, 0xDBFF) && Within(next, 0xDC00, 0xDFFF)) {
      c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
      at += size;
    } else if (Within(c, 0xD800, 0xDFFF) || c > 0x10FFFF) {
      c = kReplacement;
    }
    utf8::Append(text, c);
  }
  if (at < bytes.size()) utf8::Append(text, kReplacement);
  return text;
}

// The UTF-8 text of bytes that are UTF-8 but for stray bytes, each read as its Windows-1252
// character (one above ASCII), whose ordinals among the text's characters above ASCII go to
// strays.
std::string WithStrayBytes(std::string_view bytes, TRepeatedPlaces& strays) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  std::size_t aboveAscii = 0;
  for (std::size_t pos = 0; pos < bytes.size(); ++aboveAscii) {
    const std::size_t ascii = utf8::AsciiRunEnd(bytes, pos);
    text += bytes.substr(pos, ascii - pos);
    pos = ascii;
    if (pos == bytes.size()) break;
    const std::size_t start = pos;
    if (utf8::Next(bytes, pos) != utf8::kInvalid) {
      text += bytes.substr(start, pos - start);
    } else {
      strays.Add(aboveAscii);
      text += platform::windows1252::ToUtf8(bytes.substr(start, 1));
    }
  }
  return text;
}

bool IsHigh(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// FNV-1a, 64 bits.
constexpr std::uint64_t kDigestBasis = 0xCBF29CE484222325;
constexpr std::uint64_t kDigestPrime = 0x100000001B3;

// Walks the characters above ASCII of a UTF-8 text in order, handing visit the ordinal and the
// offset of each; their count and the digest of their bytes, which alone spell them (UTF-8 is
// self-synchronising), without ordinals.
template <typename TVisit>
TStrayBytes AboveAscii(std::string_view text, TVisit&& visit) {
  TStrayBytes above{{}, 0, kDigestBasis};
  for (std::size_t pos = utf8::AsciiRunEnd(text, 0); pos < text.size();
       pos = utf8::AsciiRunEnd(text, pos)) {
    for (; pos < text.size() && IsHigh(text[pos]); ++pos) {
      const auto byte = static_cast<unsigned char>(text[pos]);
      if (!utf8::IsContinuation(byte)) visit(above.AboveAscii++, pos);
      above.Digest = (above.Digest ^ byte) * kDigestPrime;
    }
  }
  return above;
}

}  // namespace

TReadText ReadText(std::string&& bytes) {
  TReadText read;
  const auto* wide =
      std::find_if(std::begin(kWideForms), std::end(kWideForms),
                   [&](const TWideForm& form) { return bytes.starts_with(form.Mark); });
  if (wide != std::end(kWideForms)) {
    read.Reading.Codec = TTextCodec::Utf8;
    read.Reading.Wide = wide->Encoding;
    read.Text = DecodedWide(std::string_view(bytes).substr(wide->Mark.size()), *wide);
    return read;
  }
  if (bytes.starts_with(kByteOrderMark)) {
    read.Reading.ByteOrderMark = true;
    bytes.erase(0, kByteOrderMark.size());
  }
  if (DeclaredEncoding(bytes).Encoding != TDeclaredEncoding::Utf8) {
    read.Text = platform::windows1252::ToUtf8(std::move(bytes));
    return read;
  }
  read.Reading.Codec = TTextCodec::Utf8;
  if (utf8::InvalidAt(bytes) == std::string::npos) {
    read.Text = std::move(bytes);
  } else {
    TRepeatedPlaces strays;
    read.Text = WithStrayBytes(bytes, strays);
    read.Reading.StrayBytes = AboveAscii(read.Text, [](std::size_t, std::size_t) {});
    read.Reading.StrayBytes.Ordinals = std::move(strays);
  }
  return read;
}

TRepeatedPlaces StrayByteOffsets(std::string_view text, const TTextReading& reading) {
  const TStrayBytes& read = reading.StrayBytes;
  const std::vector<std::size_t>& ordinals = read.Ordinals.First();
  if (ordinals.empty()) return {};
  TRepeatedPlaces offsets;
  const TStrayBytes above = AboveAscii(text, [&](std::size_t ordinal, std::size_t offset) {
    const std::size_t next = offsets.Count();
    if (next < ordinals.size() && ordinals[next] == ordinal) offsets.Add(offset);
  });
  if (above.AboveAscii != read.AboveAscii || above.Digest != read.Digest) return {};
  // Those past the ones the reading keeps are as many as the file had.
  offsets.AddUnkept(read.Ordinals.Count() - offsets.Count());
  return offsets;
}

TWideEncodingName NameOf(TWideEncoding encoding) {
  for (const TWideForm& form : kWideForms) {
    if (form.Encoding == encoding) return form.Name;
  }
  return {};
}

TTextCodec WrittenCodec(TDeclaredEncoding encoding, const TTextReading& reading) {
  return reading.Codec == TTextCodec::Utf8 && encoding == TDeclaredEncoding::Utf8
             ? TTextCodec::Utf8
             : TTextCodec::Windows1252;
}

}  // namespace vexa::xml
