/*
 * Resolves a handler value to something callable and calls it with as many arguments as it takes.
 * The kind of value is settled first: a function goes straight to the call, a text with a dot to
 * the static lookup, any other text to the lookup on the instance. Functions found on the way end
 * in the same call by arity, while a registered method is run through its own body under the same
 * limit. A dead end answers null.
 */
#include "framework/component/HandlerValue.h"

#include <array>
#include <span>
#include <string>

#include "framework/reflect/Reflect.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::debug::Trace;
using platform::value::ClassRegistry;
using platform::value::Function;
using platform::value::Instance;
using platform::value::Method;
using platform::value::Value;

namespace {
constexpr int kMaxArity = 3;
}  // namespace

Value HandlerValue::run(Instance& on, const Value& self, const Value& handler, const Value& second,
                        const Value& third, bool members) {
  if (auto f = handler.asFunction()) return callByArity(*f, self, second, third);
  if (!handler.isString()) return Value::null();
  const std::u16string& text = handler.asString();
  if (text.empty()) return Value::null();
  if (text.find(u'.') != std::u16string::npos) return runStatic(text, self, second, third);
  if (!members) return Value::null();
  return runMember(on, text, self, second, third);
}

Value HandlerValue::callByArity(const Function& f, const Value& self, const Value& second,
                                const Value& third) {
  // An arity of 2 passes self and second, and 0 passes an empty span. The check must come before
  // the span is built, since the array behind it holds kMaxArity values.
  const int n = f.arity();
  if (n < 0 || n > kMaxArity) return Value::null();
  const std::array<Value, kMaxArity> args{self, second, third};
  Value result = f.apply(std::span<const Value>(args.data(), static_cast<size_t>(n)));
  return result;
}

Value HandlerValue::runStatic(std::u16string_view text, const Value& self, const Value& second,
                              const Value& third) {
  // For "a.b.C.run" the class path is "a.b.C" and the member "run".
  const size_t dot = text.rfind(u'.');
  const std::u16string_view classPath = text.substr(0, dot);
  const std::u16string_view member = text.substr(dot + 1);
  // The lookup writes its own trace line when the class is missing.
  auto info = reflect::Reflect::getClassByClassPath(classPath);
  if (!info) return Value::null();
  // The member is looked up under the path of the class found, not under the text as typed,
  // because a short class name is completed by the lookup.
  Value found = ClassRegistry::global().findStatic(info->path, member);
  auto f = found.asFunction();
  if (!f) {
    Trace::write(u"handler value " + std::u16string(text) + u": " + info->path +
                 u" has no static operation " + std::u16string(member));
    return Value::null();
  }
  return callByArity(*f, self, second, third);
}

Value HandlerValue::runMember(Instance& on, std::u16string_view name, const Value& self,
                              const Value& second, const Value& third) {
  const std::u16string classPath = on.classPath();
  // A registered method wins over a dynamic key of the same name. Once one is found the dynamic
  // keys are not asked, even if its arity or missing body keeps it from being called.
  if (const Method* found = ClassRegistry::global().findMethod(classPath, name)) {
    // A copy: the registry may change while the method runs.
    const Method method = *found;
    if (method.arity < 0 || method.arity > kMaxArity || !method.body) return Value::null();
    const std::array<Value, kMaxArity> args{self, second, third};
    return method.body(on, std::span<const Value>(args.data(), static_cast<size_t>(method.arity)));
  }
  // A function kept in one of the instance's dynamic keys is a member too.
  if (const auto& dynamic = on.dynamicProperties()) {
    if (auto f = dynamic->get(name).asFunction()) return callByArity(*f, self, second, third);
  }
  Trace::write(u"handler value " + std::u16string(name) + u": " + classPath +
               u" has no such method");
  return Value::null();
}

}  // namespace orvo::framework::component
