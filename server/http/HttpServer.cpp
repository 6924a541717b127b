#include "server/http/HttpServer.h"

#include <sys/resource.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <future>
#include <list>
#include <stdexcept>

#include "server/http/ConnectionHub.h"
#include "server/http/HttpConnection.h"

namespace orvo::server::http {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// How long an accept that ran out of descriptors waits before it tries again.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);
// How long a stop waits for the requests in hand before it ends the connections anyway.
constexpr auto kStopGrace = std::chrono::seconds(15);

// Raises the soft open-file limit to the hard one and answers the limit now in force.
size_t raiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : static_cast<size_t>(limit.rlim_cur);
}

size_t connectionCapFor(size_t wanted) {
  const size_t files = raiseOpenFileLimit();
  const size_t room =
      files > 2 * HttpServer::kReservedFiles ? files - HttpServer::kReservedFiles : files / 2;
  return std::max<size_t>(1, std::min(wanted, room));
}

}  // namespace

struct HttpServer::State {
  struct Listener {
    Listener(asio::io_context& io, Site s) : acceptor(io), site(s), retry(io) {}
    tcp::acceptor acceptor;
    Site site;
    asio::steady_timer retry;
  };

  State(RequestLog& log, size_t cap, int threads) : hub(log, cap) {
    for (int i = 0; i < threads; ++i) contexts.push_back(std::make_unique<asio::io_context>(1));
  }

  // Connections are spread over the threads, each running a context of its own, so that
  // one connection's work never needs a lock against another thread's.
  asio::io_context& nextContext() { return *contexts[next++ % contexts.size()]; }

  void accept(Listener& listener) {
    listener.acceptor.async_accept(nextContext(), [this, &listener](boost::system::error_code ec,
                                                                    tcp::socket socket) {
      if (!listener.acceptor.is_open() || ec == asio::error::operation_aborted) return;
      if (ec) {
        // Out of descriptors (or memory): wait a moment instead of spinning on the error.
        if (ec == asio::error::no_descriptors || ec.value() == ENFILE ||
            ec == asio::error::no_buffer_space || ec == asio::error::no_memory) {
          listener.retry.expires_after(kAcceptRetry);
          listener.retry.async_wait([this, &listener](boost::system::error_code waitError) {
            if (!waitError) accept(listener);
          });
          return;
        }
        return accept(listener);
      }
      if (hub.stopping() || !hub.admit()) {
        boost::system::error_code ignored;
        socket.close(ignored);
      } else {
        auto connection = std::make_shared<HttpConnection>(std::move(socket), listener.site, hub);
        hub.add(connection);
        connection->start();
      }
      accept(listener);
    });
  }

  // Declared before the contexts: connections that their handlers still hold go before the
  // hub they report to. The listeners live on the first context.
  ConnectionHub hub;
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::atomic<size_t> next{0};
  std::list<Listener> listeners;
  bool started = false;
  bool stopped = false;
};

HttpServer::HttpServer(int threads, size_t maxConnections, RequestLog& log)
    : state_(std::make_unique<State>(log, connectionCapFor(maxConnections), std::max(threads, 1))) {
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::listen(const std::string& host, int port, const Router& router, HttpLimits limits) {
  if (state_->started) throw std::logic_error("listen after start");
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (ec) throw std::runtime_error("cannot listen on " + host + ": not an IP address");
  auto& listener = state_->listeners.emplace_back(*state_->contexts.front(), Site{&router, limits});
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
  listener.acceptor.open(endpoint.protocol(), ec);
  // SO_REUSEADDR only (a restart need not wait for old connections to time out); never
  // SO_REUSEPORT, which would let a second server take part of the requests.
  if (!ec) listener.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) listener.acceptor.bind(endpoint, ec);
  if (!ec) listener.acceptor.listen(kBacklog, ec);
  if (ec) {
    state_->listeners.pop_back();
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                             ec.message());
  }
  return listener.acceptor.local_endpoint().port();
}

void HttpServer::start() {
  if (state_->started) return;
  state_->started = true;
  for (auto& listener : state_->listeners) state_->accept(listener);
  for (auto& context : state_->contexts) {
    // Each context keeps running until stop(), whether or not it has connections.
    threads_.emplace_back([io = context.get()] {
      auto busy = asio::make_work_guard(*io);
      io->run();
    });
  }
}

void HttpServer::stop() {
  if (!state_->started || state_->stopped) return;
  state_->stopped = true;
  // The listeners close on their own thread; the stop goes on once they have, so that no
  // client is taken in after it.
  std::promise<void> closed;
  asio::post(*state_->contexts.front(), [this, &closed] {
    for (auto& listener : state_->listeners) {
      boost::system::error_code ignored;
      listener.acceptor.close(ignored);
      listener.retry.cancel();
    }
    closed.set_value();
  });
  closed.get_future().wait();
  state_->hub.stopAll();
  // The requests in hand are answered (each connection closes after its answer).
  const auto end = std::chrono::steady_clock::now() + kStopGrace;
  while (state_->hub.open() > 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  for (auto& context : state_->contexts) context->stop();
  for (auto& t : threads_) t.join();
  threads_.clear();
}

size_t HttpServer::openConnections() const { return state_->hub.open(); }

size_t HttpServer::connectionCap() const { return state_->hub.cap(); }

}  // namespace orvo::server::http
