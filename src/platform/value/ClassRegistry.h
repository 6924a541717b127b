#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::platform::value {

class Instance;

// A method callable by name on an instance of its class. `arity` counts the declared
// parameters after the instance itself.
struct Method {
  int arity = 0;
  std::function<Value(Instance& self, std::span<const Value> args)> body;
};

// What is known of one class: how to make it, its base, its statics and its methods.
class ClassInfo {
 public:
  std::u16string path;      // dotted class path
  std::u16string basePath;  // dotted class path of the base class, empty for none
  // Makes a new instance with no arguments; empty when the class cannot be made that way.
  std::function<std::shared_ptr<Instance>()> factory;
  // Static members; a static method is a Function value.
  std::map<std::u16string, Value, std::less<>> statics;
  std::map<std::u16string, Method, std::less<>> methods;

  std::u16string name() const;         // the class name after the last dot
  std::u16string packageName() const;  // everything before the last dot
};

// Classes by dotted class path, so that handler values, stored component trees and the
// wire can name classes by text. Registration happens at static-initialisation time
// (see ClassRegistration) or explicitly; lookups happen on the main thread.
class ClassRegistry {
 public:
  static ClassRegistry& global();

  // Adds or replaces the class under info.path.
  void add(ClassInfo info);
  std::shared_ptr<const ClassInfo> find(std::u16string_view path) const;
  // The class of an instance, by its classPath().
  std::shared_ptr<const ClassInfo> classOf(const Instance& instance) const;
  // A static member of the class or, failing that, of its bases; undefined when none.
  Value findStatic(std::u16string_view path, std::u16string_view name) const;
  // A method of the class or of its bases; null when none.
  const Method* findMethod(std::u16string_view path, std::u16string_view name) const;
  // Whether `path` is `ancestor` or derives from it.
  bool isA(std::u16string_view path, std::u16string_view ancestor) const;
  void remove(std::u16string_view path);

 private:
  std::map<std::u16string, std::shared_ptr<const ClassInfo>, std::less<>> classes_;
};

// Registers a class at static-initialisation time:
//   static const ClassRegistration reg{[] { ClassInfo c; ...; return c; }};
struct ClassRegistration {
  explicit ClassRegistration(const std::function<ClassInfo()>& make);
};

}  // namespace orvo::platform::value
