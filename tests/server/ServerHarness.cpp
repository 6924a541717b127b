/*
 * Runs a real server inside the test process, reached over loopback sockets, and builds and reads
 * the AMF3 calls sent to it. The constructor prepares the settings, start() hands them to the
 * server together with the method table, and the clients, raw exchange and SQL helpers then work
 * on that running server, so they need start() first. The server writes the log and the test reads
 * it under one shared mutex.
 */
#include "ServerHarness.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/amf3/Amf3.h"
#include "platform/value/Array.h"
#include "server/db/Database.h"

using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

ServerHarness::ServerHarness() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tavelo-server-test-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the folder, so `made` points into `pattern` and
  // is copied into the settings below.
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  settings_.dataFolder = made;
  settings_.host = "127.0.0.1";
  // Port 0 lets the system pick a free port; the real number is known from the server after
  // start().
  settings_.port = 0;
  settings_.cloudPort = 0;
  settings_.uploadToken = kToken;
}

ServerHarness::~ServerHarness() {
  // The server goes first so that it no longer uses the folder when that is removed. The error
  // code keeps remove_all from throwing out of a destructor.
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(settings_.dataFolder, ignored);
}

void ServerHarness::start() {
  // The callback holds its own shared pointers rather than `this`, so the log and its mutex live
  // as long as any copy of the callback.
  auto mutex = logMutex_;
  auto log = log_;
  server_ = std::make_unique<orvo::server::TaveloServer>(
      settings_, methods_,
      [mutex, log](const std::string& line) {
        std::lock_guard lock(*mutex);
        log->push_back(line);
      },
      clock);
  server_->start();
}

void ServerHarness::restart() {
  // The old server is destroyed before the new one opens the same folder. The new one may listen
  // on other ports, so clients should be taken afresh afterwards.
  server_.reset();
  start();
}

httplib::Client ServerHarness::api() const {
  httplib::Client c("127.0.0.1", server_->port());
  c.set_url_encode(false);
  c.set_read_timeout(20, 0);
  c.set_write_timeout(20, 0);
  return c;
}

httplib::Client ServerHarness::cloud() const {
  httplib::Client c("127.0.0.1", server_->cloudPort());
  c.set_url_encode(false);
  c.set_read_timeout(20, 0);
  return c;
}

httplib::Result ServerHarness::postCall(const std::string& body,
                                        const httplib::Headers& headers) const {
  return api().Post("/amf3?uid=0.25", headers, body, "application/x-amf");
}

std::vector<std::string> ServerHarness::logLines() const {
  std::lock_guard lock(*logMutex_);
  return *log_;
}

std::vector<std::string> ServerHarness::waitForLog(
    const std::function<bool(const std::vector<std::string>&)>& done) const {
  // Real time bounds the wait, since the manual clock stands still here. On a timeout the last
  // lines are returned although `done` refused them, so the caller still has to assert on them.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  auto lines = logLines();
  while (!done(lines) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lines = logLines();
  }
  return lines;
}

int ServerHarness::connectRaw(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

std::string ServerHarness::rawExchange(const std::string& request) const {
  const int s = connectRaw(server_->port());
  if (s < 0) return {};
  ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  pollfd p{s, POLLIN, 0};
  // The second is counted anew for each wait, so a slow but steady answer is read whole.
  while (::poll(&p, 1, 1000) > 0) {
    const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  ::close(s);
  return answer;
}

void ServerHarness::execute(const std::string& sql) {
  server_->database().transaction([&](orvo::server::db::Connection& c) { c.execute(sql); });
}

std::vector<std::string> ServerHarness::rows(const std::string& sql, int columns) {
  std::vector<std::string> out;
  server_->database().transaction([&](orvo::server::db::Connection& c) {
    auto q = c.prepare(sql);
    while (q.step()) {
      std::string row;
      for (int i = 0; i < columns; ++i)
        row += (i ? "|" : "") + (q.isNull(i) ? std::string("NULL") : q.text(i));
      out.push_back(row);
    }
  });
  return out;
}

std::string ServerHarness::one(const std::string& sql, int columns) {
  const auto all = rows(sql, columns);
  return all.empty() ? "" : all.front();
}

namespace calls {

std::shared_ptr<Record> envelope(const std::u16string& classPath, const std::u16string& methodName,
                                 std::vector<Value> args, const std::u16string& className) {
  auto e = Record::make({
      {u"baseLiraryVersion", Value(u"2014-12-20")},
      {u"loginuid", Value::null()},
      {u"address", Value(u"")},
      {u"auid", Value(0)},
      {u"classPath", Value(classPath)},
      {u"methodName", Value(methodName)},
      {u"args", Value(Array::make(std::move(args)))},
      {u"compression", Value(false)},
  });
  e->setClassName(className);
  return e;
}

std::string encode(const Value& v) {
  const auto bytes = orvo::platform::amf3::Amf3::encode(v);
  return std::string(bytes.begin(), bytes.end());
}

Reply decode(const std::string& body) {
  // A body that does not parse, is no record or lacks one of the three keys leaves `decoded`
  // false; check that before reading a null error as success.
  Reply r;
  const auto d = orvo::platform::amf3::Amf3::decode(
      std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
  if (!d.ok || !d.value.isRecord()) return r;
  const auto record = d.value.asRecord();
  if (!record->has(u"error") || !record->has(u"warning") || !record->has(u"data")) return r;
  r.decoded = true;
  r.error = record->get(u"error");
  r.warning = record->get(u"warning");
  r.data = record->get(u"data");
  return r;
}

}  // namespace calls
