#pragma once

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

// Container's class as the registry holds it (Container::classInfo()): its factory, its base
// path UIComponent and the methods dynamic code calls by name: the child operations that the
// base does not register, layout, extent and scroll operations, and the scrolling hooks of
// the events table ("beginScrollDown", "beginScrollMove", "beginScrollUp", run with
// (component, event)). Subclasses register their own path with Container's as base path.
class ContainerMethods {
 public:
  ContainerMethods() = delete;

  static platform::value::ClassInfo classInfo();
};

}  // namespace orvo::framework::component
