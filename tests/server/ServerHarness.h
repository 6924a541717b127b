#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/value/Record.h"
#include "platform/value/Value.h"
#include "server/ServerClock.h"
#include "server/Settings.h"
#include "server/TaveloServer.h"
#include "server/rpc/MethodTable.h"

// A clock the test moves by hand.
class ManualClock : public orvo::server::ServerClock {
 public:
  int64_t monotonicMs() const override { return now_.load(); }
  void advanceMs(int64_t ms) { now_ += ms; }

 private:
  std::atomic<int64_t> now_{1000000};
};

// A fresh tavelo-server for one test: its own temporary data folder and database, both
// ports chosen free on 127.0.0.1, a known upload token, its log captured, a clock the test
// moves (`clock`), and a method table the test fills before start().
class ServerHarness {
 public:
  static constexpr char kToken[] = "harness-upload-token-0123456789";

  ServerHarness();
  ~ServerHarness();

  // Adds methods before start; the server reads the table only once it runs.
  orvo::server::rpc::MethodTable& methods() { return methods_; }
  orvo::server::Settings& settings() { return settings_; }
  void start();
  // Stops and starts again over the same data folder (a second start of the same files).
  void restart();

  orvo::server::TaveloServer& server() { return *server_; }
  const std::filesystem::path& dataFolder() const { return settings_.dataFolder; }

  // Clients of the two ports, bound to 127.0.0.1, with no encoding of their own.
  httplib::Client api() const;
  httplib::Client cloud() const;

  // Posts an AMF3 body to /amf3.
  httplib::Result postCall(const std::string& body, const httplib::Headers& headers = {}) const;

  // SQL on the server's database: statements, and each row of a query as its first `columns`
  // columns in text joined by "|" ("NULL" for null); one() the first row, "" for none.
  void execute(const std::string& sql);
  std::vector<std::string> rows(const std::string& sql, int columns = 1);
  std::string one(const std::string& sql, int columns = 1);

  ManualClock clock;

  std::vector<std::string> logLines() const;
  // The log lines once `done` holds for them, or after two seconds.
  std::vector<std::string> waitForLog(
      const std::function<bool(const std::vector<std::string>&)>& done) const;

  // A TCP connection to a port of 127.0.0.1 (-1 when it fails); the caller closes it.
  static int connectRaw(int port);
  // Sends raw bytes to the call port and answers everything read back until the server
  // closes or a second passes in silence.
  std::string rawExchange(const std::string& request) const;

 private:
  orvo::server::Settings settings_;
  orvo::server::rpc::MethodTable methods_;
  std::unique_ptr<orvo::server::TaveloServer> server_;
  std::shared_ptr<std::mutex> logMutex_ = std::make_shared<std::mutex>();
  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
};

// Remote-call envelopes and replies as bytes.
namespace calls {

// The envelope the app sends: the eight members in the app's order (anonymous unless a
// class name is given).
std::shared_ptr<orvo::platform::value::Record> envelope(
    const std::u16string& classPath, const std::u16string& methodName,
    std::vector<orvo::platform::value::Value> args, const std::u16string& className = u"");
std::string encode(const orvo::platform::value::Value& v);

// A decoded CallReply; `decoded` is false when the body was not one.
struct Reply {
  bool decoded = false;
  orvo::platform::value::Value error;
  orvo::platform::value::Value warning;
  orvo::platform::value::Value data;
  std::string errorText() const { return error.toUtf8(); }
};
Reply decode(const std::string& body);

}  // namespace calls
