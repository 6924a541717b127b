#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework::component {

class UIComponent;

// Turns the value of a part field (a page's title bar, a form row's value component, ...)
// into the component to build: a component instance is taken itself, a class or a class
// path (short forms of the component package allowed) gives a new instance. Null, "", a path
// naming no class and a class whose instances are not components give none; the last two
// write a trace line naming `owner`. An error raised by a class's factory reaches the caller.
class ComponentPart {
 public:
  ComponentPart() = delete;

  static std::shared_ptr<UIComponent> make(const platform::value::Value& part,
                                           std::u16string_view owner);
};

}  // namespace orvo::framework::component
