#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "LoopbackServer.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/net/HttpClient.h"

// What one transfer reported.
struct Outcome {
  std::optional<orvo::platform::net::HttpResponse> response;
  std::optional<orvo::platform::net::HttpFailure> failure;
  std::vector<std::pair<int64_t, int64_t>> progress;  // (loaded, total)
  int reports = 0;                                    // complete and failed calls together

  bool ended() const { return reports > 0; }
  orvo::platform::net::HttpCallbacks callbacks();
};

// A loop on the device's clock with its HTTP client, and a server on loopback. The server
// is declared first, so that the client (and its kept-alive connections) goes first.
class NetTest : public ::testing::Test {
 protected:
  // Runs the loop on real time until `done` answers true or `limitMs` have passed; answers
  // done().
  bool runUntil(const std::function<bool()>& done, double limitMs = 2500);
  // Runs the loop on real time for `ms`.
  void runFor(double ms);
  // Sends and runs the loop until the transfer ended.
  Outcome fetch(orvo::platform::net::HttpRequest request);

  LoopbackServer server;
  orvo::platform::loop::SystemClock clock;
  orvo::platform::loop::MainLoop loop{clock};
  orvo::platform::net::HttpClient& http = orvo::platform::net::HttpClient::forLoop(loop);
};
