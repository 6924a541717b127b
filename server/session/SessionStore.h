#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/session/Session.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::session {

// The sessions table. A session is named by a token of 256 random bits that only the
// client's cookie holds; the table keeps its SHA-256, so reading the database file does not
// yield a way in.
class SessionStore {
 public:
  static constexpr std::string_view kCookieName = "tavelo_session";
  static constexpr std::chrono::hours kLifetime{24 * 30};

  // Starts a session for the user and answers its token (43 URL-safe characters).
  static std::string createSession(db::Connection& db, int64_t userId);
  // The session a token names, with the user's memberships; nullopt for an unknown,
  // malformed or expired token (an expired one is removed).
  static std::optional<Session> find(db::Connection& db, std::string_view token);
  // Ends the session a token names; nothing happens for an unknown token.
  static void endSession(db::Connection& db, std::string_view token);
  // Removes every session expired by `nowSeconds` (seconds since 1970 UTC); answers how many.
  static int removeExpired(db::Connection& db, int64_t nowSeconds);
  // Ends every session of the user except the one `keepToken` names (none when empty).
  static void endSessionsOf(db::Connection& db, int64_t userId, std::string_view keepToken);

  // The Set-Cookie value that hands a token to the client: HttpOnly, SameSite=Strict,
  // for the whole site.
  static std::string cookieFor(std::string_view token);
  // The Set-Cookie value that makes the client forget its session cookie.
  static std::string clearingCookie();
  // The token held by the cookie `name` (the session cookie unless named) in a Cookie request
  // header, or empty when there is no such cookie or its value is no well-formed token.
  static std::string tokenFromCookies(std::string_view cookieHeader,
                                      std::string_view name = kCookieName);
};

}  // namespace orvo::server::session
