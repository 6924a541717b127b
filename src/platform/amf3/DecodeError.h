#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace orvo::platform::amf3 {

// Input that is not one well-formed AMF3 value, or that the decoder refuses (beyond its
// limits, an unknown externalizable class). `position` is the byte offset where reading
// stopped; what() names it.
class DecodeError : public std::runtime_error {
 public:
  DecodeError(const std::string& message, size_t position);
  size_t position() const { return position_; }

 private:
  size_t position_;
};

}  // namespace orvo::platform::amf3
