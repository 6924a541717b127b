#pragma once

#include <cstddef>
#include <cstdint>

namespace orvo::platform::amf3 {

// Type markers of the published AMF3 format: the first byte of every value.
enum class Marker : uint8_t {
  Undefined = 0x00,
  Null = 0x01,
  False = 0x02,
  True = 0x03,
  Integer = 0x04,
  Double = 0x05,
  String = 0x06,
  XmlDocument = 0x07,
  Date = 0x08,
  Array = 0x09,
  Object = 0x0A,
  Xml = 0x0B,
  ByteArray = 0x0C,
  VectorInt = 0x0D,
  VectorUint = 0x0E,
  VectorDouble = 0x0F,
  VectorObject = 0x10,
  Dictionary = 0x11,
};

// The integer type's range: a U29 read as a signed 29-bit number.
inline constexpr int32_t kIntegerMin = -(1 << 28);
inline constexpr int32_t kIntegerMax = (1 << 28) - 1;
// The largest U29; lengths, counts and reference indexes are U29 shifted by one or two flag
// bits, so they stay below 2^28 (strings, arrays) or 2^27 (traits).
inline constexpr uint32_t kU29Max = (1u << 29) - 1;

// How many arrays, objects and other holders of values may nest inside one another, in
// either direction. Replies nest a handful of levels; the limit keeps hostile or runaway
// graphs from exhausting the stack (a level costs a few hundred bytes of stack, far more
// under the sanitizers).
inline constexpr int kMaxDepth = 512;

}  // namespace orvo::platform::amf3
