/*
 * Fetches files from the loopback media server into a spool, piece by piece, and checks the bytes,
 * the Range headers the server saw and the failure texts. The first poll starts a fetch, and the
 * tests then wait in runUntil, which runs the main loop on the real clock. A fetch is over when
 * the spool is complete or failed, the two states ended looks for.
 */
#include "platform/video/SpoolFetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MediaServer.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Utf.h"
#include "platform/video/Spool.h"

namespace orvo::platform::video {
namespace {

constexpr int64_t kPiece = 4096;

// A loop on real time with its HTTP client, the media server, and a spool fetched into.
class SpoolFetcherTest : public ::testing::Test {
 protected:
  // Starts fetching `path`; each answered piece asks for the next.
  void fetch(const std::string& path, int64_t piece = kPiece) {
    // The new fetcher is built before the assignment destroys the old one, so for a moment both
    // exist.
    fetcher = std::make_unique<SpoolFetcher>(server.url(path), spool, piece, [this] { ++changes; });
    fetcher->poll();
  }
  // Runs the loop until `done` or 5 s.
  bool runUntil(const std::function<bool()>& done) {
    const double end = clock.monotonicMs() + 5000;
    while (!done() && clock.monotonicMs() < end) {
      loop.runDue();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool ended() { return spool->complete() || spool->failed(); }
  // Meant for a complete spool: reading an absent byte waits, and the loop that would bring it
  // does not run in here. A read may return fewer bytes than asked, hence the loop.
  std::vector<uint8_t> contents() {
    std::vector<uint8_t> out(static_cast<size_t>(spool->knownSize()));
    int64_t at = 0;
    while (at < spool->knownSize()) at += spool->read(at, out.data() + at, spool->knownSize() - at);
    return out;
  }
  std::string failure() { return platform::value::toUtf8(spool->failure()); }

  MediaServer server;
  loop::SystemClock clock;
  loop::MainLoop loop{clock};
  net::HttpClient& http = net::HttpClient::forLoop(loop);
  std::shared_ptr<Spool> spool = std::make_shared<Spool>(
      std::filesystem::path(::testing::TempDir()) / ("fetch-" + std::to_string(::getpid())));
  // Declared after the spool, the loop and the server, so it is destroyed before them.
  std::unique_ptr<SpoolFetcher> fetcher;
  int changes = 0;
};

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> v(n);
  // Without i / 251 the bytes would repeat every 256, and a piece written a multiple of 256 off
  // its place would look right. Byte 256 is 1792 + 1, which is 1 modulo 256, while byte 0 is 0.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return v;
}

TEST_F(SpoolFetcherTest, TheFileComesInRangesOfAPieceEach) {
  const std::vector<uint8_t> clip = clipBytes("lesson.mp4");
  server.serve("/a.mp4", clip);
  fetch("/a.mp4");
  ASSERT_TRUE(runUntil([&] { return ended(); }));
  ASSERT_TRUE(spool->complete()) << failure();
  EXPECT_EQ(contents(), clip);
  // The first byte, to learn the size; then pieces, the last one ending at the last byte.
  const std::vector<std::string> asked = server.ranges("/a.mp4");
  // One request for the first byte, then the remaining bytes divided by the piece and rounded up.
  // A file of 9000 bytes leaves 8999, which take 3 pieces, so 4 requests in all.
  ASSERT_EQ(asked.size(), 1 + (clip.size() - 1 + kPiece - 1) / kPiece);
  EXPECT_EQ(asked[0], "bytes=0-0");
  EXPECT_EQ(asked[1], "bytes=1-4096");
  EXPECT_EQ(asked[2], "bytes=4097-8192");
  // The request at index 1 starts at byte 1 and each later one a piece further on; with 4 requests
  // the last starts at 1 + 2 * 4096 = 8193.
  const int64_t lastStart = 1 + static_cast<int64_t>(asked.size() - 2) * kPiece;
  EXPECT_EQ(asked.back(),
            "bytes=" + std::to_string(lastStart) + "-" + std::to_string(clip.size() - 1));
}

TEST_F(SpoolFetcherTest, AReadPastTheLoadedBytesAsksForItsPlaceFirst) {
  server.serve("/b", pattern(40000));
  // The reader reads far ahead from the start, as a demuxer looking for an index at the end
  // does.
  std::vector<uint8_t> out(100);
  // The read blocks until its bytes arrive, so it needs its own thread while this one runs the
  // loop.
  std::thread reader([&] { spool->read(30000, out.data(), 100); });
  while (!spool->readerWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Fetching starts only when the reader is already waiting, so its place is known before the
  // first piece is chosen.
  fetch("/b");
  ASSERT_TRUE(runUntil([&] { return ended(); }));
  reader.join();
  EXPECT_EQ(out[0], pattern(40000)[30000]);
  EXPECT_EQ(contents(), pattern(40000));
  // The first byte for the size, the reader's place, on from there, last what lies between.
  const std::vector<std::string> asked = server.ranges("/b");
  ASSERT_GE(asked.size(), 4u);
  EXPECT_EQ(asked[0], "bytes=0-0");
  // Ranges are inclusive at both ends: 30000 + 4096 - 1 = 34095.
  EXPECT_EQ(asked[1], "bytes=30000-34095");
  EXPECT_EQ(asked[2], "bytes=34096-38191");
  // What lies between is bytes 1 to 29999. Its last piece starts at 1 + 7 * 4096 = 28673, hence
  // the leading 2.
  EXPECT_EQ(asked.back().rfind("bytes=2", 0), 0u) << asked.back();
}

TEST_F(SpoolFetcherTest, AServerWithoutRangesServesOnlyFilesOfOnePiece) {
  // 3000 bytes fit in one piece of 4096, so the whole file sent in answer to the request for one
  // byte can be kept; the 9000 below do not fit.
  server.serve("/small", pattern(3000), MediaServer::Mode::Whole);
  fetch("/small");
  ASSERT_TRUE(runUntil([&] { return ended(); }));
  EXPECT_TRUE(spool->complete()) << failure();
  EXPECT_EQ(contents(), pattern(3000));

  // The first spool is complete and its size is fixed, so the second file needs its own.
  spool = std::make_shared<Spool>(std::filesystem::path(::testing::TempDir()));
  server.serve("/large", pattern(9000), MediaServer::Mode::Whole);
  fetch("/large");
  ASSERT_TRUE(runUntil([&] { return ended(); }));
  EXPECT_EQ(failure(), "the server does not answer byte ranges and the file is too large");
}

TEST_F(SpoolFetcherTest, BadAnswersFailTheSpool) {
  server.serve("/missing", {}, MediaServer::Mode::Ranges, 404);
  server.serve("/error", {}, MediaServer::Mode::Ranges, 500);
  server.serve("/bad", pattern(9000), MediaServer::Mode::BadRange);
  server.serve("/empty", {});
  server.serve("/cut", pattern(9000), MediaServer::Mode::Cut);
  // An empty failure leaves the text open, and 0 requests skips the count, as for the closed port,
  // where no server records anything.
  struct Case {
    std::string url;
    std::string failure;
    size_t requests;
  } cases[] = {
      {server.url("/missing"), "the server answered 404", 1},
      {server.url("/error"), "the server answered 500", 1},
      {server.url("/bad"), "the server's range answer does not match the request", 1},
      {server.url("/empty"), "the file is empty", 1},
      {server.url("/cut"), "", 4},  // the first byte, then a piece asked again twice
      {"http://127.0.0.1:" + std::to_string(MediaServer::closedPort()) + "/x", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The failed spool of the case before would end the wait at once.
    spool = std::make_shared<Spool>(std::filesystem::path(::testing::TempDir()));
    fetcher = std::make_unique<SpoolFetcher>(c.url, spool, kPiece);
    fetcher->poll();
    ASSERT_TRUE(runUntil([&] { return ended(); }));
    EXPECT_TRUE(spool->failed());
    if (!c.failure.empty()) {
      EXPECT_EQ(failure(), c.failure);
    }
    const std::string path = c.url.substr(c.url.find('/', 7));
    if (c.requests > 0) {
      // Each path belongs to one case, so the count holds no requests of another.
      EXPECT_EQ(server.ranges(path).size(), c.requests);
    }
  }
}

}  // namespace
}  // namespace orvo::platform::video
