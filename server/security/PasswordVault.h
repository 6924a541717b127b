#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::server::security {

// Keeps the password digests of the accounts encrypted at rest (AES-256-GCM). The server
// must be able to recompute the sign-in digest, so it cannot keep a one-way hash; what it
// keeps instead is useless without the key, which lives in its own 0600 file beside the
// database. Each sealed value is bound to its owner: a value copied onto another account's
// row does not open.
class PasswordVault {
 public:
  static constexpr size_t kKeyBytes = 32;
  using Key = std::array<uint8_t, kKeyBytes>;

  explicit PasswordVault(const Key& key) : key_(key) {}
  // The key derived from a secret text (the key file's token).
  static Key keyFromSecret(std::string_view secret);

  // nonce (12 bytes) + cipher text + tag (16 bytes). Throws std::runtime_error when the
  // cipher library fails.
  std::vector<uint8_t> seal(std::string_view plain, int64_t ownerId) const;
  // The plain text, or nullopt when the bytes were not sealed for this owner with this key
  // (tampered, truncated, another row's value, another key).
  std::optional<std::string> open(const std::vector<uint8_t>& sealed, int64_t ownerId) const;

 private:
  Key key_;
};

}  // namespace orvo::server::security
