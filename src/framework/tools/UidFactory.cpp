#include "framework/tools/UidFactory.h"

namespace orvo::framework::tools {

// Constant-initialised (the constructor is constexpr), so it is ready before any static
// initialiser that asks it for an id.
constinit UidFactory UidFactory::globa;

int32_t UidFactory::auid() {
  counter_ = static_cast<int32_t>(static_cast<uint32_t>(counter_) + 1u);
  return counter_;
}

}  // namespace orvo::framework::tools
