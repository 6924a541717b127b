/*
 * Finds classes by textual name in the global ClassRegistry and makes instances of them, keeping
 * no state of its own. Lookups expand the name with formatClassPath first, while comparisons and
 * displayed names go the other way through unformatClassPath. reflect hands its result straight
 * back and lets factory errors through; newInstance reports through a callback, turns factory
 * errors into a trace and null, and also sets up components and attaches them to a parent.
 */
#include "framework/reflect/Reflect.h"

#include <exception>
#include <string>

#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Instance.h"
#include "platform/value/Utf.h"

namespace orvo::framework::reflect {

using platform::debug::Trace;
using platform::value::ClassInfo;
using platform::value::ClassRegistry;
using platform::value::IllegalOperationError;
using platform::value::Instance;
using platform::value::Kind;
using platform::value::Value;

namespace {

const char16_t* const kReflectFailed = u"反射失败：";

// An IllegalOperationError carries its own UTF-16 message; the text of other exceptions is read as
// UTF-8.
std::u16string errorText(const std::exception& e) {
  if (auto* illegal = dynamic_cast<const IllegalOperationError*>(&e)) return illegal->message();
  return platform::value::fromUtf8(e.what());
}

// Replaces the first occurrence of `what` in `text` by `by`.
void replaceFirst(std::u16string& text, std::u16string_view what, std::u16string_view by) {
  size_t at = text.find(what);
  if (at != std::u16string::npos) text.replace(at, what.size(), by);
}

// A new instance of the class; null (traced) when it has no factory. Errors of the factory
// reach the caller.
Value make(const ClassInfo& info) {
  if (!info.factory) {
    Trace::write(kReflectFailed + info.path);
    return Value::null();
  }
  return Value(info.factory());
}

// Runs the method `name` of the instance's class with one argument; false when the class has
// no such method.
bool callMethod(Instance& instance, std::u16string_view name, const Value& argument) {
  const auto* method = ClassRegistry::global().findMethod(instance.classPath(), name);
  if (!method) return false;
  Value args[] = {argument};
  method->body(instance, args);
  return true;
}

// A handler that is not a function is skipped, so newInstance also works without a callback.
void answer(const Value& resultHander, const Value& instance) {
  if (auto f = resultHander.asFunction()) f->call({instance});
}

}  // namespace

// "Label" becomes "orvo.framework.component.Label", ".slider.SliderThumb" becomes
// "orvo.framework.component.slider.SliderThumb", and a path such as "orvo.framework.icon.MenuIcon"
// stays as it is. An empty text would give the package name with a trailing dot, so reflect and
// newInstance filter it out beforehand.
std::u16string Reflect::formatClassPath(std::u16string_view p) {
  std::u16string path(p);
  if (path.find(u'.') == std::u16string::npos)
    return std::u16string(componentPackage) + u"." + path;
  // Tested before the general leading dot; otherwise ".w.Node" would expand to a sub-package named
  // "w" instead of the workflow package.
  if (path[0] == u'.' && path.size() >= 3 && path[1] == u'w' && path[2] == u'.') {
    replaceFirst(path, u".w", workflowPackage);
    return path;
  }
  if (path[0] == u'.') return std::u16string(componentPackage) + path;
  return path;
}

std::u16string Reflect::unformatClassPath(std::u16string_view p) {
  std::u16string path(p);
  // The workflow package goes first because its path begins with the component package. In the
  // other order "orvo.framework.component.workflow.Node" would shorten to "workflow.Node" rather
  // than ".w.Node".
  replaceFirst(path, workflowPackage, u".w");
  replaceFirst(path, std::u16string(componentPackage) + u".", u"");
  return path;
}

// Built-in kinds get fixed names without a package, which pass through the shortening unchanged. A
// class value and an instance of that class give the same name.
std::u16string Reflect::getUnformatClassPath(const Value& obj) {
  std::u16string name;
  switch (obj.kind()) {
    case Kind::Undefined:
      name = u"void";
      break;
    case Kind::Null:
      name = u"null";
      break;
    case Kind::Boolean:
      name = u"Boolean";
      break;
    case Kind::Int:
      name = u"int";
      break;
    case Kind::Double:
      name = u"Number";
      break;
    case Kind::String:
      name = u"String";
      break;
    case Kind::Date:
      name = u"Date";
      break;
    case Kind::Record:
      name = u"Object";
      break;
    case Kind::Array:
      name = u"Array";
      break;
    case Kind::Bytes:
      name = u"ByteArray";
      break;
    case Kind::Function:
      name = u"Function";
      break;
    case Kind::Class:
      name = obj.asClass()->path;
      break;
    case Kind::Instance:
      name = obj.asInstance()->classPath();
      break;
  }
  return unformatClassPath(name);
}

// Comparing short forms makes "Label" equal to "orvo.framework.component.Label". The registry is
// not consulted, so names of unregistered classes can be equal too.
bool Reflect::equals(const Value& classPath1, const Value& classPath2) {
  if (!classPath1.isString() || !classPath2.isString()) return false;
  if (classPath1.asString().empty() || classPath2.asString().empty()) return false;
  return unformatClassPath(classPath1.asString()) == unformatClassPath(classPath2.asString());
}

std::shared_ptr<const ClassInfo> Reflect::getClassByClassPath(std::u16string_view classPath) {
  const std::u16string full = formatClassPath(classPath);
  auto info = ClassRegistry::global().find(full);
  if (!info) Trace::write(u"Reflect.getClassByClassPath: no class is registered as " + full);
  return info;
}

Value Reflect::reflect(const Value& classOrClassPath) {
  if (classOrClassPath.isNullish()) return Value::null();
  // Tested before the class and text cases, so an existing component comes back as the same object
  // and no second one is made.
  if (isComponent(classOrClassPath)) return classOrClassPath;
  if (auto info = classOrClassPath.asClass()) return make(*info);
  if (classOrClassPath.isString()) {
    if (classOrClassPath.asString().empty()) return Value::null();
    auto info = getClassByClassPath(classOrClassPath.asString());
    return info ? make(*info) : Value::null();
  }
  return Value::null();
}

void Reflect::newInstance(const Value& classPathOrAuid, const Value& resultHander,
                          const Value& parent, bool /*designMode*/, const Value& args,
                          bool /*needRefresh*/) {
  const Value& p = classPathOrAuid;
  // Null, empty text and the number 0 count as "nothing asked for": the handler gets null and no
  // trace is written.
  if (p.isNullish() || (p.isString() && p.asString().empty()) ||
      (p.isNumber() && p.asDouble() == 0)) {
    answer(resultHander, Value::null());
    return;
  }
  // Values that are not text, such as a non-zero number, find no class here and end in the traced
  // failure below.
  auto info = p.isString() ? getClassByClassPath(p.asString()) : nullptr;
  if (!info || !info->factory) {
    Trace::write(kReflectFailed + p.toString());
    answer(resultHander, Value::null());
    return;
  }

  std::shared_ptr<Instance> instance;
  // Only the factory call is guarded. If setArgs, addChild or the handler were inside, an error
  // from them would lead to a second answer to the handler.
  try {
    instance = info->factory();
  } catch (const std::exception& e) {
    Trace::write(kReflectFailed + p.toString() + u"\n" + errorText(e));
    answer(resultHander, Value::null());
    return;
  }
  if (!instance) {
    Trace::write(kReflectFailed + p.toString());
    answer(resultHander, Value::null());
    return;
  }

  Value made(instance);
  // Instances of other classes go straight to the handler; args and parent are not used for them.
  if (isComponent(made)) {
    // The properties are set before the component joins its parent, so addChild receives a
    // configured child, and the handler runs last, after both steps.
    if (!args.isNullish()) callMethod(*instance, u"setArgs", args);
    if (auto container = parent.asInstance()) {
      // A parent without addChild is only traced; the handler still receives the new component,
      // which then has not been added by this call.
      if (!callMethod(*container, u"addChild", made))
        Trace::write(u"Reflect.newInstance: " + container->classPath() + u" takes no children");
    }
  }
  answer(resultHander, made);
}

// The test goes by the registered class path and its bases, not by the C++ type, and a value that
// holds no instance answers false.
bool Reflect::isComponent(const Value& v) {
  auto instance = v.asInstance();
  return instance && ClassRegistry::global().isA(instance->classPath(), componentBase);
}

}  // namespace orvo::framework::reflect
