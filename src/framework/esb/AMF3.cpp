/*
 * Sends a remote method call as an AMF3-encoded HTTP POST and reports its outcome to a handler, or
 * in an alert when an error or failure has none. sendMessage stores the handlers, shows the busy
 * display, encodes the envelope and posts it. received() then sorts the response: a readable
 * record goes to answered(), a bad status or unreadable body to failed(). waiting_ is set at the
 * start and cleared by the first outcome, so a later report for the same call is ignored.
 */
#include "framework/esb/AMF3.h"

#include <cmath>
#include <exception>
#include <limits>
#include <span>
#include <utility>

#include "framework/system/Alert.h"
#include "framework/system/Busy.h"
#include "framework/system/OrvoSystem.h"
#include "framework/tools/UrlRequestUtil.h"
#include "platform/amf3/Amf3.h"
#include "platform/debug/Trace.h"
#include "platform/loop/CallbackGuard.h"
#include "platform/loop/MainLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::esb {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

Value functionOrNull(const Value& v) { return v.isFunction() ? v : Value::null(); }

// The record id as it goes out: an integer stays an integer where it fits in 32 bits (the
// encoder writes one beyond 29 bits as a double), a larger whole number or a fraction stays
// the double it is, and what is no finite number is 0.
Value recordId(const Value& auid) {
  if (auid.isInt()) return auid;
  // A text such as "12" is read as a number and goes out as the integer 12.
  const double d = auid.isDouble() ? auid.asDouble() : auid.toNumber();
  if (!std::isfinite(d)) return Value(0);
  if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() &&
      d <= std::numeric_limits<int32_t>::max())
    return Value(static_cast<int32_t>(d));
  return Value(d);
}

void showBusy() {
  if (auto* busy = system::Busy::global()) busy->show();
}

void closeBusy() {
  if (auto* busy = system::Busy::global()) busy->close();
}

// The alert is shown through the guard: a refused second alert must not stop what follows.
void alert(const std::u16string& text) {
  platform::loop::CallbackGuard::run(u"remote call alert",
                                     [&text] { system::Alert::show(Value(text)); });
}

}  // namespace

std::shared_ptr<AMF3> AMF3::make() { return std::shared_ptr<AMF3>(new AMF3()); }

// Null `args` go out as an empty array, so "args" is an array in every call.
std::shared_ptr<Record> AMF3::envelope(const Value& auid, std::u16string_view classPath,
                                       std::u16string_view methodName,
                                       const std::shared_ptr<Array>& args) {
  auto envelope = Record::make();
  envelope->set(u"baseLiraryVersion", Value(kBaseLibraryVersion));
  envelope->set(u"loginuid", system::OrvoSystem::loginuid());
  envelope->set(u"address", Value(u""));
  envelope->set(u"auid", recordId(auid));
  envelope->set(u"classPath", Value(classPath));
  envelope->set(u"methodName", Value(methodName));
  envelope->set(u"args", Value(args ? args : Array::make()));
  envelope->set(u"compression", Value(false));
  return envelope;
}

std::u16string AMF3::address() {
  return system::OrvoSystem::rootUrl() + u"amf3?uid=" + tools::UrlRequestUtil::randomNumber();
}

// One object carries one call at a time: the handlers and waiting_ are members, so a second send
// before the first outcome replaces the first call's handlers. The object must be owned by a
// shared_ptr, as make() gives, because shared_from_this throws otherwise.
void AMF3::sendMessage(const Value& auid, std::u16string_view classPath,
                       std::u16string_view methodName, const std::shared_ptr<Array>& args,
                       const Value& resultHander, const Value& errorHander,
                       const Value& IOErrorHander) {
  resultHander_ = functionOrNull(resultHander);
  errorHander_ = functionOrNull(errorHander);
  IOErrorHander_ = functionOrNull(IOErrorHander);
  // Set before the first possible failure, since failed() ignores a call that is not waiting and
  // would leave the busy display open.
  waiting_ = true;
  showBusy();

  // Encoding comes before the request is built, so arguments that cannot be encoded end as a
  // failed call and nothing is sent.
  std::vector<uint8_t> body;
  try {
    body = platform::amf3::Amf3::encode(Value(envelope(auid, classPath, methodName, args)));
  } catch (const std::exception& e) {
    // Only the encoder's reason is traced, never the arguments.
    platform::debug::Trace::write(std::string("remote call not sent: ") + e.what());
    failLater(u"the request cannot be encoded");
    return;
  }
  if (!platform::loop::MainLoop::current()) {
    failLater(u"no main loop");
    return;
  }

  auto request =
      platform::net::HttpRequest::postBytes(platform::value::toUtf8(address()), std::move(body));
  // The callbacks hold a strong reference, which keeps this object alive until they are released,
  // even when the caller has dropped it.
  auto self = shared_from_this();
  platform::net::HttpCallbacks callbacks;
  callbacks.complete = [self](const platform::net::HttpResponse& response) {
    self->received(response);
  };
  callbacks.failed = [self](const platform::net::HttpFailure& failure) {
    self->failed(failure.text);
  };
  platform::net::HttpClient::current().send(std::move(request), std::move(callbacks));
}

