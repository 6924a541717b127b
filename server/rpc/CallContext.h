#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/session/Session.h"

namespace orvo::server::db {
class Connection;
}
namespace orvo::server::files {
class FileStore;
}
namespace orvo::server::sms {
class SmsOutbox;
}
namespace orvo::server::account {
class AccountService;
}
namespace orvo::server::security {
class LoginThrottle;
}

namespace orvo::server::rpc {

// The server's parts a method may use.
struct CallServices {
  files::FileStore* files = nullptr;
  sms::SmsOutbox* sms = nullptr;
  account::AccountService* accounts = nullptr;
  security::LoginThrottle* throttle = nullptr;
};

// What a method's handler works with: the call's transaction, who is signed in (from the
// session cookie only; the envelope's `loginuid` is never read), the request's other cookies,
// the record id of the call and the server's parts. It lives for one call.
class CallContext {
 public:
  // `token`: the session cookie's token (empty for none); `cookieHeader`: the request's
  // Cookie header.
  CallContext(db::Connection& db, std::optional<session::Session> session, std::string token,
              int64_t auid, CallServices services, std::string cookieHeader = {},
              std::string clientAddress = {});

  // The call's transaction: rolled back when the method answers an error or throws. It may
  // be a read attempt that ends at the first statement that writes (see
  // db::Database::readOrWrite).
  db::Connection& db() { return db_; }
  // Who is signed in, or null. A method registered as needing a session always has one.
  const session::Session* session() const { return session_ ? &*session_ : nullptr; }
  // The envelope's `auid`: the id of the entity record the call is about, else 0.
  int64_t auid() const { return auid_; }
  // The parts below change what lies outside the database (files, messages, counters), so a
  // call that asks for one runs on the writer (see db::Connection::needWrite): a call runs
  // on a read connection first, and again on the writer once it wants to write.
  files::FileStore& files();
  sms::SmsOutbox& sms();
  // The accounts; null in a server built without them (some tests). They keep nothing
  // outside the database, so a read may use them.
  account::AccountService* accounts() { return services_.accounts; }
  // The sign-in throttle; null in a server built without one (some tests).
  security::LoginThrottle* throttle();
  // The caller's IP address in text form; empty when not known.
  const std::string& clientAddress() const { return clientAddress_; }

  // Starts a session for the user (the sign-in); its cookie goes out with the reply if the
  // call succeeds. A session the caller had is ended.
  void signIn(int64_t userId);
  // Ends the caller's session and clears its cookie if the call succeeds.
  void signOut();
  // Ends every session of the user but the caller's own.
  void endOtherSessions(int64_t userId);
  // The token the request's cookie `name` holds (see SessionStore::tokenFromCookies), or
  // empty. Cookies other than the session's carry proofs a method hands out itself.
  std::string cookieToken(std::string_view name) const;
  // A Set-Cookie value for the reply if the call succeeds; it replaces one set earlier in
  // the call. It takes the session cookie's path, so that every endpoint receives it.
  void setReplyCookie(std::string value) { replyCookie_ = std::move(value); }
  // The Set-Cookie value the reply carries, or empty.
  const std::string& replyCookie() const { return replyCookie_; }

 private:
  db::Connection& db_;
  std::optional<session::Session> session_;
  std::string token_;
  int64_t auid_;
  CallServices services_;
  std::string cookieHeader_;
  std::string clientAddress_;
  std::string replyCookie_;
};

}  // namespace orvo::server::rpc
