/*
 * Forwards a signal to the shared queue; a default handle has none.
 */
#include "platform/loop/WakeSource.h"

#include "platform/loop/WakeQueue.h"

namespace orvo::platform::loop {

void WakeSource::signal() const {
  if (queue_) queue_->signal(id_);
}

}  // namespace orvo::platform::loop
