#include "platform/net/SocketWatcher.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace orvo::platform::net {

namespace {

std::system_error systemError(const char* what) {
  return std::system_error(errno, std::generic_category(), what);
}

void closeAll(std::initializer_list<int> fds) {
  for (int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace

SocketWatcher::SocketWatcher(loop::WakeSource wake) : wake_(std::move(wake)) {
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  control_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  try {
    if (epoll_ < 0 || timer_ < 0 || control_ < 0) throw systemError("the socket watcher");
    for (int fd : {timer_, control_}) {
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.fd = fd;
      if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) != 0) throw systemError("epoll_ctl");
    }
    thread_ = std::thread([this] { run(); });
  } catch (...) {
    closeAll({epoll_, timer_, control_});
    throw;
  }
}

SocketWatcher::~SocketWatcher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(control_, &one, sizeof one);
  thread_.join();
  closeAll({epoll_, timer_, control_});
}

void SocketWatcher::arm(int fd, Watched& w) {
  if (w.events == 0) return;  // parked: a report it may still bring is ignored
  epoll_event e{};
  e.events = w.events | EPOLLONESHOT;
  e.data.fd = fd;
  int done = -1;
  if (w.inSet) done = ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &e);
  // Closed while parked (it left the set then, and its number may name a new socket now).
  if (done != 0) done = ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
  if (done != 0 && errno == EEXIST) done = ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &e);
  w.inSet = done == 0;
}

void SocketWatcher::watch(int fd, int what) {
  std::lock_guard lock(mutex_);
  uint32_t events = 0;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) events |= EPOLLIN;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) events |= EPOLLOUT;
  auto found = sockets_.find(fd);
  if (found == sockets_.end()) {
    if (events == 0) return;
    found = sockets_.emplace(fd, Watched{}).first;
  }
  Watched& w = found->second;
  if (w.events == events && (w.inSet || events == 0)) return;
  // Let go of (CURL_POLL_REMOVE, before curl closes it) or not waited on (CURL_POLL_NONE):
  // parked, with no change of the set.
  w.events = events;
  w.reported = 0;
  arm(fd, w);
}

void SocketWatcher::setDeadline(long ms) {
  std::lock_guard lock(mutex_);
  if (ms < 0) {
    deadline_.reset();
    return;
  }
  deadline_ = Clock::now() + std::chrono::milliseconds(ms);
  if (ms == 0 || !timerAt_ || *timerAt_ > *deadline_) setTimer(*deadline_);
}

void SocketWatcher::setTimer(Clock::time_point at) {
  timerAt_ = at;
  // Never 0, which would disarm the timer.
  const auto ns = std::max<int64_t>(
      1, std::chrono::duration_cast<std::chrono::nanoseconds>(at - Clock::now()).count());
  itimerspec when{};
  when.it_value.tv_sec = ns / 1000000000;
  when.it_value.tv_nsec = ns % 1000000000;
  ::timerfd_settime(timer_, 0, &when, nullptr);
}

SocketWatcher::Reports SocketWatcher::take() {
  Reports r;
  std::lock_guard lock(mutex_);
  for (auto& [fd, w] : sockets_) {
    if (!w.reported) continue;
    // An error or a hang-up is for curl to find out by reading or writing.
    const bool trouble = (w.reported & (EPOLLERR | EPOLLHUP)) != 0;
    int select = 0;
    if ((w.events & EPOLLIN) && ((w.reported & EPOLLIN) || trouble)) select |= CURL_CSELECT_IN;
    if ((w.events & EPOLLOUT) && ((w.reported & EPOLLOUT) || trouble)) select |= CURL_CSELECT_OUT;
    w.reported = 0;
    taken_.push_back(fd);
    if (select) r.sockets.push_back({fd, select});
  }
  r.deadline = std::exchange(deadlinePassed_, false);
  return r;
}

void SocketWatcher::rearm() {
  std::lock_guard lock(mutex_);
  for (int fd : std::exchange(taken_, {})) {
    auto found = sockets_.find(fd);
    // Gone, or armed again already by a change of what curl wants.
    if (found == sockets_.end() || found->second.reported) continue;
    arm(fd, found->second);
  }
}

void SocketWatcher::run() {
  epoll_event events[64];
  for (;;) {
    const int n = ::epoll_wait(epoll_, events, 64, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Nothing but a shortage of memory gets here; waiting a little keeps it from spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    bool report = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      for (int i = 0; i < n; ++i) {
        const int fd = events[i].data.fd;
        if (fd == control_) continue;
        if (fd == timer_) {
          uint64_t expirations = 0;
          if (::read(timer_, &expirations, sizeof expirations) <= 0) continue;
          timerAt_.reset();
          // Set for a deadline curl has dropped or put off since: nothing to tell yet.
          if (!deadline_) continue;
          if (*deadline_ > Clock::now()) {
            setTimer(*deadline_);
            continue;
          }
          deadlinePassed_ = true;
          report = true;
          continue;
        }
        auto found = sockets_.find(fd);
        // Removed meanwhile; or armed again for other events, which the next wait tells.
        if (found == sockets_.end() || found->second.events == 0) continue;
        found->second.reported |= events[i].events;
        report = true;
      }
    }
    if (report) wake_.signal();
  }
}

}  // namespace orvo::platform::net
