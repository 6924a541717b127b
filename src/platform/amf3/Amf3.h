#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::platform::amf3 {

// One AMF3 value as a whole message body (a remote call's request or reply): nothing
// before its type marker, nothing after the value.
class Amf3 {
 public:
  // Throws EncodeError for what AMF3 cannot carry (see Amf3Output).
  static std::vector<uint8_t> encode(const value::Value& v);

  struct Decoded {
    bool ok = false;
    value::Value value;  // undefined unless ok
    std::string error;   // why decoding failed, for the debug trace; empty when ok
  };
  // Never throws for bad input: malformed, truncated or hostile bytes, bytes left over after
  // the value, and failures of the classes being made all come back as !ok.
  static Decoded decode(std::span<const uint8_t> bytes);
};

}  // namespace orvo::platform::amf3
