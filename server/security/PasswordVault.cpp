/*
 * Texts are encrypted with AES-256-GCM under one key and opened again. seal writes nonce, cipher
 * text and tag into one buffer, and open takes it apart by the fixed sizes at its two ends. Both
 * feed in the owner id as associated data, which the tag covers but the buffer does not hold, so
 * open must be given the id that seal had.
 */
#include "server/security/PasswordVault.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

#include "server/security/Random.h"

namespace orvo::server::security {

namespace {

// Both sizes are part of the stored format: a 32-byte text seals to 12 + 32 + 16 = 60 bytes.
// Values already stored would not open under other sizes.
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// For owner 42 this is "account:42". The tag depends on the exact text, so rewording the prefix
// makes every value sealed earlier fail to open.
std::string associatedData(int64_t ownerId) { return "account:" + std::to_string(ownerId); }

}  // namespace

PasswordVault::Key PasswordVault::keyFromSecret(std::string_view secret) {
  Key key{};
  SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), key.data());
  return key;
}

std::vector<uint8_t> PasswordVault::seal(std::string_view plain, int64_t ownerId) const {
  // GCM must not see the same nonce twice under one key, so each sealing draws a new one, even for
  // an unchanged text.
  const std::vector<unsigned char> nonce = Random::bytes(kNonceBytes);
  const std::string aad = associatedData(ownerId);
  Context ctx(EVP_CIPHER_CTX_new());
  std::vector<uint8_t> out(kNonceBytes + plain.size() + kTagBytes);
  int len = 0;
  int total = 0;
  // The chain stops at the first failing step. The nonce length is set before the nonce itself is
  // handed over, and the associated data, marked by a null output pointer, has to go in before the
  // text.
  const bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), nonce.data()) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                        reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), out.data() + kNonceBytes, &len,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) == 1 &&
      (total = len, EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceBytes + total, &len) == 1) &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
                          out.data() + kNonceBytes + plain.size()) == 1;
  if (!ok) throw std::runtime_error("the password cipher failed");
  std::copy(nonce.begin(), nonce.end(), out.begin());
  return out;
}

std::optional<std::string> PasswordVault::open(const std::vector<uint8_t>& sealed,
                                               int64_t ownerId) const {
  // Fewer than 28 bytes cannot hold a nonce and a tag, and the subtraction below would wrap round.
  // Exactly 28 bytes is a sealed empty text.
  if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
  const size_t textBytes = sealed.size() - kNonceBytes - kTagBytes;
  const std::string aad = associatedData(ownerId);
  std::vector<unsigned char> tag(sealed.end() - kTagBytes, sealed.end());
  std::string plain(textBytes, '\0');
  Context ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  // The final call is what checks the tag, so the tag must be set before it. Until it succeeds,
  // the bytes in plain are unauthenticated and must not leave this function.
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), sealed.data()) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                        reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                        sealed.data() + kNonceBytes, static_cast<int>(textBytes)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &len) ==
          1;
  if (!ok) return std::nullopt;
  return plain;
}

}  // namespace orvo::server::security
