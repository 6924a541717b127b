#pragma once

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

// The base component's class as the registry holds it (UIComponent::classInfo()): its
// factory and the methods that dynamic code calls by name: reflection ("setArgs",
// "addChild"), handler values naming a member ("refresh", "destory", the tap, press and drag
// hooks "beginTouchBegin", "beginTouchEnd", "beginMouseOut", "beginMouseOver",
// "beginMouseDown"), walks over children, property access by name, value binding
// ("getValue", "setValue", "validate", "getComponent", ...), store data ("getStoreData",
// "setStoreData", "getArgs", "propertyList", "setAllDefault") and printing ("beginPrint",
// "endPrint", "print"). Each method's arity is
// the number of parameters it declares; missing arguments are undefined.
class ComponentMethods {
 public:
  ComponentMethods() = delete;

  static platform::value::ClassInfo classInfo();
};

}  // namespace orvo::framework::component
