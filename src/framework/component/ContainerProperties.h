#pragma once

#include "framework/component/PropertyAccessors.h"

namespace orvo::framework::component {

// The properties of Container by name: the base component's table, with backgroundAlpha,
// width and height answering the container's defaults, plus the paddings, the scroll flags
// and positions, the extent, the background picture path, the scroll bar switch, the
// scrolling handler values, the pull texts, the print page size and scrollRect (the content
// layer's clip, as a record {x, y, width, height} or null). The positions, maxima and
// realWidth / realHeight are read-only: setting them by name changes nothing.
class ContainerProperties {
 public:
  ContainerProperties() = delete;

  static const PropertyAccessors& table();

 private:
  static PropertyAccessors build();
};

}  // namespace orvo::framework::component
