#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "NetTest.h"
#include "platform/debug/Trace.h"
#include "platform/value/Utf.h"

using namespace orvo::platform::net;
using orvo::platform::debug::TraceCapture;
using orvo::platform::value::fromUtf8;

TEST_F(NetTest, ProgressReportsTheAnnouncedTotalAndCompletesAfterTheLastByte) {
  struct Case {
    std::string path;
    int64_t total;
  };
  const Case cases[] = {{"/drip?n=200000&pieces=4&ms=60", 200000}, {"/chunked?n=30000", -1}};
  for (const Case& c : cases) {
    Outcome o;
    bool progressAfterComplete = false;
    HttpCallbacks callbacks = o.callbacks();
    auto record = callbacks.progress;
    callbacks.progress = [&](int64_t loaded, int64_t total) {
      progressAfterComplete = progressAfterComplete || o.ended();
      record(loaded, total);
    };
    http.send(HttpRequest::get(server.url(c.path)), callbacks);
    ASSERT_TRUE(runUntil([&] { return o.ended(); })) << c.path;
    ASSERT_TRUE(o.response) << c.path;
    ASSERT_FALSE(o.progress.empty());
    const int64_t size = int64_t(o.response->body->size());
    EXPECT_EQ(o.progress.back(), std::make_pair(size, c.total)) << c.path;
    for (size_t i = 0; i < o.progress.size(); ++i) {
      EXPECT_EQ(o.progress[i].second, c.total) << c.path;
      if (i > 0) {
        EXPECT_GT(o.progress[i].first, o.progress[i - 1].first) << c.path;
      }
    }
    EXPECT_FALSE(progressAfterComplete);
    if (c.total > 0) {
      EXPECT_EQ(size, c.total);
      EXPECT_GE(o.progress.size(), 2u) << "a dripping answer reports on the way";
    }
  }
}

TEST_F(NetTest, ACallbackThatThrowsEndsOnlyThatCallback) {
  TraceCapture trace;
  Outcome second;
  int throwingRuns = 0;
  HttpCallbacks throwing;
  throwing.progress = [&](int64_t, int64_t) { throw std::runtime_error("progress broke"); };
  throwing.complete = [&](const HttpResponse&) {
    ++throwingRuns;
    throw std::runtime_error("complete broke");
  };
  http.send(HttpRequest::get(server.url("/text")), throwing);
  http.send(HttpRequest::get(server.url("/text")), second.callbacks());
  ASSERT_TRUE(runUntil([&] { return second.ended() && throwingRuns > 0; }));
  EXPECT_EQ(throwingRuns, 1);  // the throwing progress did not keep complete from running
  ASSERT_TRUE(second.response);
  EXPECT_EQ(second.response->text(), u"服务器消息");
  EXPECT_TRUE(trace.contains(u"error in a network callback: complete broke"));
  EXPECT_TRUE(trace.contains(u"error in a network callback: progress broke"));

  Outcome later = fetch(HttpRequest::get(server.url("/text")));
  EXPECT_TRUE(later.response);
}

