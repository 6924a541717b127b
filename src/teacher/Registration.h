#pragma once

#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace orvo::teacher {

// Helpers for the class registrations of the app's widgets and services: methods that
// dynamic code calls by name on an instance, and statics that take their arguments in
// order.
class Registration {
 public:
  using Value = platform::value::Value;
  using Args = std::span<const Value>;

  Registration() = delete;

  // A method of class C declaring `arity` parameters; `body` gets the instance and exactly
  // that many arguments (missing ones undefined). On an instance of another class it does
  // nothing and answers null.
  template <class C>
  static platform::value::Method method(int arity, std::function<Value(C&, Args)> body) {
    return {arity, [body = std::move(body)](platform::value::Instance& self, Args a) {
              auto* c = dynamic_cast<C*>(&self);
              return c ? body(*c, a) : Value::null();
            }};
  }

  // A static declaring `arity` parameters, also more than three (the service facades take
  // their screen arguments in order); `body` gets exactly that many, missing ones undefined.
  static Value function(int arity, std::function<Value(Args)> body) {
    return Value(std::make_shared<platform::value::Function>(arity, std::move(body)));
  }

  // Argument i, or undefined.
  static Value arg(Args a, size_t i) { return i < a.size() ? a[i] : Value(); }
  // Argument i, with null in place of undefined.
  static Value given(Args a, size_t i) {
    const Value v = arg(a, i);
    return v.isUndefined() ? Value::null() : v;
  }
};

}  // namespace orvo::teacher
