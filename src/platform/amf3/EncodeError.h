#pragma once

#include <stdexcept>
#include <string>

namespace orvo::platform::amf3 {

// A value that AMF3 cannot carry (a function, a class, an externalizable instance without a
// class alias, a member with an empty name, a text beyond the format's length) or a graph
// nested deeper than the limit. Nothing partial is handed on: the caller drops the output.
class EncodeError : public std::runtime_error {
 public:
  explicit EncodeError(const std::string& message);
};

}  // namespace orvo::platform::amf3
