#pragma once

#include "framework/component/PropertyAccessors.h"

namespace orvo::framework::component {

// The properties of the base component by name (the table UIComponent::accessors()
// answers): the logical size and position, the styles, the plain properties, the handler
// values (event properties, click, the drag handlers, fullScreen, disappear), the drag
// flags and bounds, the value binding (value, valueField, complex, bubble, change, reg,
// required, validateTip) and printing (printVisible, beginPrintEvent, endPrintEvent);
// inDesigner reads only. Values given by name are converted as ECMAScript does (numbers, flags,
// colours as unsigned 32-bit integers, texts); dragBounds reads and takes a record
// {x, y, width, height} or null.
class ComponentProperties {
 public:
  ComponentProperties() = delete;

  static const PropertyAccessors& table();

 private:
  static PropertyAccessors build();
};

}  // namespace orvo::framework::component
