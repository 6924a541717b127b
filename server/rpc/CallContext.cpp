/*
 * Carries one call's identity and gives its handler the server's services. Signing in or out
 * changes the stored session, the token, the cached session and the reply cookie together, so
 * later steps of the same call see the new state.
 */
#include "server/rpc/CallContext.h"

#include "server/db/Database.h"
#include "server/session/SessionStore.h"

namespace orvo::server::rpc {

CallContext::CallContext(db::Connection& db, std::optional<session::Session> session,
                         std::string token, int64_t auid, CallServices services,
                         std::string cookieHeader, std::string clientAddress)
    : db_(db),
      session_(std::move(session)),
      token_(std::move(token)),
      auid_(auid),
      services_(services),
      cookieHeader_(std::move(cookieHeader)),
      clientAddress_(std::move(clientAddress)) {}

files::FileStore& CallContext::files() {
  // Asked for before the service is handed out, so that a read attempt does not touch files and
  // then run again on the writer.
  db_.needWrite();
  return *services_.files;
}

sms::SmsOutbox& CallContext::sms() {
  db_.needWrite();
  return *services_.sms;
}

security::LoginThrottle* CallContext::throttle() {
  db_.needWrite();
  return services_.throttle;
}

void CallContext::signIn(int64_t userId) {
  // The old session must end before token_ is overwritten, as its token is the only handle on it
  // here.
  if (!token_.empty()) session::SessionStore::endSession(db_, token_);
  token_ = session::SessionStore::createSession(db_, userId);
  session_ = session::SessionStore::find(db_, token_);
  replyCookie_ = session::SessionStore::cookieFor(token_);
}

void CallContext::signOut() {
  if (!token_.empty()) session::SessionStore::endSession(db_, token_);
  token_.clear();
  session_.reset();
  replyCookie_ = session::SessionStore::clearingCookie();
}

void CallContext::endOtherSessions(int64_t userId) {
  // Spares the current token; after signIn() in the same call that is the new session.
  session::SessionStore::endSessionsOf(db_, userId, token_);
}

std::string CallContext::cookieToken(std::string_view name) const {
  return session::SessionStore::tokenFromCookies(cookieHeader_, name);
}

}  // namespace orvo::server::rpc
