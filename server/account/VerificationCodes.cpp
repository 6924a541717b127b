/*
 * Keeps SMS codes as digests in verification_codes. sendCode asks sentRecently first, then issue
 * stores a row and returns the plain code for sending; testCode hands the typed code to test,
 * which reads only the number's newest row and answers its purpose. A newer code thus replaces an
 * earlier one, even of the other purpose.
 */
#include "server/account/VerificationCodes.h"

#include <cstring>
#include <ctime>

#include "server/db/Database.h"
#include "server/security/Random.h"
#include "server/security/Secrets.h"

namespace orvo::server::account {

namespace {

int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

std::string_view purposeName(CodePurpose purpose) {
  return purpose == CodePurpose::Register ? "register" : "reset";
}

// Reverses purposeName for the word stored in a row; test refuses a row whose word is neither.
std::optional<CodePurpose> purposeNamed(std::string_view name) {
  if (name == "register") return CodePurpose::Register;
  if (name == "reset") return CodePurpose::Reset;
  return std::nullopt;
}

bool VerificationCodes::sentRecently(db::Connection& db, std::string_view mobile) {
  auto q = db.prepare("SELECT 1 FROM verification_codes WHERE mobile = ? AND sent_at > ? LIMIT 1");
  // The purpose is not compared, so a registration code also holds back a reset code.
  q.bind(1, mobile).bind(2, now() - kResendAfter);
  return q.step();
}

std::string VerificationCodes::issue(db::Connection& db, std::string_view mobile,
                                     CodePurpose purpose) {
  const int64_t t = now();
  // Clears expired rows of all numbers; test still checks expiry itself, as rows may lapse between
  // two issues.
  db.prepare("DELETE FROM verification_codes WHERE expires_at <= ?").bind(1, t).run();
  std::string code = newCode();
  db.prepare(
        "INSERT INTO verification_codes (mobile, purpose, code_digest, sent_at, expires_at)"
        " VALUES (?, ?, ?, ?, ?)")
      .bind(1, mobile)
      .bind(2, purposeName(purpose))
      .bind(3, digest(mobile, code))
      .bind(4, t)
      .bind(5, t + kLifetime)
      .run();
  return code;
}

std::optional<CodePurpose> VerificationCodes::test(db::Connection& db, std::string_view mobile,
                                                   std::string_view code) {
  auto q = db.prepare(
      "SELECT id, purpose, code_digest, expires_at, wrong_tries, used FROM verification_codes"
      " WHERE mobile = ? ORDER BY id DESC LIMIT 1");
  q.bind(1, mobile);
  if (!q.step()) return std::nullopt;
  const int64_t id = q.int64(0);
  const auto purpose = purposeNamed(q.text(1));
  // These refusals come before the digest is compared, so even the right code fails here and no
  // wrong try is counted.
  if (!purpose || q.int64(3) <= now() || q.int64(4) >= kMaxWrongTries || q.int64(5) != 0)
    return std::nullopt;
  if (!security::Secrets::equal(digest(mobile, code), q.text(2))) {
    db.prepare("UPDATE verification_codes SET wrong_tries = wrong_tries + 1 WHERE id = ?")
        .bind(1, id)
        .run();
    return std::nullopt;
  }
  // The used row stays as the newest, so an older unexpired code does not become valid again.
  db.prepare("UPDATE verification_codes SET used = 1 WHERE id = ?").bind(1, id).run();
  return purpose;
}

std::string VerificationCodes::newCode() {
  // 4294 x 10^6 is the largest multiple of 10^6 below 2^32: drawing again above it keeps
  // every code equally likely.
  constexpr uint32_t kLimit = 4294u * 1000000u;
  uint32_t n = 0;
  do {
    const auto bytes = security::Random::bytes(sizeof n);
    std::memcpy(&n, bytes.data(), sizeof n);
  } while (n >= kLimit);
  std::string code = std::to_string(n % 1000000u);
  // Restores leading zeros: with kDigits at 6, n = 4293000042 leaves 42 and gives "000042".
  code.insert(0, kDigits - code.size(), '0');
  return code;
}

// Including the number makes equal codes of two numbers differ in digest; issue and test must both
// build it here.
std::string VerificationCodes::digest(std::string_view mobile, std::string_view code) {
  std::string text(mobile);
  text += ':';
  text += code;
  return security::Secrets::sha256Hex(text);
}

}  // namespace orvo::server::account
