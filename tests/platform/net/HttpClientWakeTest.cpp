// The HTTP client on a loop that waits: the headless stage's loop on its virtual clock, which
// stands still while the network's wake-ups turn the loop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NetTest.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/net/HttpClient.h"

using namespace orvo::platform::net;
using orvo::platform::headless::HeadlessStage;
using Steady = std::chrono::steady_clock;

namespace {

double msSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// Waits in real time, turning no loop, until `done` holds or `limitMs` pass.
bool eventually(const std::function<bool()>& done, double limitMs = 2000) {
  const auto start = Steady::now();
  while (!done() && msSince(start) < limitMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

// A kept-alive HTTP server on loopback that answers "GET /wait/N" after N ms with one write
// of the whole answer, so that an answer is either not there at all or there whole (a
// server writing head and body apart may have the body held back by the network stack).
class OneWriteServer {
 public:
  OneWriteServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("the one-write server cannot listen");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] {
      for (int fd; (fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        std::lock_guard lock(mutex_);
        connections_.push_back(fd);
        threads_.emplace_back([this, fd] { serve(fd); });
      }
    });
  }
  ~OneWriteServer() {
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    for (auto& t : threads_) t.join();
    for (int fd : connections_) ::close(fd);
  }

  std::string url(int waitMs) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/wait/" + std::to_string(waitMs);
  }
  // Requests read in full so far.
  int requests() const { return requests_; }

 private:
  void serve(int fd) {
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
      in.append(buffer, size_t(n));
      for (size_t end; (end = in.find("\r\n\r\n")) != std::string::npos;) {
        const std::string head = in.substr(0, end);
        in.erase(0, end + 4);
        ++requests_;
        const size_t wait = head.find("/wait/");
        const int ms = wait == std::string::npos ? 0 : std::atoi(head.c_str() + wait + 6);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlate";
        if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) return;
      }
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> connections_;
  std::vector<std::thread> threads_;
};

class WakeTest : public ::testing::Test {
 protected:
  // Turns the loop, waiting for its wake-ups, until `done` holds; answers done().
  bool turnUntil(const std::function<bool()>& done) {
    const auto start = Steady::now();
    while (!done() && msSince(start) < 3000) stage.waitForWake(100);
    return done();
  }
  // A first transfer, so that the next ones find a kept-alive connection.
  void connect() {
    Outcome first;
    http.send(HttpRequest::get(server.url(0)), first.callbacks());
    ASSERT_TRUE(turnUntil([&] { return first.ended(); }));
    ASSERT_TRUE(first.response);
  }

  OneWriteServer server;
  HeadlessStage stage;
  HttpClient& http = HttpClient::forLoop(stage.loop());
};

TEST_F(WakeTest, TheLoopWakesWhenTheAnswerArrivesAndReadsItInThatTurn) {
  connect();
  Outcome late;
  http.send(HttpRequest::get(server.url(300)), late.callbacks());
  const auto start = Steady::now();
  // The request goes out before the wait; the one wake-up is the answer's.
  EXPECT_TRUE(stage.waitForWake(5000));
  const double waited = msSince(start);
  EXPECT_TRUE(late.ended()) << "the turn the answer woke did not read it";
  ASSERT_TRUE(late.response);
  EXPECT_EQ(late.response->text(), u"late");
  EXPECT_GE(waited, 250);
  EXPECT_LT(waited, 2000) << "the loop slept past the answer";
  EXPECT_EQ(stage.clock().monotonicMs(), 0) << "no timer of the loop took part";
}

TEST_F(WakeTest, ATransferStartedInACallbackGoesOutInThatTurn) {
  connect();
  Outcome chained;
  HttpCallbacks first;
  first.complete = [&](const HttpResponse&) {
    // Answered late, so that it is still under way when the turn ends.
    http.send(HttpRequest::get(server.url(200)), chained.callbacks());
  };
  http.send(HttpRequest::get(server.url(100)), first);
  ASSERT_TRUE(stage.waitForWake(5000));  // sends it, then wakes for its answer and reads it
  ASSERT_EQ(http.activeCount(), 1u) << "the first answer was not read in the turn it woke";
  // No further turn: the chained request is on its way already.
  EXPECT_TRUE(eventually([&] { return server.requests() == 3; }))
      << "the chained request waits for another turn";
  EXPECT_TRUE(turnUntil([&] { return chained.ended(); }));
  EXPECT_TRUE(chained.response);
}

// A transfer that ends well before its time-out leaves its deadline to the timer; that
// deadline wakes nothing, neither an idle loop nor one waiting for a later answer.
TEST_F(WakeTest, TheDeadlineOfAnEndedTransferWakesNothing) {
  connect();
  HttpRequest hurried = HttpRequest::get(server.url(0));
  hurried.timeoutSeconds = 0.1;
  for (bool idle : {true, false}) {
    Outcome quick;
    http.send(hurried, quick.callbacks());
    ASSERT_TRUE(turnUntil([&] { return quick.ended(); }));
    ASSERT_TRUE(quick.response);
    Outcome late;
    if (!idle) http.send(HttpRequest::get(server.url(300)), late.callbacks());
    const auto start = Steady::now();
    const bool woke = stage.waitForWake(idle ? 300 : 5000);
    if (idle) {
      EXPECT_FALSE(woke);
      continue;
    }
    EXPECT_TRUE(woke);
    EXPECT_GE(msSince(start), 250) << "woken before the answer came";
    EXPECT_TRUE(late.ended()) << "the wake-up was not the answer's";
  }
}

TEST_F(WakeTest, AnIdleClientNeverWakesTheLoop) {
  connect();
  // The kept-alive connection and the finished transfer leave nothing to report.
  const auto start = Steady::now();
  EXPECT_FALSE(stage.waitForWake(300));
  EXPECT_GE(msSince(start), 250);
}

}  // namespace
