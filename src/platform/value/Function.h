#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>

#include "platform/value/Value.h"

namespace orvo::platform::value {

// A callable value that remembers how many parameters it declares (0 to 3). Callers pass
// the arguments they have; the body receives exactly `arity` of them, missing ones
// undefined and surplus ones dropped. Whether a callable declaring more parameters than
// the caller offers is called at all is the caller's rule (see the handler values).
class Function {
 public:
  using Body = std::function<Value(std::span<const Value>)>;

  Function(int arity, Body body) : arity_(arity), body_(std::move(body)) {}

  int arity() const { return arity_; }
  Value call(std::initializer_list<Value> args) const;
  Value apply(std::span<const Value> args) const;

 private:
  int arity_;
  Body body_;
};

namespace detail {
template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...) const> {
  using Result = R;
  static constexpr int arity = sizeof...(A);
};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...)> {
  using Result = R;
  static constexpr int arity = sizeof...(A);
};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> {
  using Result = R;
  static constexpr int arity = sizeof...(A);
};

template <class F, size_t... I>
Value invokeWith(F& f, std::span<const Value> args, std::index_sequence<I...>) {
  using R = typename CallableTraits<std::decay_t<F>>::Result;
  if constexpr (std::is_void_v<R>) {
    f(args[I]...);
    return Value();
  } else {
    return Value(f(args[I]...));
  }
}
}  // namespace detail

// Wraps a lambda or function whose parameters take `Value`s; the arity is the number of
// parameters it declares. A lambda returning void gives undefined.
template <class F>
std::shared_ptr<Function> makeFunction(F f) {
  using Traits = detail::CallableTraits<std::decay_t<F>>;
  constexpr int n = Traits::arity;
  static_assert(n <= 3, "a callable value declares at most 3 parameters");
  return std::make_shared<Function>(n, [f = std::move(f)](std::span<const Value> args) mutable {
    return detail::invokeWith(f, args, std::make_index_sequence<n>{});
  });
}

}  // namespace orvo::platform::value
