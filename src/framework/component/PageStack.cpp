/*
 * Anchors the page stack marker's virtual destructor in one translation unit.
 */
#include "framework/component/PageStack.h"

namespace orvo::framework::component {

PageStack::~PageStack() = default;

}  // namespace orvo::framework::component
