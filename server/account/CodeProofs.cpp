/*
 * Ties a verified phone number to one client through a random token: the client holds it in a
 * cookie, the code_proofs table only its SHA-256. A grant writes both; a later call hashes its
 * cookie to find the live row, acts on it, then spends it. Looking a proof up changes nothing, so
 * it stays usable until it is spent or expires.
 */
#include "server/account/CodeProofs.h"

#include <ctime>

#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "server/security/Random.h"
#include "server/security/Secrets.h"

namespace orvo::server::account {

namespace {

constexpr size_t kTokenBytes = 32;

int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }

// Granting and clearing share this builder because a browser replaces a cookie only when name and
// path match.
std::string cookie(std::string_view token, std::string_view maxAge) {
  return std::string(CodeProofs::kCookieName) + "=" + std::string(token) +
         "; Path=/; Max-Age=" + std::string(maxAge) + "; HttpOnly; SameSite=Strict";
}

}  // namespace

void CodeProofs::grant(rpc::CallContext& call, std::string_view mobile, CodePurpose purpose) {
  const int64_t t = now();
  call.db().prepare("DELETE FROM code_proofs WHERE expires_at <= ?").bind(1, t).run();
  const std::string token = security::Random::urlSafeToken(kTokenBytes);
  call.db()
      .prepare(
          "INSERT INTO code_proofs (token_digest, mobile, purpose, expires_at) VALUES (?, ?, ?, ?)")
      .bind(1, security::Secrets::sha256Hex(token))
      .bind(2, mobile)
      .bind(3, purposeName(purpose))
      .bind(4, t + kLifetime)
      .run();
  call.setReplyCookie(cookie(token, std::to_string(kLifetime)));
}

std::optional<CodeProof> CodeProofs::ofCaller(rpc::CallContext& call, CodePurpose purpose) {
  const std::string token = call.cookieToken(kCookieName);
  if (token.empty()) return std::nullopt;
  auto q = call.db().prepare(
      "SELECT id, mobile, purpose, uploads FROM code_proofs"
      " WHERE token_digest = ? AND used = 0 AND expires_at > ?");
  // With kLifetime at 1800, a proof granted at 1000 is found through 2799.
  q.bind(1, security::Secrets::sha256Hex(token)).bind(2, now());
  if (!q.step() || purposeNamed(q.text(2)) != purpose) return std::nullopt;
  return CodeProof{q.int64(0), q.text(1), purpose, q.int64(3)};
}

void CodeProofs::useUp(rpc::CallContext& call, const CodeProof& proof) {
  call.db().prepare("UPDATE code_proofs SET used = 1 WHERE id = ?").bind(1, proof.id).run();
  call.setReplyCookie(cookie("", "0"));
}

bool CodeProofs::countUpload(db::Connection& db, const CodeProof& proof) {
  // The limit sits in the UPDATE itself, so test and count cannot drift apart: 4 becomes 5, and at
  // 5 no row changes.
  db.prepare("UPDATE code_proofs SET uploads = uploads + 1 WHERE id = ? AND uploads < ?")
      .bind(1, proof.id)
      .bind(2, kMaxUploads)
      .run();
  return db.changes() > 0;
}

}  // namespace orvo::server::account
