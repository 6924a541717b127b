#pragma once

#include <memory>

#include "framework/component/Container.h"
#include "platform/value/Function.h"

namespace orvo::tests {

// Releases a pull on the container past its threshold, as its pull label does: down (true) or
// up (false). Nothing for a container without pull-to-refresh.
inline void releasePull(framework::component::Container& list, bool down) {
  const auto handler = list.scrollRefresh().asFunction();
  if (!handler) return;
  const platform::value::Value args[] = {
      platform::value::Value(
          std::static_pointer_cast<framework::component::UIComponent>(list.shared_from_this())),
      platform::value::Value(down)};
  handler->apply(args);
}

}  // namespace orvo::tests
