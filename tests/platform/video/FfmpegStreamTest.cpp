/*
 * Plays clips from a loopback media server through a stream onto a surface of a headless stage,
 * and checks the reports, the position and the colour shown. The fixture's callbacks append each
 * report to one log, and the tests poll it while they step the stage's virtual clock, because
 * loading and decoding take real time. The events have to be set before play, or the first reports
 * would be missed. The log is mostly compared whole, so order and repeats count as much as
 * presence.
 */
#include "platform/video/FfmpegStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MediaServer.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppStorage.h"
#include "platform/value/Utf.h"
#include "platform/video/VideoSurface.h"

namespace orvo::platform::video {
namespace {

constexpr uint32_t kFirstSecond = 0xD04030, kSecondSecond = 0x3050C0;

// Compares channel by channel, so that a small shift in one of them does not count as a large
// numeric difference. A difference of exactly 16 still passes: a red of 0xD0 matches 0xC0 to 0xE0.
bool near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 16) return false;
  return true;
}

const char* nameOf(StreamStatus s) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point at a
  // status added later.
  switch (s) {
    case StreamStatus::Started:
      return "started";
    case StreamStatus::Stopped:
      return "stopped";
    case StreamStatus::Paused:
      return "paused";
    case StreamStatus::Resumed:
      return "resumed";
    case StreamStatus::Failed:
      return "failed";
    case StreamStatus::Closed:
      return "closed";
  }
  return "?";
}

