#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::framework::component {

class UIComponent;

// The properties of one component class by name, for dynamic code: setArgs, setProperty,
// getProperty, isDefault and setDefault (and the designer's "_" + name fields) find a
// property here. Each class that adds properties builds its own table from its base's
// (copy, then add) and answers it from UIComponent::accessors(); an entry added under a
// name the base has replaces the base's entry in place, so the order stays the base's.
//
// The accessors receive the component as a UIComponent; a subclass's entries cast it to
// their own class, which is safe because a table is only ever answered by its class.
class PropertyAccessors {
 public:
  using Value = platform::value::Value;

  struct Accessor {
    // The property as its getter answers it (the default while unset).
    std::function<Value(const UIComponent&)> get;
    // The property's setter, with the value converted to the property's type.
    std::function<void(UIComponent&, const Value&)> set;
    // The stored field "_" + name: null while the property is unset. Properties that are
    // never unset (x, y, visible) answer their current value.
    std::function<Value(const UIComponent&)> field;
    // setDefault: makes the property unset (or puts its fixed default back).
    std::function<void(UIComponent&)> reset;
  };

  void add(std::u16string name, Accessor accessor);
  // Null when the class has no property of that name.
  const Accessor* find(std::u16string_view name) const;
  // Property names in the order they were first added.
  std::vector<std::u16string> names() const;

 private:
  struct Entry {
    std::u16string name;
    Accessor accessor;
  };
  std::vector<Entry> entries_;
};

}  // namespace orvo::framework::component
