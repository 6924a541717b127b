/*
 * Sessions are rows keyed by the SHA-256 of a random token. createSession stores the digest and
 * returns the token, cookieFor wraps it for the client, and tokenFromCookies takes it out of a
 * later request for find or endSession. Each lookup hashes the token again, so the token itself is
 * never written to the table.
 */
#include "server/session/SessionStore.h"

#include <algorithm>
#include <ctime>

#include "server/db/Database.h"
#include "server/security/Random.h"
#include "server/security/Secrets.h"

namespace orvo::server::session {

namespace {

// The two constants must change together: 256 bits at six per character round up to 43. If only
// one changed, wellFormed would refuse the tokens createSession issues.
constexpr size_t kTokenBytes = 32;
constexpr size_t kTokenLength = 43;  // 32 bytes in unpadded Base64

// Turns away text that createSession could not have issued before it costs a hash and a query.
bool wellFormed(std::string_view token) {
  return token.size() == kTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
         });
}

// Wall-clock seconds, because expiry times are stored and must still mean the same after a
// restart.
int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SessionStore::createSession(db::Connection& db, int64_t userId) {
  const std::string token = security::Random::urlSafeToken(kTokenBytes);
  const int64_t created = now();
  // The expiry is fixed here at 30 days, 2,592,000 seconds after creation; find does not extend
  // it.
  db.prepare(
        "INSERT INTO sessions (token_digest, user_id, created_at, expires_at)"
        " VALUES (?, ?, ?, ?)")
      .bind(1, security::Secrets::sha256Hex(token))
      .bind(2, userId)
      .bind(3, created)
      .bind(4, created + std::chrono::duration_cast<std::chrono::seconds>(kLifetime).count())
      .run();
  return token;
}

std::optional<Session> SessionStore::find(db::Connection& db, std::string_view token) {
  if (!wellFormed(token)) return std::nullopt;
  const std::string digest = security::Secrets::sha256Hex(token);
  auto query = db.prepare("SELECT user_id, expires_at FROM sessions WHERE token_digest = ?");
  query.bind(1, digest);
  if (!query.step()) return std::nullopt;
  Session session;
  session.userId = query.int64(0);
  // A session is over in the very second it expires, the same boundary removeExpired uses.
  if (query.int64(1) <= now()) {
    db.prepare("DELETE FROM sessions WHERE token_digest = ?").bind(1, digest).run();
    return std::nullopt;
  }
  // Read afresh on each lookup, so a changed role or state counts from the next find. Inactive
  // memberships are included; activeRoleIn sorts them out.
  auto members = db.prepare(
      "SELECT institution_id, role, state FROM memberships WHERE user_id = ?"
      " ORDER BY institution_id");
  members.bind(1, session.userId);
  while (members.step())
    session.memberships.push_back({members.int64(0), members.text(1), members.text(2)});
  return session;
}

void SessionStore::endSession(db::Connection& db, std::string_view token) {
  if (!wellFormed(token)) return;
  db.prepare("DELETE FROM sessions WHERE token_digest = ?")
      .bind(1, security::Secrets::sha256Hex(token))
      .run();
}

int SessionStore::removeExpired(db::Connection& db, int64_t nowSeconds) {
  db.prepare("DELETE FROM sessions WHERE expires_at <= ?").bind(1, nowSeconds).run();
  return db.changes();
}

void SessionStore::endSessionsOf(db::Connection& db, int64_t userId, std::string_view keepToken) {
  // Without a token to keep, an empty text is bound, which differs from every 64-digit digest, so
  // all the user's rows go. A null would make the comparison unknown and delete nothing.
  db.prepare("DELETE FROM sessions WHERE user_id = ? AND token_digest <> ?")
      .bind(1, userId)
      .bind(2, keepToken.empty() ? std::string() : security::Secrets::sha256Hex(keepToken))
      .run();
}

std::string SessionStore::cookieFor(std::string_view token) {
  return std::string(kCookieName) + "=" + std::string(token) +
         "; Path=/; HttpOnly; SameSite=Strict";
}

// Name and path must match those in cookieFor, or the client would keep the old cookie beside this
// one.
std::string SessionStore::clearingCookie() {
  return std::string(kCookieName) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict";
}

std::string SessionStore::tokenFromCookies(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    // The last pair has no semicolon, so find gives npos and the minimum turns it into the
    // header's length. The clamp two lines down likewise keeps remove_prefix within bounds.
    const size_t end = std::min(header.find(';'), header.size());
    const std::string_view pair = trim(header.substr(0, end));
    header.remove_prefix(std::min(end + 1, header.size()));
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    if (trim(pair.substr(0, equals)) == name) {
      const std::string_view value = trim(pair.substr(equals + 1));
      // A malformed value does not end the search: a later cookie of the same name may still
      // supply the token, and the first well-formed one wins.
      if (wellFormed(value)) return std::string(value);
    }
  }
  return {};
}

}  // namespace orvo::server::session
