#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/loop/WakeSource.h"

namespace orvo::platform::net {

// The HTTP client's helper thread. It waits (in epoll) on the sockets curl asked to have
// watched and on a timer set to curl's deadline, and only reports: a socket found ready or
// the deadline reached is recorded here and the loop woken through its wake source. It never
// calls curl; the loop's thread takes the reports (take) and hands them to curl, so that every
// curl call stays on that thread.
//
// watch, setDeadline, take and rearm are for the loop's thread, which changes what is
// watched directly in the epoll set: the thread wakes only when something is ready. A socket
// that has been reported is not watched again until rearm after its report was taken, so
// that the thread does not spin on a socket that stays ready while curl has not read it.
//
// Each call of a kept-alive connection has curl watch its socket, then let go of it: the set
// changes once a call, not twice. A socket curl lets go of stays in the set, parked (armed
// for one report at most, which is ignored), and watching it again re-arms it; one that curl
// closed meanwhile has left the set by itself and is added again. Likewise the timer is set
// only when curl's deadline comes sooner than the one it is set to: a later or no deadline
// leaves it as it is, and a timer that goes off before what curl now wants is set again by
// the thread (a later deadline) or let be (none), unreported: the loop wakes for a deadline
// only when it has come.
class SocketWatcher {
 public:
  // A socket found ready: what for, as CURL_CSELECT_IN and CURL_CSELECT_OUT bits.
  struct Ready {
    int fd;
    int select;
  };
  struct Reports {
    std::vector<Ready> sockets;
    // curl's deadline has passed.
    bool deadline = false;
  };

  // Starts the thread. Raises std::system_error when it cannot be had.
  explicit SocketWatcher(loop::WakeSource wake);
  // Stops and joins the thread.
  ~SocketWatcher();
  SocketWatcher(const SocketWatcher&) = delete;
  SocketWatcher& operator=(const SocketWatcher&) = delete;

  // What curl wants of `fd`: CURL_POLL_IN, CURL_POLL_OUT, CURL_POLL_INOUT, CURL_POLL_NONE or
  // CURL_POLL_REMOVE.
  void watch(int fd, int what);
  // curl's deadline in milliseconds from now (0: at once); negative: none.
  void setDeadline(long ms);
  // What was reported since the last take, for sockets still watched and only for what they
  // are still watched for.
  Reports take();
  // Watches the sockets whose reports were taken again. Called after curl has been run on
  // them.
  void rearm();

 private:
  struct Watched {
    uint32_t events = 0;    // EPOLLIN, EPOLLOUT; 0: parked or in the map only
    uint32_t reported = 0;  // epoll's events not yet taken
    bool inSet = false;     // in the epoll set, as far as this side knows
  };

  using Clock = std::chrono::steady_clock;

  void run();
  // Sets the timer to go off at `at` (at once when that has passed).
  void setTimer(Clock::time_point at);
  // Arms `fd` in the epoll set once for its events; for none, leaves it parked as it is.
  void arm(int fd, Watched& w);

  std::mutex mutex_;
  std::map<int, Watched> sockets_;
  std::vector<int> taken_;  // reported and taken, to be armed again
  bool deadlinePassed_ = false;
  // curl's deadline (unset: none), and when the timer goes off (unset: not set or gone off).
  std::optional<Clock::time_point> deadline_;
  std::optional<Clock::time_point> timerAt_;
  bool stopping_ = false;
  int epoll_ = -1;
  int timer_ = -1;    // a timerfd at curl's deadline
  int control_ = -1;  // an eventfd that wakes the thread to stop
  loop::WakeSource wake_;
  std::thread thread_;
};

}  // namespace orvo::platform::net
