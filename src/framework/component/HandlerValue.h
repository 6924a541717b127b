#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {
class Function;
class Instance;
struct Method;
}  // namespace orvo::platform::value

namespace orvo::framework::component {

// Runs handler values: what component properties such as `click`, `change` or `mouseDown`
// hold. A handler value is one of
//   - null or "": nothing runs;
//   - a function;
//   - a text with a dot: a class path, a dot and the name of a static operation of that
//     class (split at the last dot; a path without a dot names a class of the component
//     package);
//   - a text without a dot: the name of a method of the instance it is run on (a method
//     registered for its class or a base, or a function stored in one of its dynamic keys).
// Any other value runs nothing.
//
// A handler is called with as many of (the instance, the second value, the third value) as
// it declares; one declaring more than three parameters is not called. A name that does not
// resolve runs nothing and writes a line to the debug trace. Errors raised by the handler
// reach the caller.
class HandlerValue {
 public:
  using Value = platform::value::Value;

  HandlerValue() = delete;

  // Runs `handler` on `on`; `self` is the value passed as the instance (null when `on` is not
  // owned by a shared pointer). With `members` off a text without a dot runs nothing. Answers
  // the handler's result, or null when nothing ran.
  static Value run(platform::value::Instance& on, const Value& self, const Value& handler,
                   const Value& second, const Value& third, bool members = true);

  // Calls `f` with the first f.arity() of (self, second, third); null when it declares more
  // than three.
  static Value callByArity(const platform::value::Function& f, const Value& self,
                           const Value& second, const Value& third);

 private:
  static Value runStatic(std::u16string_view text, const Value& self, const Value& second,
                         const Value& third);
  static Value runMember(platform::value::Instance& on, std::u16string_view name, const Value& self,
                         const Value& second, const Value& third);
};

}  // namespace orvo::framework::component
