/*
 * Builds what() from the message and the byte offset, and keeps the offset for position().
 */
#include "platform/amf3/DecodeError.h"

namespace orvo::platform::amf3 {

DecodeError::DecodeError(const std::string& message, size_t position)
    : std::runtime_error("AMF3 decode: " + message + " at byte " + std::to_string(position)),
      position_(position) {}

}  // namespace orvo::platform::amf3
