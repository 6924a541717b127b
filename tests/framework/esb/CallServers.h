#pragma once

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/system/Busy.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/system/Settings.h"
#include "platform/value/Value.h"
#include "server/TaveloServer.h"
#include "server/rpc/MethodTable.h"

// What a stand-in endpoint answers to one request.
struct StubAnswer {
  int status = 200;
  std::vector<uint8_t> body;
  int delayMs = 0;
};

// A request the stand-in endpoint received.
struct StubRequest {
  std::string path;
  std::string uid;  // the "uid" query value
  bool hasContentType = false;
  std::vector<uint8_t> body;
};

// The two ends a remote call can meet, both on 127.0.0.1 free ports:
//   - a real tavelo-server over a fresh data folder whose method table holds the test's
//     methods (test.Echo.*), which the app's settings point at by default;
//   - a stand-in endpoint that records the raw requests and answers what the test's
//     `answer` function tells it (canned bytes, statuses, delays the real server never
//     produces).
// It also brings a loop on real time for the app's HTTP client and a busy layer.
class CallServers {
 public:
  CallServers();
  ~CallServers();

  // Points the app's settings at the real server or at the stand-in; `timeoutSeconds` is the
  // HTTP time-out setting.
  void useServer(double timeoutSeconds = 10);
  void useStub(double timeoutSeconds = 10);
  // Stops the real server (its port then refuses connections).
  void stopServer() { server_->stop(); }

  std::function<StubAnswer(const StubRequest&)> answer;
  std::vector<StubRequest> requests() const;

  // Runs the loop until `done` holds or `limitMs` pass; answers `done()`.
  bool runUntil(const std::function<bool()>& done, double limitMs = 10000);
  // Runs the loop for `ms`.
  void runFor(double ms);

  orvo::platform::loop::SystemClock clock;
  std::unique_ptr<orvo::platform::loop::MainLoop> loopOwner =
      std::make_unique<orvo::platform::loop::MainLoop>(clock);
  orvo::platform::loop::MainLoop& loop = *loopOwner;
  std::shared_ptr<orvo::framework::system::Busy> busy;

 private:
  void install(int port, double timeoutSeconds);

  std::filesystem::path root_;
  orvo::server::rpc::MethodTable methods_;
  std::unique_ptr<orvo::server::TaveloServer> server_;
  httplib::Server stub_;
  std::thread stubThread_;
  int stubPort_ = 0;
  mutable std::mutex mutex_;
  std::vector<StubRequest> requests_;
  orvo::platform::system::Settings previous_;
};

// AMF3 bytes of a value, written by hand so that a test does not check the encoder against
// itself. Only what the envelope needs: short texts (inline, under 64 bytes), small
// integers, null, booleans and dense arrays of texts.
namespace wire {
std::vector<uint8_t> text(const std::string& utf8);  // a string value (marker and body)
std::vector<uint8_t> name(const std::string& utf8);  // a member name (body only)
std::vector<uint8_t> integer(int32_t small);
std::vector<uint8_t> textArray(const std::vector<std::string>& items);
// An anonymous dynamic object of `members` (name, encoded value) in order.
std::vector<uint8_t> object(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members);
}  // namespace wire
