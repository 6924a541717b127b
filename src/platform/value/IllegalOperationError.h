#pragma once

#include <stdexcept>
#include <string>

namespace orvo::platform::value {

// Misuse of the framework: carries the system's short message (UTF-16) for the caller.
class IllegalOperationError : public std::runtime_error {
 public:
  explicit IllegalOperationError(std::u16string message);
  const std::u16string& message() const { return message_; }

 private:
  std::u16string message_;
};

}  // namespace orvo::platform::value
