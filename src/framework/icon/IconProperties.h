#pragma once

#include <memory>

#include "framework/component/PropertyAccessors.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::icon {

// The properties of Icon by name (the table Icon::accessors() answers): Text's, with the
// tile's own defaults for fontColor, the margins and the line switches, then the picture,
// caption place, selection, check mark, badge and swipe properties, and the drag properties
// under the tile's rules. `image` reads only. Values given by name are converted as
// ECMAScript does (colours as unsigned 32-bit integers); texts given null are unset.
//
// Also the class for dynamic code: the steps that the events table names (BeginTouchMove,
// beginRightClick, dragComplete), setLabel2, setLabel2ByNum and the statics clearCache and
// clearCacheByPath.
class IconProperties {
 public:
  IconProperties() = delete;

  static const component::PropertyAccessors& table();
  // A copy of Icon's table, for a subclass to add its own properties to.
  static component::PropertyAccessors build();
  static platform::value::ClassInfo classInfo();

  // Gives the `icon` row of a designer list the browse action of the designer's file chooser
  // (DesignFileChooser::browseAction).
  static void addBrowseAction(const std::shared_ptr<ArrayList>& list);
};

}  // namespace orvo::framework::icon
