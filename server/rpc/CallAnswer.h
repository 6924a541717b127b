#pragma once

#include <optional>
#include <string>

#include "platform/value/Value.h"

namespace orvo::server::rpc {

// What a method answers: data, or an error text (the app shows it after "服务器消息:"); a
// warning may come with data. A call that answers an error changes nothing: its
// transaction is rolled back.
struct CallAnswer {
  platform::value::Value data = platform::value::Value::null();
  std::optional<std::u16string> error;
  std::optional<std::u16string> warning;

  static CallAnswer ok(platform::value::Value data = platform::value::Value::null());
  static CallAnswer fail(std::u16string text);
  static CallAnswer okWithWarning(platform::value::Value data, std::u16string warning);

  bool failed() const { return error.has_value(); }
};

}  // namespace orvo::server::rpc
