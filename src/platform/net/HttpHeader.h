#pragma once

#include <string>

namespace orvo::platform::net {

// One header line of a request or an answer. Names compare without regard to case.
struct HttpHeader {
  std::string name;
  std::string value;
};

}  // namespace orvo::platform::net
