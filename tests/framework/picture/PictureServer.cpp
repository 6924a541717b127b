/*
 * Starts a server in the test process and leaves the app signed in to it, so a test can use the
 * HTTP client as soon as the constructor returns. Sign-in takes the real route: a user row is
 * written to the database, an AMF3 envelope is posted to /amf3, and the method registered here
 * starts the session. Files stored later carry the same user id.
 */
#include "PictureServer.h"

#include <optional>

#include "platform/amf3/Amf3.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace {

using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

// The inserted row, the sign-in argument and the stored files all use this id, so they have to
// change together.
constexpr int64_t kUserId = 1;

// Stands for the sign-in in this test program: starts a session for the user it names.
const orvo::server::rpc::MethodRegistration kSignIn{
    {u"test.PictureServer",
     u"signIn",
     false,
     {{orvo::server::rpc::ArgKind::Integer}},
     [](orvo::server::rpc::CallContext& ctx, const Array& args) {
       ctx.signIn(static_cast<int64_t>(args.at(0).toNumber()));
       return orvo::server::rpc::CallAnswer::ok(Value(true));
     }}};

}  // namespace

PictureServer::PictureServer() : InProcessServer({"picture", kToken, {}}) {
  installSettings(appArguments());
  useAppData();
  signIn();
}

void PictureServer::signIn() {
  // The row goes in before the request is sent, so the user exists when the sign-in names it.
  server().database().transaction([](orvo::server::db::Connection& c) {
    c.prepare("INSERT INTO users (id, mobile, name, created_at) VALUES (?, '13900000001', 't', 0)")
        .bind(1, kUserId)
        .run();
  });
  auto envelope = Record::make({{u"classPath", Value(u"test.PictureServer")},
                                {u"methodName", Value(u"signIn")},
                                {u"args", Value(Array::of({Value(static_cast<double>(kUserId))}))},
                                {u"auid", Value(0)}});
  const std::string url = "http://127.0.0.1:" + std::to_string(server().port()) + "/amf3";
  bool done = false;
  orvo::platform::net::HttpCallbacks callbacks;
  // Either outcome ends the wait; the throw below is for when neither callback arrives before
  // runUntil gives up.
  callbacks.complete = [&](const orvo::platform::net::HttpResponse&) { done = true; };
  callbacks.failed = [&](const orvo::platform::net::HttpFailure&) { done = true; };
  // The session cookie lands in the loop's client, which the app's downloads share.
  orvo::platform::net::HttpClient::forLoop(loop).send(
      orvo::platform::net::HttpRequest::postBytes(
          url, orvo::platform::amf3::Amf3::encode(Value(envelope)), "application/x-amf"),
      callbacks);
  if (!runUntil([&] { return done; }))
    throw std::runtime_error("the picture tests' sign-in did not answer");
}

int64_t PictureServer::storeFile(const std::vector<uint8_t>& bytes, const std::string& ext) {
  // Filled through the reference captured by the transaction's callback, then returned.
  int64_t id = 0;
  server().database().transaction([&](orvo::server::db::Connection& c) {
    id = server().files().store(c, bytes, ext, "image/png", kUserId);
  });
  return id;
}
