#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {
class Array;
}

namespace orvo::framework::esb {

// The service bus: every call from the app to the server goes through here, each as one
// AMF3 call of its own (see AMF3 for the request, the answer and every outcome). The bus
// keeps no state: calls are independent, may overlap and answer in any order; there is no
// time limit of its own, no retry and no queue.
//
// `auid` is the id of the entity record the call concerns (0 for none); `args` the
// arguments in order. Callbacks are functions: the result callback takes the reply's data,
// the error callback the server's error text, the network-error callback nothing or the
// transport's text; null means none.
class ESB {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.esb.ESB";

  ESB() = delete;

  // A call about no record (auid 0), with no error and network-error callbacks.
  static void send4(std::u16string_view classPath, std::u16string_view methodName,
                    const std::shared_ptr<platform::value::Array>& args,
                    const platform::value::Value& resultHander = platform::value::Value::null());
  // A call about a record, with no error and network-error callbacks.
  static void send(const platform::value::Value& auid, std::u16string_view classPath,
                   std::u16string_view methodName,
                   const std::shared_ptr<platform::value::Array>& args,
                   const platform::value::Value& resultHander = platform::value::Value::null());
  // A call with all three callbacks, any of which may be null. `timeout`, `compression` and
  // `address` are accepted and have no effect: the transport's time-out is the HTTP
  // time-out setting, requests are never compressed and always go to the server root.
  static void send3(const platform::value::Value& auid, std::u16string_view classPath,
                    std::u16string_view methodName,
                    const std::shared_ptr<platform::value::Array>& args,
                    const platform::value::Value& resultHander,
                    const platform::value::Value& errorHander,
                    const platform::value::Value& IOErrorHander,
                    const platform::value::Value& timeout = platform::value::Value(15),
                    const platform::value::Value& compression = platform::value::Value::null(),
                    const platform::value::Value& address = platform::value::Value::null());

  // The server push channel, which the app does not use: does nothing. Called at start-up
  // and at sign-out.
  static void comet();
};

}  // namespace orvo::framework::esb
