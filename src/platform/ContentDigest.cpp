/*
 * Hashes a whole byte string in one OpenSSL call and throws rather than hand back a digest that
 * was not completely written.
 */
#include "platform/ContentDigest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace vexa::platform {

TContentDigest TContentDigest::Of(std::string_view bytes) {
  TContentDigest digest;
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.Bytes.data(), &length, EVP_sha256(), nullptr) !=
          1 ||
      length != digest.Bytes.size()) {
    throw std::runtime_error("SHA-256 is not available");
  }
  return digest;
}

}  // namespace vexa::platform
