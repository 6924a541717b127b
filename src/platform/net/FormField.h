#pragma once

#include <string>

namespace orvo::platform::net {

// One field of a url-encoded form or of a query: name and value as UTF-8 text, unencoded.
struct FormField {
  std::string name;
  std::string value;

  bool operator==(const FormField&) const = default;
};

}  // namespace orvo::platform::net
