#pragma once

namespace orvo::framework::component {

// A component that places its children itself (the scrolling container and the groups built
// on it). A component whose size changes through sizeChange asks the LayoutContainer it
// reports from getParent() to lay out again, so that siblings move with it. layout() must
// cope with being called at any time after construction, and with being called again when
// nothing changed.
class LayoutContainer {
 public:
  virtual ~LayoutContainer();
  // Places the children again from the current sizes.
  virtual void layout() = 0;
};

}  // namespace orvo::framework::component
