#include "server/rpc/CallEndpoint.h"

#include <cmath>
#include <optional>

#include "platform/amf3/Amf3.h"
#include "platform/amf3/Amf3Input.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/http/Request.h"
#include "server/http/RequestLog.h"
#include "server/http/Response.h"
#include "server/rpc/ArgumentCheck.h"
#include "server/rpc/MethodTable.h"
#include "server/session/SessionStore.h"

namespace orvo::server::rpc {

using platform::value::Record;
using platform::value::Value;

namespace {

// Client texts repeated in an error reply are cut to this many characters.
constexpr size_t kMaxEcho = 200;

std::vector<uint8_t> encodeAnswer(const CallAnswer& answer) {
  auto reply = Record::make();
  reply->set(u"error", answer.error ? Value(*answer.error) : Value::null());
  reply->set(u"warning", answer.warning ? Value(*answer.warning) : Value::null());
  reply->set(u"data", answer.failed() ? Value::null() : answer.data);
  return platform::amf3::Amf3::encode(Value(reply));
}

// Empties every object the reader made once the call is over, so that a graph that refers
// to itself (which AMF3 can express) is freed rather than leaked.
class ReleaseAtEnd {
 public:
  explicit ReleaseAtEnd(platform::amf3::Amf3Input& in) : in_(in) {}
  ~ReleaseAtEnd() { in_.releaseObjects(); }
  ReleaseAtEnd(const ReleaseAtEnd&) = delete;
  ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

 private:
  platform::amf3::Amf3Input& in_;
};

std::optional<int64_t> recordId(const Value& v) {
  if (v.isNullish()) return 0;
  if (v.isInt()) return v.asInt();
  if (v.isDouble()) {
    const double d = v.asDouble();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0)
      return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

std::u16string echo(std::u16string text) {
  if (text.size() > kMaxEcho) {
    text.resize(kMaxEcho);
    text += u"…";
  }
  return text;
}

}  // namespace

CallEndpoint::CallEndpoint(db::Database& db, const MethodTable& methods, CallServices services,
                           http::RequestLog& log)
    : db_(db), methods_(methods), services_(services), log_(log) {}

void CallEndpoint::serve(const http::Request& req, http::Response& res) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(req.body.data());
  const Reply reply =
      answer(std::span(bytes, req.body.size()), req.header("Cookie"), req.remoteAddress);
  if (!reply.setCookie.empty()) res.setHeader("Set-Cookie", reply.setCookie);
  res.status = 200;
  res.setContent(std::string(reply.body.begin(), reply.body.end()), "application/x-amf");
}

std::vector<uint8_t> CallEndpoint::errorReply(const std::u16string& text) {
  return encodeAnswer(CallAnswer::fail(text));
}

CallEndpoint::Reply CallEndpoint::answer(std::span<const uint8_t> body,
                                         std::string_view cookieHeader,
                                         std::string_view clientAddress) {
  try {
    if (body.empty()) return {errorReply(kMalformed), {}};
    platform::amf3::Amf3Input in(body, platform::amf3::Amf3Input::requestMemoryCap(body.size()));
    Value envelope;
    try {
      envelope = in.readValue();
    } catch (const std::exception&) {
      return {errorReply(kMalformed), {}};  // the reader released what it had made
    }
    ReleaseAtEnd release(in);
    if (!in.atEnd()) return {errorReply(kMalformed), {}};
    return dispatch(envelope, cookieHeader, clientAddress);
  } catch (const std::exception& e) {
    log_.note(std::string("call failed: ") +
              (dynamic_cast<const db::DatabaseError*>(&e) ? e.what() : "an exception"));
    try {
      return {errorReply(kInternal), {}};
    } catch (...) {
      return {};
    }
  }
}

CallEndpoint::Reply CallEndpoint::dispatch(const Value& envelope, std::string_view cookieHeader,
                                           std::string_view clientAddress) {
  // The envelope is a record; whether it came typed or anonymous does not matter.
  if (!envelope.isRecord()) return {errorReply(kMalformed), {}};
  const Value classPath = envelope.get(u"classPath");
  const Value methodName = envelope.get(u"methodName");
  const Value args = envelope.get(u"args");
  const auto auid = recordId(envelope.get(u"auid"));
  if (!classPath.isString() || classPath.asString().empty() || !methodName.isString() ||
      methodName.asString().empty() || !args.isArray() || !auid)
    return {errorReply(kMalformed), {}};

  const std::u16string callName = classPath.asString() + u"." + methodName.asString();
  http::RequestLog::nameCall(platform::value::toUtf8(callName));
  const MethodDeclaration* spec = methods_.find(classPath.asString(), methodName.asString());
  if (!spec) return {errorReply(kUnknownMethod + echo(callName)), {}};

  const std::string token = session::SessionStore::tokenFromCookies(cookieHeader);
  const platform::value::Array& argList = *args.asArray();
  Reply reply;
  // A call that only reads runs beside others on a read connection; one that writes (or
  // finds an expired session to remove) goes on to the writer and starts again there.
  db_.readOrWrite([&](db::Connection& c) {
    reply = Reply{};
    std::optional<session::Session> session;
    if (!token.empty()) session = session::SessionStore::find(c, token);
    if (spec->needsSession && !session) {
      reply.body = errorReply(kNotSignedIn);
      return false;
    }
    if (auto problem = ArgumentCheck::check(spec->args, argList)) {
      reply.body = errorReply(*problem);
      return false;
    }
    CallContext context(c, std::move(session), token, *auid, services_, std::string(cookieHeader),
                        std::string(clientAddress));
    CallAnswer result;
    std::string failure;  // why the handler failed, for the log
    try {
      result = spec->handler(context, argList);
    } catch (const db::WriteNeeded&) {
      throw;  // not a failure: the call starts again on the writer
    } catch (const std::exception& e) {
      failure = dynamic_cast<const db::DatabaseError*>(&e) ? e.what() : "an exception";
    } catch (...) {
      failure = "an exception";
    }
    // A read attempt that wanted to write starts again, however the handler ended it.
    if (c.writeWanted()) return false;
    if (!failure.empty()) {
      log_.note("call " + http::RequestLog::printable(platform::value::toUtf8(callName)) +
                " failed: " + failure);
      result = CallAnswer::fail(kInternal);
    }
    if (result.failed()) {
      reply.body = encodeAnswer(result);
      return false;
    }
    try {
      reply.body = encodeAnswer(result);
    } catch (const std::exception& e) {
      log_.note("reply of " + http::RequestLog::printable(platform::value::toUtf8(callName)) +
                " cannot be encoded: " + e.what());
      reply.body = errorReply(kInternal);
      return false;
    }
    reply.setCookie = context.replyCookie();
    return true;
  });
  return reply;
}

}  // namespace orvo::server::rpc