void AMF3::received(const platform::net::HttpResponse& response) {
  if (!waiting_) return;
  // An error status comes from something other than the call endpoint (which answers every
  // call with 200), so its body is no reply.
  if (response.status < 200 || response.status > 299) {
    failed(u"HTTP status " + Value(response.status).toString());
    return;
  }
  // An empty body with a good status ends the call silently: no handler runs and no alert is
  // shown.
  if (response.body->bytes.empty()) {
    waiting_ = false;
    closeBusy();
    forget();
    return;
  }
  auto decoded = platform::amf3::Amf3::decode(std::span<const uint8_t>(response.body->bytes));
  if (!decoded.ok || !decoded.value.isRecord()) {
    platform::debug::Trace::write("remote call reply not read: " +
                                  (decoded.ok ? std::string("not a record") : decoded.error));
    failed(u"the reply cannot be read");
    return;
  }
  answered(decoded.value);
}

void AMF3::answered(const Value& reply) {
  // Settled before any handler runs, so the busy display is already closed when a handler or an
  // alert appears.
  waiting_ = false;
  closeBusy();
  // An error excludes the rest: the warning and the data are not looked at. A warning alone is
  // shown and the result handler still runs.
  const Value error = reply.get(u"error");
  if (!error.isNullish()) {
    const std::u16string text = error.toString();
    if (errorHander_.isFunction()) {
      auto f = errorHander_.asFunction();
      platform::loop::CallbackGuard::run(u"remote call error callback",
                                         [&f, &text] { f->call({Value(text)}); });
    } else {
      alert(std::u16string(kServerMessage) + text);
    }
    forget();
    return;
  }
  const Value warning = reply.get(u"warning");
  if (!warning.isNullish()) alert(std::u16string(kServerMessage) + warning.toString());
  if (resultHander_.isFunction()) {
    const Value data = reply.get(u"data");
    // The handler gets null rather than undefined when the reply has no "data".
    const Value result = data.isUndefined() ? Value::null() : data;
    auto f = resultHander_.asFunction();
    platform::loop::CallbackGuard::run(u"remote call result callback",
                                       [&f, &result] { f->call({result}); });
  }
  forget();
}

void AMF3::failed(const std::u16string& text) {
  if (!waiting_) return;
  waiting_ = false;
  closeBusy();
  if (IOErrorHander_.isFunction()) {
    auto f = IOErrorHander_.asFunction();
    platform::loop::CallbackGuard::run(u"remote call network-error callback", [&f, &text] {
      // A handler declared without parameters is called with none; others receive the reason.
      if (f->arity() == 0)
        f->call({});
      else
        f->call({Value(text)});
    });
  } else {
    alert(std::u16string(kNetworkFailure));
  }
  forget();
}

// Reports the failure from a later turn of the main loop, so the handler does not run inside
// sendMessage. Without a loop there is no later turn, and the report is made at once.
void AMF3::failLater(const std::u16string& text) {
  auto* loop = platform::loop::MainLoop::current();
  if (!loop) {
    failed(text);
    return;
  }
  auto self = shared_from_this();
  loop->callLater([self, text] { self->failed(text); });
}

// Drops the handlers once the call is settled, so this object no longer holds on to them or to
// what they refer to.
void AMF3::forget() {
  resultHander_ = Value::null();
  errorHander_ = Value::null();
  IOErrorHander_ = Value::null();
}

}  // namespace orvo::framework::esb
