/*
 * Anchors the interface by defining its virtual destructor out of line.
 */
#include "framework/component/LayoutContainer.h"

namespace orvo::framework::component {

LayoutContainer::~LayoutContainer() = default;

}  // namespace orvo::framework::component
