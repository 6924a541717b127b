#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvo::server::security {

// Randomness for secrets (session tokens, cloud keys, upload tokens), from the operating
// system's CSPRNG through OpenSSL.
class Random {
 public:
  // `count` random bytes; throws std::runtime_error if the generator fails.
  static std::vector<unsigned char> bytes(size_t count);
  // `count` random bytes as URL-safe Base64 without padding (letters, digits, "-", "_").
  static std::string urlSafeToken(size_t count);
};

}  // namespace orvo::server::security
