/*
 * Gives the interface's virtual destructor its one definition.
 */
#include "framework/component/IDesign.h"

namespace orvo::framework::component {

IDesign::~IDesign() = default;

}  // namespace orvo::framework::component
