/*
 * Drives real transfers over loopback through the fixture's fetch, which runs the loop until the
 * transfer reports or a limit passes, and checks the reason and byte counts a failure carries.
 * Slow, cut-off and oversized answers come from routes of the loopback server. Two of the tests
 * follow a failure with an ordinary request, to show that the client still serves after it.
 * Durations are taken from the fixture's monotonic clock.
 */
#include "platform/net/HttpFailure.h"

#include <gtest/gtest.h>

#include <string>

#include "NetTest.h"
#include "platform/system/Settings.h"

using namespace orvo::platform::net;
using orvo::platform::system::Settings;

TEST_F(NetTest, ConnectionRefusedEndsInFailed) {
  Outcome o = fetch(
      HttpRequest::get("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/"));
  ASSERT_TRUE(o.failure);
  EXPECT_FALSE(o.response);
  EXPECT_EQ(o.failure->reason, HttpFailure::Reason::Connect);
  EXPECT_FALSE(o.failure->text.empty());
  // The failed transfer must no longer be counted once its failure has been reported.
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(NetTest, TimeOutEndsInFailedAndTheLoopKeepsServing) {
  HttpRequest slow = HttpRequest::get(server.url("/slow?ms=2500"));
  slow.timeoutSeconds = 1;
  const double start = clock.monotonicMs();
  Outcome o = fetch(slow);
  const double took = clock.monotonicMs() - start;
  ASSERT_TRUE(o.failure);
  EXPECT_EQ(o.failure->reason, HttpFailure::Reason::TimedOut);
  // The deadline is 1000 ms. The lower bound admits a slightly early timer; the upper one stays
  // well short of the 2500 ms at which the route would answer.
  EXPECT_GE(took, 950);
  EXPECT_LT(took, 1800);

  Outcome next = fetch(HttpRequest::get(server.url("/text")));
  ASSERT_TRUE(next.response);
  EXPECT_EQ(next.response->text(), u"服务器消息");
}

TEST_F(NetTest, AShorterTimeOutStartedLaterEndsOnTime) {
  HttpRequest patient = HttpRequest::get(server.url("/slow?ms=2000"));
  patient.timeoutSeconds = 10;
  HttpRequest hurried = HttpRequest::get(server.url("/slow?ms=2000"));
  hurried.timeoutSeconds = 0.3;
  Outcome first;
  http.send(patient, first.callbacks());
  runFor(50);  // under way, its deadline set
  const double start = clock.monotonicMs();
  // The loop already has a deadline 10 s away. If the new one at 300 ms did not replace it as the
  // next to wait for, this request would run on until the route answers at 2000 ms.
  Outcome o = fetch(hurried);
  const double took = clock.monotonicMs() - start;
  ASSERT_TRUE(o.failure);
  EXPECT_EQ(o.failure->reason, HttpFailure::Reason::TimedOut);
  EXPECT_LT(took, 1000);
  EXPECT_FALSE(first.ended());
}

TEST_F(NetTest, TheTimeOutSettingAppliesWhenTheRequestNamesNone) {
  const std::string args[] = {"--http-timeout=1"};
  auto parsed = Settings::parse(args, Settings::processEnvironment());
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  Settings previous = Settings::install(parsed.settings);

  const double start = clock.monotonicMs();
  Outcome o = fetch(HttpRequest::get(server.url("/slow?ms=2500")));
  const double took = clock.monotonicMs() - start;
  // Put back before the assertions: a failing ASSERT_TRUE returns from the test and would leave
  // the one-second setting to the tests after it.
  Settings::install(previous);
  ASSERT_TRUE(o.failure);
  EXPECT_EQ(o.failure->reason, HttpFailure::Reason::TimedOut);
  EXPECT_LT(took, 1800);
}

TEST_F(NetTest, TheBodyCapRefusesLargerAnswers) {
  struct Case {
    std::string path;
    bool completes;
  };
  const Case cases[] = {
      {"/bytes?n=5000", false},    // announced: refused before the body
      {"/chunked?n=5000", false},  // not announced: refused once the cap is passed
      {"/bytes?n=1000", true},     // exactly at the cap
      {"/chunked?n=1000", true},
  };
  for (const Case& c : cases) {
    HttpRequest r = HttpRequest::get(server.url(c.path));
    r.maxBodyBytes = 1000;
    Outcome o = fetch(r);
    // fetch also returns when its own limit passes with nothing reported, so this tells a hung
    // transfer from one that ended the wrong way.
    ASSERT_TRUE(o.ended()) << c.path;
    if (c.completes) {
      ASSERT_TRUE(o.response) << c.path;
      EXPECT_EQ(o.response->body->size(), 1000u);
    } else {
      ASSERT_TRUE(o.failure) << c.path;
      EXPECT_EQ(o.failure->reason, HttpFailure::Reason::TooLarge) << c.path;
      // Bytes past the cap are not counted as loaded. The chunked route writes 1000 bytes at a
      // time, so its first piece fills the cap and the second passes it.
      EXPECT_LE(o.failure->loaded, 1000);
    }
  }
}

TEST_F(NetTest, AnAnswerShorterThanAnnouncedFailsWithBothCounts) {
  Outcome o = fetch(HttpRequest::get(server.url("/short")));
  ASSERT_TRUE(o.failure);
  EXPECT_FALSE(o.response);
  EXPECT_EQ(o.failure->reason, HttpFailure::Reason::Incomplete);
  EXPECT_EQ(o.failure->loaded, 500);
  EXPECT_EQ(o.failure->total, 1000);
}

// Each dropped connection is closed and the next call opens a socket of its own, which is
// likely to get the number of the one before.
TEST_F(NetTest, CallsAfterADroppedConnectionAreAnswered) {
  // Anything still remembered under the closed socket's number would be applied to the new socket.
  // A lost answer shows here as an empty response once fetch gives up.
  for (int round = 0; round < 3; ++round) {
    Outcome dropped = fetch(HttpRequest::get(server.url("/short")));
    ASSERT_TRUE(dropped.failure) << round;
    Outcome next = fetch(HttpRequest::get(server.url("/text")));
    ASSERT_TRUE(next.response) << round;
    EXPECT_EQ(next.response->text(), u"服务器消息");
  }
}
