/*
 * Digests UTF-8 text with OpenSSL's MD5, first converting non-ASCII pieces to single-byte
 * characters when Ansi is asked for. A digest object takes its Add calls in text order and then
 * one Hex, which finalizes the context, so nothing may be added or read from it afterwards.
 * TCryptography::MD5 runs that sequence for a single text.
 */
#include "tiss/validation/Cryptography.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "platform/Windows1252.h"

namespace vexa::cryptography {

TMd5Digest::TMd5Digest(TEncoding encoding) : FEncoding(encoding), FContext(EVP_MD_CTX_new()) {
  if (!FContext || EVP_DigestInit_ex(FContext, EVP_md5(), nullptr) != 1) {
    // A constructor that throws gets no destructor call, so the context is freed here; freeing
    // null does nothing.
    EVP_MD_CTX_free(FContext);
    throw std::runtime_error("MD5 digest failed");
  }
}

TMd5Digest::~TMd5Digest() {
  EVP_MD_CTX_free(FContext);
}

void TMd5Digest::Add(std::string_view text) {
  int added = 0;
  // Most values are ASCII, which needs no encoding.
  if (FEncoding == TEncoding::Ansi && !platform::windows1252::IsAscii(text)) {
    const std::string bytes = platform::windows1252::FromUtf8AsLatin1(text);
    added = EVP_DigestUpdate(FContext, bytes.data(), bytes.size());
  } else {
    added = EVP_DigestUpdate(FContext, text.data(), text.size());
  }
  if (added != 1) throw std::runtime_error("MD5 digest failed");
}

std::string TMd5Digest::Hex() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(FContext, digest.data(), &length) != 1) {
    throw std::runtime_error("MD5 digest failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: the byte 0x3A gives "3a".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

std::string TCryptography::MD5(std::string_view text, TEncoding encoding) {
  TMd5Digest digest(encoding);
  digest.Add(text);
  return digest.Hex();
}

}  // namespace vexa::cryptography
