/*
 * Runs the client's loop by hand on the test's own thread and collects what the callbacks report;
 * fetch joins the two for a single transfer.
 */
#include "NetTest.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace orvo::platform::net;

// The callbacks keep this object's address, so it must stay in place while the transfer can still
// report.
HttpCallbacks Outcome::callbacks() {
  HttpCallbacks c;
  c.complete = [this](const HttpResponse& r) {
    response = r;
    ++reports;
  };
  c.failed = [this](const HttpFailure& f) {
    failure = f;
    ++reports;
  };
  c.progress = [this](int64_t loaded, int64_t total) { progress.emplace_back(loaded, total); };
  return c;
}

bool NetTest::runUntil(const std::function<bool()>& done, double limitMs) {
  const double end = clock.monotonicMs() + limitMs;
  while (!done() && clock.monotonicMs() < end) {
    double wait = loop.runDue();
    if (done()) break;
    // Sleeps at most 1 ms even when the next timer is far off, so that done and work arriving from
    // elsewhere are noticed soon.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(wait, 1.0)));
  }
  return done();
}

void NetTest::runFor(double ms) {
  runUntil([] { return false; }, ms);
}

Outcome NetTest::fetch(HttpRequest request) {
  Outcome outcome;
  http.send(std::move(request), outcome.callbacks());
  runUntil([&] { return outcome.ended(); });
  // When the limit passes first, the outcome comes back with neither response nor failure.
  return outcome;
}
