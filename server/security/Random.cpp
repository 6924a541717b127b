/*
 * Bytes come from OpenSSL's generator, and tokens are those bytes cut into six-bit groups, each
 * picking one character of a 64-letter alphabet.
 */
#include "server/security/Random.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace orvo::server::security {

std::vector<unsigned char> Random::bytes(size_t count) {
  std::vector<unsigned char> out(count);
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    throw std::runtime_error("the random generator failed");
  return out;
}

std::string Random::urlSafeToken(size_t count) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const auto raw = bytes(count);
  std::string text;
  text.reserve((count * 4 + 2) / 3);
  uint32_t bits = 0;
  int held = 0;
  for (unsigned char b : raw) {
    // Bits already written may fall off the top; at most 12 are still waiting at this point.
    bits = (bits << 8) | b;
    held += 8;
    while (held >= 6) {
      held -= 6;
      text.push_back(kAlphabet[(bits >> held) & 0x3F]);
    }
  }
  // Left-over bits are filled up with zeros: 32 bytes give 42 characters and 4 spare bits, hence a
  // 43rd character.
  if (held > 0) text.push_back(kAlphabet[(bits << (6 - held)) & 0x3F]);
  return text;
}

}  // namespace orvo::server::security
