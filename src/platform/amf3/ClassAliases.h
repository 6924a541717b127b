#pragma once

#include <map>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace orvo::platform::amf3 {

// Wire class names <-> dotted class paths of classes registered in value::ClassRegistry.
// A typed object that arrives under a registered wire name is made through that class's
// factory; an instance whose class path has a wire name goes out under it. Registration
// happens at start-up; lookups may come from any thread (the server decodes on several).
class ClassAliases {
 public:
  static ClassAliases& global();

  // Maps wireName to classPath both ways. A wire name registered again moves to the new
  // class; a class registered under a second wire name goes out under the latest one.
  void registerClassAlias(std::u16string wireName, std::u16string classPath);
  void removeClassAlias(std::u16string_view wireName);

  // The class path for a wire name, or empty when none is registered.
  std::u16string classPathFor(std::u16string_view wireName) const;
  // The wire name for a class path, or empty when none is registered.
  std::u16string wireNameFor(std::u16string_view classPath) const;

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::u16string, std::u16string, std::less<>> byWireName_;
  std::map<std::u16string, std::u16string, std::less<>> byClassPath_;
};

}  // namespace orvo::platform::amf3
