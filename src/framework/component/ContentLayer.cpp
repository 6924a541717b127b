/*
 * Defines the marker's virtual destructor, which lets dynamic_cast recognise a layer.
 */
#include "framework/component/ContentLayer.h"

namespace orvo::framework::component {

ContentLayer::~ContentLayer() = default;

}  // namespace orvo::framework::component
