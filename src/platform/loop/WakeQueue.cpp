#include "platform/loop/WakeQueue.h"

#include <algorithm>

#include "platform/loop/Waker.h"

namespace orvo::platform::loop {

namespace {
bool holds(const std::vector<uint64_t>& ids, uint64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

void WakeQueue::add(uint64_t id) {
  std::lock_guard lock(mutex_);
  if (!closed_) live_.push_back(id);
}

void WakeQueue::remove(uint64_t id) {
  std::lock_guard lock(mutex_);
  std::erase(live_, id);
  std::erase(signalled_, id);
}

void WakeQueue::signal(uint64_t id) {
  std::lock_guard lock(mutex_);
  if (closed_ || !holds(live_, id) || holds(signalled_, id)) return;
  signalled_.push_back(id);
  // Under the lock, so that setWaker(nullptr) waits for a wake-up under way.
  if (signalled_.size() == 1 && waker_) waker_->wake();
}

std::vector<uint64_t> WakeQueue::take() {
  std::lock_guard lock(mutex_);
  std::vector<uint64_t> taken;
  taken.swap(signalled_);
  return taken;
}

bool WakeQueue::pending() const {
  std::lock_guard lock(mutex_);
  return !signalled_.empty();
}

void WakeQueue::setWaker(Waker* waker) {
  std::lock_guard lock(mutex_);
  waker_ = closed_ ? nullptr : waker;
  // Signals that came before the waker did must not wait for some other wake-up.
  if (waker_ && !signalled_.empty()) waker_->wake();
}

void WakeQueue::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  waker_ = nullptr;
  live_.clear();
  signalled_.clear();
}

}  // namespace orvo::platform::loop
