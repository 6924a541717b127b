#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::teacher {

// Reading what the teaching calls answer, which may be anything a server sends: a screen takes
// rows only from a list and texts only as texts.
class Reply {
 public:
  using Value = platform::value::Value;

  Reply() = delete;

  // The items of a list reply (the app's list type, whose store it shares, or an array), or
  // null for anything else (null, a text, a record).
  static std::shared_ptr<framework::ArrayList> list(const Value& reply);
  // A field of a record as text: "" for a missing or null field, or when there is no record.
  static std::u16string text(const Value& record, std::u16string_view key);
};

}  // namespace orvo::teacher
