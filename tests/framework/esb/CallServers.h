#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/system/Busy.h"
#include "platform/value/Value.h"
#include "support/server/InProcessServer.h"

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
//   - the in-process tavelo-server, whose method table holds the test's methods
//     (test.Echo.*), which the app's settings point at by default;
//   - a stand-in endpoint that records the raw requests and answers what the test's
//     `answer` function tells it (canned bytes, statuses, delays the real server never
//     produces).
// It also brings a busy layer.
class CallServers : public orvo::tests::InProcessServer {
 public:
  CallServers();
  ~CallServers();

  // Points the app's settings at the real server or at the stand-in; `timeoutSeconds` is the
  // HTTP time-out setting.
  void useServer(double timeoutSeconds = 10);
  void useStub(double timeoutSeconds = 10);
  // Stops the real server (its port then refuses connections).
  void stopServer() { server().stop(); }

  std::function<StubAnswer(const StubRequest&)> answer;
  std::vector<StubRequest> requests() const;

  std::shared_ptr<orvo::framework::system::Busy> busy;

 private:
  void install(int port, double timeoutSeconds);

  httplib::Server stub_;
  std::thread stubThread_;
  int stubPort_ = 0;
  mutable std::mutex mutex_;
  std::vector<StubRequest> requests_;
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
