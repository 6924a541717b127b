/*
 * Wraps the reader and writer for one complete message body, and turns exceptions of decoding into
 * a result with ok unset.
 */
#include "platform/amf3/Amf3.h"

#include "platform/amf3/Amf3Input.h"
#include "platform/amf3/Amf3Output.h"
#include "platform/amf3/DecodeError.h"

namespace orvo::platform::amf3 {

std::vector<uint8_t> Amf3::encode(const value::Value& v) {
  Amf3Output out;
  out.writeValue(v);
  return out.take();
}

Amf3::Decoded Amf3::decode(std::span<const uint8_t> bytes) {
  Decoded result;
  try {
    Amf3Input in(bytes);
    value::Value v = in.readValue();
    if (!in.atEnd()) {
      // readValue has already returned, so its cleanup on failure no longer applies; objects that
      // refer to each other must be emptied here.
      in.releaseObjects();
      throw DecodeError(std::to_string(in.remaining()) + " bytes after the value", in.position());
    }
    result.ok = true;
    result.value = std::move(v);
  } catch (const std::exception& e) {
    result.value = value::Value();
    result.error = e.what();
  }
  return result;
}

}  // namespace orvo::platform::amf3
