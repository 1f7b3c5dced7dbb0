#include "tiss/validation/Cryptography.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "platform/Windows1252.h"

namespace vexa::cryptography {

std::string TCryptography::MD5(std::string_view text, TEncoding encoding) {
  const std::string bytes =
      encoding == TEncoding::Ansi ? platform::windows1252::FromUtf8(text) : std::string(text);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 digest failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace vexa::cryptography
