#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/value/Value.h"
#include "server/rpc/CallAnswer.h"

namespace orvo::server::teach {

// A text field of a record the app sends: a text of at most `maxLength` UTF-16 units; null
// or a missing key reads as "" where `optional`. Anything else is the call's error answer.
class TextField {
 public:
  // Lengths the teaching records keep.
  static constexpr size_t kContent = 5000;  // a record's or an entry's text
  static constexpr size_t kFiles = 4000;    // picture keys joined by ","
  static constexpr size_t kStandard = 500;  // a behaviour standard

  static std::variant<std::u16string, rpc::CallAnswer> read(const platform::value::Value& record,
                                                            std::u16string_view key,
                                                            size_t maxLength, bool optional);
};

}  // namespace orvo::server::teach