// A stream whose surface (160 by 120 at the origin) is on a headless stage, the media server,
// and the reports in the order they came. The stage's virtual clock moves in frames while
// real time passes for the decoder and the network.
class FfmpegStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's data folder.
    storage::AppStorage::setDataFolder(std::filesystem::path(::testing::TempDir()) /
                                       ("stream-" + std::to_string(::getpid())));
    surface->setDisplaySize(160, 120);
    stage.stage().addChild(surface);
    stream.attachSurface(surface);
    StreamEvents events;
    // The callbacks write to the fixture without a lock, so they have to run on the thread that
    // runs the test.
    events.metadata = [this](const VideoMetadata& m) {
      metadata = m;
      log.push_back("metadata");
    };
    events.status = [this](StreamStatus s, const std::u16string& why) {
      log.push_back(nameOf(s));
      if (s == StreamStatus::Failed) failure = value::toUtf8(why);
    };
    stream.setEvents(events);
    server.serve("/lesson.mp4", clipBytes("lesson.mp4"));
    server.serve("/lesson.flv", clipBytes("lesson.flv"));
  }
  void TearDown() override {
    // The stream is closed while the members its callbacks write to still exist: log, metadata and
    // failure are declared after it and so are destroyed before it.
    stream.close();
    storage::AppStorage::setDataFolder({});
  }

  // One frame of the virtual clock, with real time for the threads.
  void frame(double ms = 16) {
    // The two times are independent: frame(500) moves the clock by half a second but gives the
    // threads only about 2 ms.
    stage.advance(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Tests the condition before each frame, so no time passes if it already holds, and once more at
  // the end for what the last frame brought. With 1500 frames it gives up after 24 s of virtual
  // and at least 3 s of real time.
  bool runUntil(const std::function<bool()>& done, int frames = 1500) {
    for (int i = 0; i < frames && !done(); ++i) frame();
    return done();
  }
  bool logged(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
  // The surface covers 160 by 120 from the origin, so (80, 60) is its middle. The mask drops the
  // top byte, which is zero in the expected colours.
  uint32_t centre() { return stage.getPixel(80, 60) & 0xFFFFFF; }

  MediaServer server;
  headless::HeadlessStage stage{200, 200};
  std::shared_ptr<VideoSurface> surface = std::make_shared<VideoSurface>();
  FfmpegStream stream;
  std::vector<std::string> log;
  VideoMetadata metadata;
  std::string failure;
};

TEST_F(FfmpegStreamTest, AClipPlaysOnTheLoopsClockToItsEnd) {
  stream.play(value::fromUtf8(server.url("/lesson.mp4")));
  ASSERT_TRUE(runUntil([&] { return logged("started"); }));
  // Comparing the whole log shows that the metadata came first and that nothing was reported
  // twice.
  EXPECT_EQ(log, (std::vector<std::string>{"metadata", "started"}));
  EXPECT_EQ(metadata.width, 160);
  EXPECT_EQ(metadata.height, 120);
  EXPECT_NEAR(metadata.duration, 2, 0.05);
  EXPECT_TRUE(surface->hasFrame());
  EXPECT_TRUE(near(centre(), kFirstSecond)) << std::hex << centre();
  EXPECT_EQ(stream.bytesTotal(), static_cast<int64_t>(clipBytes("lesson.mp4").size()));
  EXPECT_EQ(stream.bytesLoaded(), stream.bytesTotal());

  // The position moves with the virtual clock.
  const double before = stream.time();
  // A single step of half a second: a position that followed real time would hardly move here.
  frame(500);
  EXPECT_NEAR(stream.time() - before, 0.5, 0.02);
  ASSERT_TRUE(runUntil([&] { return stream.time() > 1.3; }));
  frame();
  EXPECT_TRUE(near(centre(), kSecondSecond)) << std::hex << centre();

  ASSERT_TRUE(runUntil([&] { return logged("stopped"); }));
  EXPECT_EQ(log, (std::vector<std::string>{"metadata", "started", "stopped"}));
  EXPECT_NEAR(stream.time(), 2, 0.05);
  frame(500);
  EXPECT_NEAR(stream.time(), 2, 0.05);  // the end holds
  // A seek from the end plays again.
  stream.seek(0);
  // Read before any frame has run, so seek itself has to set the position and cannot leave that to
  // the decoder.
  EXPECT_EQ(stream.time(), 0);
  // Counts the entries, since logged("started") is already true from the first start.
  ASSERT_TRUE(runUntil([&] { return log.size() == 4; }));
  EXPECT_EQ(log.back(), "started");
}

TEST_F(FfmpegStreamTest, PauseHoldsThePositionAndASeekMovesItAtOnce) {
  stream.play(value::fromUtf8(server.url("/lesson.flv")));
  ASSERT_TRUE(runUntil([&] { return logged("started"); }));
  stream.pause();
  // Taken after the pause and compared exactly below, as a held position must not move at all.
  const double held = stream.time();
  frame(400);
  EXPECT_EQ(stream.time(), held);
  EXPECT_EQ(log.back(), "paused");
  stream.seek(1.5);
  EXPECT_EQ(stream.time(), 1.5);
  // The position cannot advance while paused, so the new colour can only come from the seek.
  ASSERT_TRUE(runUntil([&] { return near(centre(), kSecondSecond); }));
  EXPECT_EQ(stream.time(), 1.5);  // still paused
  stream.resume();
  frame();
  EXPECT_EQ(log.back(), "resumed");
  frame(300);
  // 1.5 s plus the frames of 16 ms and 300 ms makes 1.816 s, so the bound of 1.7 leaves some room
  // for a late start.
  EXPECT_GT(stream.time(), 1.7);
  // Closing drops whatever was still to come.
  stream.pause();
  stream.close();
  // Counted after close, so the check concerns what arrives later and not what pause or close
  // report themselves.
  const size_t reports = log.size();
  frame(100);
  EXPECT_EQ(log.size(), reports);
}

TEST_F(FfmpegStreamTest, SourcesThatCannotPlayFailAndClose) {
  std::vector<uint8_t> garbage(5000);
  // A fixed formula gives the same bytes in every run: 17, 148, 23 and so on, modulo 256.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 131 + 17);
  server.serve("/garbage.mp4", garbage);
  const std::vector<uint8_t> mp4 = clipBytes("lesson.mp4");
  server.serve("/cut.mp4", {mp4.begin(), mp4.begin() + mp4.size() / 2});
  const std::vector<uint8_t> flv = clipBytes("lesson.flv");
  server.serve("/cut.flv", {flv.begin(), flv.begin() + flv.size() / 3});
  const std::vector<std::string> refused = {"failed", "closed"};
  struct Case {
    std::string address;
    // The entire log expected for the address, in order.
    std::vector<std::string> reports;
  } cases[] = {
      {server.url("/nothing.mp4"), refused},
      {server.url("/garbage.mp4"), refused},
      {server.url("/cut.mp4"), refused},  // its index was at the end
      // An FLV has no index: it plays until its pictures run out well before its duration.
      {server.url("/cut.flv"), {"metadata", "started", "failed", "closed"}},
      {"file:///etc/passwd", refused},
      {"concat:http://127.0.0.1:1/a.mp4|http://127.0.0.1:1/b.mp4", refused},
      {"a/http://127.0.0.1:1/a.mp4", refused},
      {"http://127.0.0.1:" + std::to_string(MediaServer::closedPort()) + "/a.mp4", refused},
  };
  // One stream plays all the addresses in turn, so each case after the first also shows that a
  // stream which failed and closed can play again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Without this, runUntil would return at once on the "closed" of the case before.
    log.clear();
    failure.clear();
    stream.play(value::fromUtf8(c.address));
    ASSERT_TRUE(runUntil([&] { return logged("closed"); }));
    EXPECT_EQ(log, c.reports) << failure;
    EXPECT_FALSE(failure.empty());
    // This holds for the cut FLV too, which gets as far as "started": closing must take its
    // picture off the surface.
    EXPECT_FALSE(surface->hasFrame());
    frame(200);
    EXPECT_EQ(log, c.reports);  // nothing comes after
  }
}

}  // namespace
}  // namespace orvo::platform::video
