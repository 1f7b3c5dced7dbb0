/*
 * Pads, trims and cleans UTF-8 texts character by character. Most functions decode the text to
 * UTF-32, work on whole characters and encode the result again, so that an accented letter counts
 * as one place when filling. The padding functions all end in Padded, which trims first. The digit
 * functions skip the decoding.
 */
#include "app/util/StringUtils.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "tiss/model/Formatador.h"

namespace zelvano {

namespace utf8 = vexa::platform::utf8;

namespace {

std::u32string Decoded(std::string_view text) {
  std::u32string characters;
  // Next moves pos past the character it reads, so the loop has no step of its own.
  for (std::size_t pos = 0; pos < text.size();) characters += utf8::Next(text, pos);
  return characters;
}

std::string Encoded(std::u32string_view characters) {
  std::string text;
  for (const char32_t c : characters) utf8::Append(text, c);
  return text;
}

// Blanks and control characters, as trimming sees them.
bool IsTrimmed(char32_t c) {
  return c <= U' ';
}

std::u32string Trimmed(std::string_view text) {
  std::u32string characters = Decoded(text);
  const auto first = std::find_if_not(characters.begin(), characters.end(), IsTrimmed);
  // base() of the reverse search points just past the last kept character. For a text of blanks
  // alone, first is the end and last the beginning, so the test below gives an empty text.
  const auto last = std::find_if_not(characters.rbegin(), characters.rend(), IsTrimmed).base();
  return first < last ? std::u32string(first, last) : std::u32string();
}

std::string Padded(std::string_view text, int qtd, char32_t fill, bool atStart) {
  std::u32string characters = Trimmed(text);
  // qtd is tested before the cast because a negative value would become a huge size. "7" filled at
  // the start with "0" to 3 gives "007"; a qtd of 0 or less only trims.
  if (qtd > 0 && characters.size() < static_cast<std::size_t>(qtd)) {
    const std::u32string filling(static_cast<std::size_t>(qtd) - characters.size(), fill);
    characters = atStart ? filling + characters : characters + filling;
  }
  return Encoded(characters);
}

// Lower case of ASCII and of the Latin-1 capitals.
char32_t Lowered(char32_t c) {
  // Both ranges lie 0x20 below their lower case: 0xC9 becomes 0xE9. 0xD7, the multiplication sign,
  // sits among the capitals and has no lower case.
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

struct TAccentRow {
  char Plain;
  std::u32string_view Accented;
};

constexpr TAccentRow kAccentTable[] = {
    {'A', U"ÀÁÂÃÄÅ"}, {'a', U"àáâãäåª"}, {'E', U"ÈÉÊË"},     {'e', U"èéêë"}, {'I', U"ÌÍÎÏ"},
    {'i', U"ìíîï"},   {'O', U"ÒÓÔÕÖØ"},  {'o', U"òóôõöø°º"}, {'U', U"ÙÚÛÜ"}, {'u', U"ùúûü"},
    {'S', U"Š"},      {'s', U"š"},       {'Z', U"Ž"},        {'z', U"ž"},    {'Y', U"ŸÝ"},
    {'y', U"ýÿ"},     {'C', U"Ç"},       {'c', U"ç"},        {'N', U"Ñ"},    {'n', U"ñ"},
    {'1', U"¹"},      {'2', U"²"},       {'3', U"³"},
};

}  // namespace

std::string TStringUtils::lpad(std::string_view Str, int qtd, char32_t caractere) {
  return Padded(Str, qtd, caractere, true);
}

std::string TStringUtils::rpad(std::string_view Str, int qtd, char32_t caractere) {
  return Padded(Str, qtd, caractere, false);
}

std::string TStringUtils::PreencheZeros(std::string_view Str, int qtd) {
  return lpad(Str, qtd, U'0');
}

std::string TStringUtils::PreencheEspacos(std::string_view Str, int qtd) {
  return lpad(Str, qtd, U' ');
}

std::string TStringUtils::PreencheZerosDireita(std::string_view Str, int qtd) {
  return rpad(Str, qtd, U'0');
}

std::string TStringUtils::PrimeiraLetraMaiuscula(std::string_view Str) {
  std::u32string characters = Trimmed(Str);
  std::transform(characters.begin(), characters.end(), characters.begin(), Lowered);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // Only a blank opens a word, so "ANA-MARIA SILVA" becomes "Ana-maria Silva".
    const bool startsWord = i == 0 || characters[i - 1] == U' ';
    if (startsWord && characters[i] >= U'a' && characters[i] <= U'z') characters[i] -= 0x20;
  }
  return Encoded(characters);
}

bool TStringUtils::HaveNumber(std::string_view AString) {
  // Bytes can be tested without decoding: in UTF-8 the bytes of a character beyond ASCII are all
  // 0x80 or above and never look like a digit.
  return std::any_of(AString.begin(), AString.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TStringUtils::getOnlyNumbers(std::string_view AString) {
  return vexa::tiss::TFormatador::GetSomenteNumeros(AString);
}

std::string TStringUtils::StripNonAnsiChars(std::string_view AStr,
                                            std::u32string_view AIgnoreChars) {
  std::u32string kept;
  for (const char32_t c : Decoded(AStr)) {
    const bool plain = c >= U' ' && c <= 127;
    // Being listed in AIgnoreChars exempts a character from removal. A tab, for one, is dropped
    // unless listed.
    const bool ignored = c <= 255 && AIgnoreChars.find(c) != std::u32string_view::npos;
    if (plain || ignored) kept += c;
  }
  return Encoded(kept);
}

std::string TStringUtils::RemoveAccentedChars(std::string_view AInput) {
  std::u32string characters = Decoded(AInput);
  for (char32_t& c : characters) {
    // Each match swaps one character for one, so the count of characters stays the same. A letter
    // followed by a separate combining accent matches no row and stays as it is.
    for (const TAccentRow& row : kAccentTable) {
      if (row.Accented.find(c) != std::u32string_view::npos) {
        c = static_cast<char32_t>(row.Plain);
        break;
      }
    }
  }
  return Encoded(characters);
}

}  // namespace zelvano