TEST_F(NetTest, CallbacksMayCancelOtherTransfersAndStartNewOnes) {
  Outcome slow, started;
  HttpTransfer slowTransfer =
      http.send(HttpRequest::get(server.url("/slow?ms=600")), slow.callbacks());
  bool firstDone = false;
  HttpCallbacks first;
  first.complete = [&](const HttpResponse&) {
    firstDone = true;
    slowTransfer.cancel();
    http.send(HttpRequest::get(server.url("/text")), started.callbacks());
  };
  http.send(HttpRequest::get(server.url("/text")), first);
  ASSERT_TRUE(runUntil([&] { return started.ended(); }));
  EXPECT_TRUE(firstDone);
  EXPECT_TRUE(started.response);
  EXPECT_FALSE(slowTransfer.isActive());
  runFor(800);  // past the slow answer
  EXPECT_FALSE(slow.ended());
  EXPECT_TRUE(slow.progress.empty());
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(NetTest, ATransferCancelledFromItsOwnProgressReportsNothingMore) {
  Outcome o;
  HttpTransfer self;
  HttpCallbacks callbacks = o.callbacks();
  callbacks.progress = [&](int64_t loaded, int64_t total) {
    o.progress.emplace_back(loaded, total);
    self.cancel();
  };
  self = http.send(HttpRequest::get(server.url("/drip?n=3000&pieces=3&ms=50")), callbacks);
  runFor(400);
  EXPECT_EQ(o.progress.size(), 1u);
  EXPECT_FALSE(o.ended());
  EXPECT_FALSE(self.isActive());
}

TEST_F(NetTest, FramesKeepTickingWhileAnAnswerIsAwaited) {
  std::vector<double> ticks;
  loop.setFrameHandler([&] { ticks.push_back(clock.monotonicMs()); });
  Outcome o;
  http.send(HttpRequest::get(server.url("/slow?ms=600")), o.callbacks());
  const double start = clock.monotonicMs();
  ASSERT_TRUE(runUntil([&] { return o.ended(); }));
  const double waited = clock.monotonicMs() - start;
  loop.setFrameHandler(nullptr);
  EXPECT_TRUE(o.response);
  EXPECT_GE(waited, 550);
  // 60 frames a second all along: no turn of the loop waited for the network.
  EXPECT_GE(ticks.size(), size_t(waited / 1000 * 60 * 0.7));
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_LT(ticks[i] - ticks[i - 1], 100) << i;
}

TEST_F(NetTest, TheTraceShowsMethodAddressAndStatusButNoBodyTokenOrQuery) {
  TraceCapture trace;
  HttpRequest form = HttpRequest::postForm(server.url("/status?code=500&token=Q-TOKEN"),
                                           {{"password", "PW-SECRET"}});
  // The form goes to a GET route: the server answers 404, which is traced.
  Outcome a = fetch(form);
  Outcome b = fetch(HttpRequest::postMultipart(
      "http://user:USER-PASS@127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) +
          "/upload?uid=0.5",
      {{"token", "", "", {'U', 'P', '-', 'T', 'O', 'K'}}}));
  Outcome c = fetch(HttpRequest::get(server.url("/status?code=403&loginuid=L-UID")));
  ASSERT_TRUE(a.ended() && b.ended() && c.ended());

  const std::u16string port = fromUtf8(std::to_string(server.port()));
  EXPECT_TRUE(trace.contains(u"POST http://127.0.0.1:" + port + u"/status 404"))
      << orvo::platform::value::toUtf8(trace.text());
  EXPECT_TRUE(trace.contains(u"GET http://127.0.0.1:" + port + u"/status 403"));
  EXPECT_TRUE(trace.contains(u"/upload failed: "));
  for (std::u16string secret :
       {u"Q-TOKEN", u"PW-SECRET", u"USER-PASS", u"UP-TOK", u"L-UID", u"uid=", u"code="})
    EXPECT_FALSE(trace.contains(secret)) << orvo::platform::value::toUtf8(trace.text());
}

TEST_F(NetTest, TransfersEndWithoutCallbacksWhenTheirLoopGoes) {
  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> watched = owner;
  HttpTransfer transfer;
  bool called = false;
  {
    orvo::platform::loop::MainLoop other(clock);
    HttpCallbacks callbacks;
    callbacks.complete = [&called, owner](const HttpResponse&) { called = true; };
    callbacks.failed = [&called, owner](const HttpFailure&) { called = true; };
    owner.reset();
    transfer = HttpClient::current().send(HttpRequest::get(server.url("/slow?ms=300")),
                                          std::move(callbacks));
    other.runDue();  // under way
    EXPECT_TRUE(transfer.isActive());
  }
  EXPECT_FALSE(called);
  EXPECT_TRUE(watched.expired()) << "the callbacks went with the loop";
  EXPECT_FALSE(transfer.isActive());
  transfer.cancel();  // nothing to cancel, nothing breaks

  // This test's own loop is the current one again, and its client still serves.
  EXPECT_EQ(&HttpClient::current(), &http);
  EXPECT_TRUE(fetch(HttpRequest::get(server.url("/text"))).response);
}
