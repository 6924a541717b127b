/*
 * Prefixes the message, so that what() names encoding as the step that failed.
 */
#include "platform/amf3/EncodeError.h"

namespace orvo::platform::amf3 {

EncodeError::EncodeError(const std::string& message)
    : std::runtime_error("AMF3 encode: " + message) {}

}  // namespace orvo::platform::amf3
