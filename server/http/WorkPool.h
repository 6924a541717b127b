#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvo::server::http {

// A fixed number of threads that run blocking work (database calls, picture scaling) in the
// order it was handed in, so that the connection threads never wait for it.
class WorkPool {
 public:
  // Starts `threads` threads (at least one).
  explicit WorkPool(int threads);
  // Runs the work already handed in, then joins the threads.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // Hands in work; it runs on one of the pool's threads. An exception it throws is dropped.
  void post(std::function<void()> work);
  int threads() const { return static_cast<int>(threads_.size()); }

  // One per core, at least one and at most `most`.
  static int coresUpTo(int most);
  // One per core.
  static int cores() { return coresUpTo(1 << 16); }

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace orvo::server::http
