/*
 * Defines the destructor out of line, giving the vtable one home.
 */
#include "platform/amf3/Externalizable.h"

namespace orvo::platform::amf3 {

Externalizable::~Externalizable() = default;

}  // namespace orvo::platform::amf3
