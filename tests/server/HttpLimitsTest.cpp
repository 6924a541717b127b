/*
 * Checks how the HTTP server bounds what a client may send, hold open or leave unfinished, and how
 * multipart bodies are split. Most tests talk over raw sockets, because they need malformed,
 * partial or slow requests. The fixture registers a counting method and shortens the limits; a
 * test may change the settings further, then starts the harness and connects. The counter tells
 * whether a request got as far as a handler, and a normal call at the end of several tests shows
 * that the server still works. The multipart test calls the parser directly and needs no server.
 */
#include "server/http/HttpServer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServerHarness.h"
#include "platform/value/Array.h"
#include "server/http/MultipartForm.h"
#include "server/rpc/CallContext.h"

using namespace orvo::server;
using orvo::platform::value::Array;
using orvo::platform::value::Value;
using Clock = std::chrono::steady_clock;

namespace {

// What a raw connection saw: the bytes read, and whether the server closed it within the
// time allowed.
struct Seen {
  std::string bytes;
  // Stays false when the time ran out first, so a slow server and a closed connection can be told
  // apart.
  bool closed = false;
};

// Reads from `s` until the server closes it or `ms` pass.
Seen readUntilClosed(int s, int ms) {
  Seen seen;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  char buffer[4096];
  while (Clock::now() < end) {
    pollfd p{s, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    // At least 1 ms is passed: a remainder of 0.4 ms is cut to 0, and a negative timeout would
    // make poll wait without end. A timeout or an interrupted poll goes back to the loop's own
    // clock check.
    if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(left, 1))) <= 0) continue;
    const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
    // Zero is an orderly close and a negative result an error such as a reset; both count as
    // closed.
    if (n <= 0) {
      seen.closed = true;
      break;
    }
    seen.bytes.append(buffer, static_cast<size_t>(n));
  }
  return seen;
}

// Makes a single send, so a partial one counts as failure. MSG_NOSIGNAL turns writing to a closed
// connection into an error return; otherwise SIGPIPE would end the test process.
bool sendAll(int s, const std::string& bytes) {
  return ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string lower(std::string text) {
  // The cast is needed because tolower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class HttpLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.methods().add(
        {u"test.Count", u"hit", false, {}, [this](rpc::CallContext&, const Array&) {
           // Counts the calls that got through, so a test can prove that a refused request did
           // not.
           ++handled;
           return rpc::CallAnswer::ok(Value(true));
         }});
    // The cap is 64 KiB, small enough to exceed cheaply. A whole request gets 400 ms and an idle
    // connection 300 ms, so the timeout tests finish quickly.
    harness.settings().callLimit = 64 * 1024;
    harness.settings().requestTimeout = std::chrono::milliseconds(400);
    harness.settings().idleTimeout = std::chrono::milliseconds(300);
  }

  int connect() {
    const int s = ServerHarness::connectRaw(harness.server().port());
    EXPECT_GE(s, 0);
    return s;
  }

  // Makes one complete call, which raises the counter by one. Tests that expect zero handled calls
  // must therefore check the counter first.
  void expectServing() {
    auto res = harness.postCall(calls::encode(Value(calls::envelope(u"test.Count", u"hit", {}))));
    ASSERT_TRUE(res);
    EXPECT_TRUE(calls::decode(res->body).data.toBoolean());
  }

  ServerHarness harness;
  // Atomic because the handler may run on a server thread while the test reads it.
  std::atomic<int> handled{0};
};

