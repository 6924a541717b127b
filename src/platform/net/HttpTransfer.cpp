/*
 * Locks the weak engine pointer for each call and forwards the id; an expired engine means
 * inactive.
 */
#include "platform/net/HttpTransfer.h"

#include "platform/net/HttpEngine.h"

namespace orvo::platform::net {

void HttpTransfer::cancel() {
  if (auto engine = engine_.lock()) engine->cancel(id_);
}

bool HttpTransfer::isActive() const {
  auto engine = engine_.lock();
  return engine && engine->isActive(id_);
}

}  // namespace orvo::platform::net
