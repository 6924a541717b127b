/*
 * Runs posted work on a fixed set of threads that share one locked queue; items start in order but
 * may finish out of it.
 */
#include "server/http/WorkPool.h"

#include <algorithm>

namespace orvo::server::http {

WorkPool::WorkPool(int threads) {
  // The threads use the other members at once, so threads_ has to stay declared after them.
  for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { run(); });
}

WorkPool::~WorkPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so that a thread about to wait cannot miss it.
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkPool::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  ready_.notify_one();
}

int WorkPool::coresUpTo(int most) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may answer 0, which becomes 1 here.
  return std::clamp(cores, 1, std::max(most, 1));
}

void WorkPool::run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing is left to do
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      // Runs without the lock, so other threads can take work meanwhile; an exception that left
      // the thread would end the process.
      work();
    } catch (...) {
    }
  }
}

}  // namespace orvo::server::http