TEST_F(HttpLimitsTest, RefusalsAreAnsweredAtOnceAndCloseWithoutReadingABody) {
  harness.start();
  // Ends after the Host line without the blank line, so each case adds its own headers and closes
  // the head itself.
  const std::string post = "POST /amf3 HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  // A well-formed length above the cap gets 413, as 10737418240 is 10 GiB against 64 KiB. A length
  // that can't be read as one number gets 400, including 18446744073709551616, one more than 64
  // bits hold. A missing length or any transfer coding gets 411, even when a length stands beside
  // it.
  struct Case {
    const char* name;
    std::string head;
    int status;
  } cases[] = {
      {"a length beyond the cap", post + "Content-Length: 10737418240\r\n\r\n", 413},
      {"a length beyond the cap, expecting 100-continue",
       post + "Content-Length: 10737418240\r\nExpect: 100-continue\r\n\r\n", 413},
      {"a length past 2^64", post + "Content-Length: 18446744073709551616\r\n\r\n", 400},
      {"a negative length", post + "Content-Length: -1\r\n\r\n", 400},
      {"a length with letters", post + "Content-Length: 12abc\r\n\r\n", 400},
      {"a list of lengths", post + "Content-Length: 5, 5\r\n\r\n", 400},
      {"two lengths that differ", post + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
      {"no length", post + "\r\n", 411},
      {"chunked", post + "Transfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n", 411},
      {"chunked beside a length",
       post + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\nabcd", 411},
      {"another transfer coding", post + "Transfer-Encoding: gzip\r\n\r\n", 411},
      {"a compressed body", post + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nxx", 415},
      {"headers beyond 16 KiB", post + "X-Big: " + std::string(17 * 1024, 'a') + "\r\n\r\n", 431},
      {"no request at all", "NOT HTTP\r\n\r\n", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int s = connect();
    ASSERT_TRUE(sendAll(s, c.head));
    const auto sent = Clock::now();
    const Seen seen = readUntilClosed(s, 2000);
    ::close(s);
    // Twelve characters cover the version and the status, as in "HTTP/1.1 413".
    EXPECT_EQ(seen.bytes.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << seen.bytes;
    EXPECT_NE(lower(seen.bytes).find("connection: close"), std::string::npos) << seen.bytes;
    // Inviting the body would make the client send what is about to be refused.
    EXPECT_EQ(seen.bytes.find("100 Continue"), std::string::npos);
    EXPECT_TRUE(seen.closed);
    // Lower than the 2000 ms allowed for reading, so a late close fails even if it is seen.
    EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(1500));
  }
  EXPECT_EQ(handled.load(), 0);
  expectServing();
}

TEST_F(HttpLimitsTest, ABodyWithinTheCapIsInvitedAfter100Continue) {
  harness.start();
  const std::string body = calls::encode(Value(calls::envelope(u"test.Count", u"hit", {})));
  const int s = connect();
  ASSERT_TRUE(sendAll(s,
                      "POST /amf3 HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                      "Content-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n"));
  char buffer[256];
  pollfd p{s, POLLIN, 0};
  // The body is held back until the server answers the headers alone; a server that waited for the
  // body first would fail here.
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "HTTP/1.1 100 Continue\r\n\r\n");
  EXPECT_EQ(handled.load(), 0);
  ASSERT_TRUE(sendAll(s, body));
  // The connection may stay open after the answer, so this can last until the idle time or the
  // full second. Whether it was closed is not checked.
  const Seen seen = readUntilClosed(s, 1000);
  ::close(s);
  EXPECT_EQ(seen.bytes.substr(0, 12), "HTTP/1.1 200");
  EXPECT_EQ(handled.load(), 1);
}

// With up to 40 ms per byte the idle time of 300 ms never runs out, but the 400 ms for the whole
// request do, after about ten bytes. Sent in full, the 51 header bytes would take about 2 s and
// the 200 body bytes about 8 s.
TEST_F(HttpLimitsTest, ARequestThatDoesNotArriveInTimeIsCutWhateverItsPace) {
  harness.start();
  struct Case {
    const char* name;
    std::string head;
    std::string trickle;  // sent one byte at a time
  } cases[] = {
      {"headers a byte at a time", "", "POST /amf3 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: yes\r\n"},
      {"a body a byte at a time", "POST /amf3 HTTP/1.1\r\nContent-Length: 200\r\n\r\n",
       std::string(200, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int s = connect();
    const auto start = Clock::now();
    ASSERT_TRUE(c.head.empty() || sendAll(s, c.head));
    bool cut = false;
    for (char byte : c.trickle) {
      // Each byte comes well within any idle time; only the whole request's deadline cuts it.
      if (!sendAll(s, std::string(1, byte)) || readUntilClosed(s, 40).closed) {
        cut = true;
        break;
      }
    }
    ::close(s);
    EXPECT_TRUE(cut);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  }
  EXPECT_EQ(handled.load(), 0);
  expectServing();
}

TEST_F(HttpLimitsTest, IdleConnectionsCloseAfterTheirTime) {
  harness.start();
  const int quiet = connect();  // never sends a byte
  const int kept = connect();   // one request, then nothing
  ASSERT_TRUE(sendAll(kept, "GET /download?auid=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  // Both connections were opened together, so the second one's idle time already runs while the
  // first is being read.
  for (int s : {quiet, kept}) {
    const Seen seen = readUntilClosed(s, 3000);
    EXPECT_TRUE(seen.closed);
    ::close(s);
  }
}

TEST_F(HttpLimitsTest, ConnectionsBeyondTheCapAreClosedAtOnce) {
  harness.settings().maxConnections = 4;
  // Longer than the test takes, so the held connections don't time out and free their places.
  harness.settings().idleTimeout = std::chrono::seconds(20);
  harness.start();
  ASSERT_EQ(harness.server().connectionCap(), 4u);
  std::vector<int> held;
  for (int i = 0; i < 4; ++i) held.push_back(connect());
  const auto until = Clock::now() + std::chrono::seconds(2);
  // A client's connect can succeed before the server has accepted the connection, so the test
  // waits for the server's own count before trying a fifth.
  while (harness.server().openConnections() < 4 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(harness.server().openConnections(), 4u);
  const int beyond = connect();
  ASSERT_TRUE(sendAll(beyond, "GET /download?auid=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  const Seen refused = readUntilClosed(beyond, 2000);
  ::close(beyond);
  EXPECT_TRUE(refused.closed);
  // The extra connection gets no HTTP answer at all, not even an error status.
  EXPECT_EQ(refused.bytes, "");
  // Once one of the held connections goes, a new client is served.
  ::close(held.back());
  held.pop_back();
  // The server notices the closed connection with some delay. Calling before the count drops could
  // meet the full cap again.
  while (harness.server().openConnections() > 3 && Clock::now() < until + std::chrono::seconds(2))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  expectServing();
  for (int s : held) ::close(s);
}

TEST(MultipartForm, SplitsFieldsAndRefusesWhatIsNotWellFormed) {
  using namespace std::string_literals;
  // The quoted boundary holds a semicolon, so the header can't simply be split at each one.
  const std::string type = "multipart/form-data; boundary=\"b;1\"";
  // The s suffix keeps the zero byte inside the text; a plain literal would end there. The file's
  // content starts with a line break and "--b;0", which differs from the delimiter in its last
  // character and must stay content.
  const std::string body =
      "--b;1\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nsecret\r\n"
      "--b;1\r\ncontent-disposition: form-data; name=\"file\"; filename=\"a \\\"b\\\".png\"\r\n"
      "Content-Type: image/png\r\n\r\n\r\n--b;0\x00\xff\r\n--b;1--\r\n"s;
  const auto form = http::MultipartForm::parse(type, body);
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->find("token"));
  EXPECT_EQ(form->find("token")->content, "secret");
  const auto* file = form->find("file");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->fileName, "a \"b\".png");
  EXPECT_EQ(file->contentType, "image/png");
  // The length is given because of the zero byte: 2 for the line break, 5 for "--b;0" and 2 for
  // the last bytes make 9.
  EXPECT_EQ(file->content, std::string_view("\r\n--b;0\x00\xff", 9));
  EXPECT_EQ(form->find("other"), nullptr);

  const std::string part = "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n";
  // In order: another content type, no boundary, no closing delimiter, the same field name twice,
  // a part without a Content-Disposition, and text before the first delimiter. Each refuses the
  // whole form instead of returning the parts that could be read.
  for (const auto& [badType, badBody] : std::vector<std::pair<std::string, std::string>>{
           {"application/x-www-form-urlencoded", "a=1"},
           {"multipart/form-data", part + "--b--"},
           {"multipart/form-data; boundary=b", part},
           {"multipart/form-data; boundary=b", part + part + "--b--"},
           {"multipart/form-data; boundary=b", "--b\r\nContent-Type: x\r\n\r\nx\r\n--b--"},
           {"multipart/form-data; boundary=b", "x" + part + "--b--"},
       })
    EXPECT_FALSE(http::MultipartForm::parse(badType, badBody)) << badType << " " << badBody;
}

}  // namespace
