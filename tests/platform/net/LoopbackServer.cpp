/*
 * Runs an HTTP server inside the test process whose routes answer in repeatable ways: echoing what
 * arrived, delaying, sending in pieces or breaking off midway. The constructor registers the
 * routes, binds to a port the system picks and only then starts the accept loop on a thread of its
 * own; handlers run on httplib's worker threads. Routes that wait do so in pause, on a condition
 * variable the destructor signals, so teardown need not sit out their delays. The stop flag is
 * guarded by the mutex, while the request count is atomic.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// The fallback covers an absent parameter only; one that is present but not a number makes
// std::stoi throw.
int intParam(const httplib::Request& req, const char* name, int fallback) {
  return req.has_param(name) ? std::stoi(req.get_param_value(name)) : fallback;
}

// The alphabet repeats every 26 bytes, so pattern(28) ends in "zab". Each call begins again at
// 'a', also when it makes a later piece of a longer body.
std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Unsigned matters: with a signed char, bytes from 0x80 up would be negative and index outside
  // digits. 0xE4 gives 14 and 4, so "e4".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

nlohmann::json pairs(const httplib::Params& params) {
  // A list of pairs keeps repeated names, which an object would merge. Starting from an explicit
  // array makes no parameters answer [] instead of null.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [name, value] : params) list.push_back({name, value});
  return list;
}

}  // namespace

LoopbackServer::LoopbackServer() {
  routes();
  // Runs before a route is looked up, so requests that match no route count too. Unhandled lets
  // the normal routing go on.
  server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    ++requests_;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  // Thrown before the thread exists; unwinding past a joinable std::thread would end the process.
  if (port_ <= 0) throw std::runtime_error("the test server could not bind to loopback");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() does nothing before the accept loop runs, and join would then wait forever.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  {
    // Setting the flag under the lock keeps a handler from missing the wake-up between testing the
    // flag and going to sleep. It comes before stop and join because the accept loop ends only
    // after its workers have finished.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  server_.stop();
  thread_.join();
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LoopbackServer::closedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose; getsockname then reads back the choice. The socket is bound but
  // never listens, and the number is not reserved after the close, so callers should use it
  // straight away.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no free loopback port");
  close(fd);  // nothing listens there now
  return ntohs(address.sin_port);
}

void LoopbackServer::pause(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate ignores spurious wake-ups and returns at once when the server is already
  // stopping.
  wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void LoopbackServer::routes() {
  server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    // The request's type travels in a header of its own because the answer's Content-Type is
    // fixed.
    res.set_header("X-Request-Type", req.has_header("Content-Type")
                                         ? req.get_header_value("Content-Type")
                                         : "(none)");
    res.set_content(req.body, "application/octet-stream");
  });
  server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
    // httplib has already parsed the urlencoded body into params, so a test can compare the bytes
    // sent with an independent reading of them.
    nlohmann::json answer = {{"raw", req.body}, {"fields", pairs(req.params)}};
    res.set_content(answer.dump(), "application/json");
  });
  server_.Post("/multipart", [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json parts = nlohmann::json::array();
    // The content goes out as hex because dump() throws on strings that are not valid UTF-8, and a
    // part may hold any bytes.
    for (const auto& [name, part] : req.files)
      parts.push_back({{"name", part.name},
                       {"filename", part.filename},
                       {"type", part.content_type},
                       {"hex", hex(part.content)}});
    res.set_content(nlohmann::json{{"parts", parts}}.dump(), "application/json");
  });
  server_.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(nlohmann::json{{"fields", pairs(req.params)}}.dump(), "application/json");
  });
  server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("服务器消息", "text/plain; charset=utf-8");
  });
  server_.Get("/login", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "sid=S3SSION; Path=/; HttpOnly");
    res.set_content("ok", "text/plain");
  });
  auto whoami = [](const httplib::Request& req, httplib::Response& res) {
    // Without a Cookie header this is an empty string, so an empty body means that no cookie was
    // sent.
    res.set_content(req.get_header_value("Cookie"), "text/plain");
  };
  server_.Get("/whoami", whoami);
  server_.Post("/whoami", whoami);
  server_.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
    // Holds up one worker only; other workers can serve further requests meanwhile.
    pause(intParam(req, "ms", 1000));
    res.set_content("late", "text/plain");
  });
  server_.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(pattern(intParam(req, "n", 0)), "application/octet-stream");
  });
  server_.Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
    const size_t n = intParam(req, "n", 0);
    res.set_chunked_content_provider(
        "application/octet-stream", [n](size_t offset, httplib::DataSink& sink) {
          // Called until done() ends the body: n=2500 gives pieces of 1000, 1000 and 500, then the
          // call at offset 2500 finishes. With n=0 the first call finishes.
          if (offset >= n) {
            sink.done();
            return true;
          }
          std::string piece = pattern(std::min<size_t>(1000, n - offset));
          return sink.write(piece.data(), piece.size());
        });
  });
  server_.Get("/drip", [this](const httplib::Request& req, httplib::Response& res) {
    const size_t n = intParam(req, "n", 1000);
    // Both lower limits matter: pieces=0 would divide by zero, and a piece of 0 bytes would never
    // advance. n=1000 in 4 gives 250 each; n=1003 leaves a fifth piece of 3.
    const size_t piece = std::max<size_t>(1, n / std::max(1, intParam(req, "pieces", 4)));
    const int ms = intParam(req, "ms", 50);
    res.set_content_provider(n, "application/octet-stream",
                             [this, piece, ms](size_t, size_t length, httplib::DataSink& sink) {
                               // The wait comes before each piece, the first included. length is
                               // what remains of the announced size, so the last piece cannot
                               // exceed it.
                               pause(ms);
                               std::string bytes = pattern(std::min(piece, length));
                               return sink.write(bytes.data(), bytes.size());
                             });
  });
  server_.Get("/short", [](const httplib::Request&, httplib::Response& res) {
    // The call at offset 0 writes 500 bytes; the next, at offset 500, returns false with half of
    // the announced length still owed.
    res.set_content_provider(1000, "application/octet-stream",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset >= 500) return false;  // drops the connection
                               std::string bytes = pattern(500);
                               return sink.write(bytes.data(), bytes.size());
                             });
  });
  server_.Get("/status", [](const httplib::Request& req, httplib::Response& res) {
    res.status = intParam(req, "code", 200);
    res.set_content("status " + std::to_string(res.status), "text/plain");
  });
  auto request = [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : req.headers) {
      // An object holds one value per name, so of a repeated header only the last one visited is
      // kept.
      if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_")) headers[name] = value;
    }
    nlohmann::json answer = {{"method", req.method}, {"headers", headers}, {"body", req.body}};
    res.set_content(answer.dump(), "application/json");
  };
  server_.Get("/request", request);
  server_.Post("/request", request);
  server_.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.get_param_value("to"));
  });
}
