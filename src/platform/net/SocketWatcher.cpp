#include "platform/net/SocketWatcher.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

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
  if (w.events == 0) {
    // Out of the set: epoll would still report errors and hang-ups of a socket kept in it.
    if (w.inSet) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    w.inSet = false;
    return;
  }
  epoll_event e{};
  e.events = w.events | EPOLLONESHOT;
  e.data.fd = fd;
  w.inSet = ::epoll_ctl(epoll_, w.inSet ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &e) == 0;
}

void SocketWatcher::watch(int fd, int what) {
  std::lock_guard lock(mutex_);
  auto found = sockets_.find(fd);
  if (what == CURL_POLL_REMOVE) {
    if (found == sockets_.end()) return;
    // curl lets go of a socket before it closes it.
    if (found->second.inSet) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    sockets_.erase(found);
    return;
  }
  uint32_t events = 0;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) events |= EPOLLIN;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) events |= EPOLLOUT;
  if (found == sockets_.end()) found = sockets_.emplace(fd, Watched{}).first;
  Watched& w = found->second;
  if (w.inSet && w.events == events) return;
  w.events = events;
  w.reported = 0;
  arm(fd, w);
}

void SocketWatcher::setDeadline(long ms) {
  if (ms < 0 && !timerSet_) return;
  timerSet_ = ms >= 0;
  itimerspec when{};
  if (ms == 0) {
    when.it_value.tv_nsec = 1;  // a zero value would disarm the timer
  } else if (ms > 0) {
    when.it_value.tv_sec = ms / 1000;
    when.it_value.tv_nsec = (ms % 1000) * 1000000L;
  }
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
          if (::read(timer_, &expirations, sizeof expirations) > 0) {
            deadlinePassed_ = true;
            report = true;
          }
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
