#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::net {
struct HttpResponse;
}
namespace orvo::platform::value {
class Array;
class Record;
}  // namespace orvo::platform::value

namespace orvo::framework::esb {

// One remote call: posts one request record to the server's call endpoint and reports its
// answer once, through the callbacks it was given, then holds nothing. Made by ESB for each
// call; it keeps itself alive while the request is on the way, so the caller need not keep it.
//
// The request body is exactly one AMF3 value, the anonymous record
//   {baseLiraryVersion, loginuid, address, auid, classPath, methodName, args, compression}
// in that order; the answer body is one AMF3 record {error, warning, data}.
//
// Outcomes, each closing the busy indicator (which sendMessage showed) before any callback:
//   - an empty body: no callback;
//   - `error` present (not null or undefined): the error callback with its text, or without
//     one the alert "服务器消息:" + text; the result callback does not run;
//   - otherwise the alert "服务器消息:" + warning when a warning is present, then the result
//     callback with `data` (null when absent);
//   - a network failure, a time-out (the HTTP time-out setting), an error status, a body
//     that is not one AMF3 record, or a request that cannot be encoded: the network-error
//     callback (with the failure's text when it declares a parameter), or without one the
//     alert "网络请求失败".
// An error raised by a callback (or refused by the alert) ends that callback only.
class AMF3 : public std::enable_shared_from_this<AMF3> {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.esb.AMF3";
  static constexpr std::u16string_view kBaseLibraryVersion = u"2014-12-20";
  static constexpr std::u16string_view kServerMessage = u"服务器消息:";
  static constexpr std::u16string_view kNetworkFailure = u"网络请求失败";

  static std::shared_ptr<AMF3> make();

  // Stores the callbacks (a function each, anything else counts as none), shows the busy
  // indicator and posts the request. `auid` is the record id: a number (an integer goes out
  // as an AMF3 integer when it fits, else as a double), 0 for null or anything that is no
  // finite number. Null `args` sends an empty list. No callback runs before this returns
  // (without a main loop there is no later: the failure is reported at once).
  void sendMessage(const platform::value::Value& auid, std::u16string_view classPath,
                   std::u16string_view methodName,
                   const std::shared_ptr<platform::value::Array>& args,
                   const platform::value::Value& resultHander,
                   const platform::value::Value& errorHander,
                   const platform::value::Value& IOErrorHander);

  // The request record as it goes on the wire.
  static std::shared_ptr<platform::value::Record> envelope(
      const platform::value::Value& auid, std::u16string_view classPath,
      std::u16string_view methodName, const std::shared_ptr<platform::value::Array>& args);
  // OrvoSystem::rootUrl() + "amf3?uid=" + a fresh random fraction.
  static std::u16string address();

  // Whether the call still waits for its report.
  bool waiting() const { return waiting_; }

 private:
  AMF3() = default;

  void received(const platform::net::HttpResponse& response);
  void answered(const platform::value::Value& reply);
  void failed(const std::u16string& text);
  // Reports a failure found before the request left, at the loop's next turn.
  void failLater(const std::u16string& text);
  void forget();

  platform::value::Value resultHander_;
  platform::value::Value errorHander_;
  platform::value::Value IOErrorHander_;
  bool waiting_ = false;
};

}  // namespace orvo::framework::esb
