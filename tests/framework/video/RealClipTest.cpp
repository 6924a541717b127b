#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "VideoScene.h"
#include "framework/component/Slider.h"
#include "framework/component/VGroup.h"
#include "framework/component/VideoPlayer.h"
#include "framework/component/videoplayer/VideoUI.h"
#include "framework/icon/Icon.h"
#include "platform/debug/Trace.h"
#include "platform/video/VideoSurface.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/files/FileStore.h"
#include "support/Clips.h"
#include "support/server/InProcessServer.h"

namespace orvo::framework::component::test {
namespace {

using orvo::tests::clipBytes;
using platform::value::Value;

constexpr uint32_t kFirstSecond = 0xD04030, kSecondSecond = 0x3050C0;

// A tavelo-server holding the clips, the app pointed at it, and a page on a headless stage
// whose virtual clock moves in frames while real time passes for the network and the
// decoder. The server is made first, so that the stage's loop is the current one.
class RealClipTest : public ::testing::Test {
 protected:
  RealClipTest() {
    server.installSettings(server.appArguments());
    server.useAppData();
    // Server files are read with a session only; the stage's loop carries it.
    if (!server.signIn(server::demo::DemoData::kTeacherMobile).isRecord())
      throw std::runtime_error("the demo teacher cannot sign in");
  }

  int64_t store(const std::vector<uint8_t>& bytes, const std::string& extension) {
    int64_t id = 0;
    server.server().database().transaction([&](server::db::Connection& c) {
      id = server.server().files().store(c, bytes, extension, "video/mp4",
                                         server::demo::DemoData::kTeacherId);
    });
    return id;
  }
  // Puts a file into the server's file folder at `path`.
  void put(const std::string& path, const std::vector<uint8_t>& bytes) {
    const auto file = server.server().files().folder() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::shared_ptr<VideoPlayer> player(const Value& source) {
    auto p = std::make_shared<VideoPlayer>();
    p->sizeChange(400, 300);
    page->addChild(p);
    page->refresh();
    p->setValue(source);
    return p;
  }
  bool settle(const std::function<bool()>& done, int frames = 2000) {
    for (int i = 0; i < frames && !done(); ++i) {
      scene.stage.advance(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  uint32_t pictureCentre(const VideoPlayer& p) {
    const auto c = p.localToGlobal({200, 150});
    return scene.rgb(c.x, c.y);
  }

  orvo::tests::InProcessServer server{{"video", "video-test-upload-token-0123456789", {}, true}};
  VideoScene scene{480, 360};
  std::shared_ptr<VGroup> page = scene.place<VGroup>(0, 0, 480, 360);
};

TEST_F(RealClipTest, TheMp4ByFileIdPlaysThroughToItsEnd) {
  const std::vector<uint8_t> clip = clipBytes("lesson.mp4");
  auto p = player(Value(static_cast<int32_t>(store(clip, ".mp4"))));
  ASSERT_TRUE(settle([&] { return p->metadata().has_value(); }));
  EXPECT_EQ(p->metadata()->width, 160);
  EXPECT_EQ(p->metadata()->height, 120);
  EXPECT_NEAR(p->totalTime(), 2, 0.05);
  EXPECT_TRUE(p->ui()->visible());
  EXPECT_TRUE(p->timerRunning());
  EXPECT_EQ(p->ui()->totalTime(), u"00:02");
  ASSERT_TRUE(settle([&] { return p->picture()->hasFrame(); }));
  EXPECT_TRUE(near(pictureCentre(*p), kFirstSecond, 16)) << std::hex << pictureCentre(*p);
  EXPECT_EQ(p->bytesTotal(), static_cast<double>(clip.size()));
  ASSERT_TRUE(settle([&] { return p->bytesLoaded() == p->bytesTotal(); }));

  // The time text moves with the position.
  ASSERT_TRUE(settle([&] { return p->ui()->currentTime() == u"00:01"; }));
  EXPECT_GT(p->ui()->timeSlider()->value(), 0.9);
  EXPECT_EQ(p->ui()->timeSlider()->colorChangePosition2(), p->totalTime());
  ASSERT_TRUE(settle([&] { return near(pictureCentre(*p), kSecondSecond, 16); }));

  // A seek back shows the first second again.
  p->seek(0.2);
  ASSERT_TRUE(settle([&] { return near(pictureCentre(*p), kFirstSecond, 16); }));

  // The end: back at 0, paused, the slider no longer following.
  ASSERT_TRUE(settle([&] { return !p->ui()->playing(); }, 4000));
  EXPECT_EQ(p->currentTime(), 0);
  EXPECT_FALSE(p->followingPosition());
  EXPECT_TRUE(p->timerRunning());
}

TEST_F(RealClipTest, TheFlvByPathPlays) {
  put("lessons/第一课.flv", clipBytes("lesson.flv"));
  auto p = player(Value(u"lessons/第一课.flv"));
  ASSERT_TRUE(settle([&] { return p->metadata().has_value() && p->currentTime() > 0.3; }));
  EXPECT_EQ(p->metadata()->width, 160);
  EXPECT_NEAR(p->totalTime(), 2, 0.05);
  EXPECT_TRUE(near(pictureCentre(*p), kFirstSecond, 16)) << std::hex << pictureCentre(*p);
}

TEST_F(RealClipTest, SourcesThatCannotPlayShowNothingAndRunNoTimer) {
  const std::vector<uint8_t> mp4 = clipBytes("lesson.mp4");
  const int32_t cut = static_cast<int32_t>(
      store(std::vector<uint8_t>(mp4.begin(), mp4.begin() + mp4.size() / 2), ".mp4"));
  std::vector<uint8_t> garbage(6000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 97 + 5);
  const int32_t junk = static_cast<int32_t>(store(garbage, ".mp4"));
  std::vector<std::u16string> traced;
  platform::debug::Trace::setSink([&](const std::u16string& line) { traced.push_back(line); });
  const Value sources[] = {
      Value(cut),
      Value(junk),
      Value(junk + 1000),  // no such file: the server answers 404
      Value(u"file:///etc/passwd"),
      Value(u"concat:lessons/a.mp4|lessons/b.mp4"),
      Value(u"lessons/http://127.0.0.1:1/a.mp4"),
  };
  for (const Value& source : sources) {
    SCOPED_TRACE(orvo::tests::utf8(source.toString()));
    traced.clear();
    auto p = player(source);
    ASSERT_TRUE(settle([&] {
      for (const auto& line : traced)
        if (line.find(u"VideoPlayer: the video cannot be played") != std::u16string::npos)
          return true;
      return false;
    }));
    settle([] { return false; }, 20);
    EXPECT_FALSE(p->metadata());
    EXPECT_FALSE(p->timerRunning());
    EXPECT_FALSE(p->picture()->hasFrame());
    EXPECT_FALSE(p->ui()->visible());
    EXPECT_EQ(p->totalTime(), 0);
    page->removeChild(p.get());
    p->destory();
  }
  platform::debug::Trace::setSink(nullptr);
}

// The player with its bar over a frame, then full screen, for the eye; probes pin what the
// pictures show.
TEST_F(RealClipTest, ScreenshotsOfThePlayerAndItsFullScreen) {
  scene.forwardFullScreen();
  auto p = std::make_shared<VideoPlayer>();
  p->moveTo(40, 30);
  p->sizeChange(400, 300);
  scene.addPage(p);
  p->refresh();
  p->setValue(Value(static_cast<int32_t>(store(clipBytes("lesson.mp4"), ".mp4"))));
  ASSERT_TRUE(settle([&] { return p->picture()->hasFrame() && p->currentTime() > 0.4; }));
  p->pause();
  settle([] { return false; }, 5);
  EXPECT_TRUE(scene.shot("video-player.png"));
  // The frame above the bar, the bar's grey veil over it, the black ground beside the player.
  EXPECT_TRUE(near(scene.rgb(240, 100), kFirstSecond, 16)) << std::hex << scene.rgb(240, 100);
  const uint32_t veiled = scene.rgb(60, 260);
  EXPECT_FALSE(near(veiled, kFirstSecond, 16)) << std::hex << veiled;
  EXPECT_TRUE(near(veiled, 0xB84436, 24)) << std::hex << veiled;
  EXPECT_TRUE(near(scene.rgb(20, 20), VideoScene::kGround, 4));

  const auto control = p->ui()->fulllScreenIcon()->localToGlobal({10, 10});
  scene.stage.tap(control.x, control.y);
  settle([] { return false; }, 5);
  ASSERT_TRUE(p->presentedFullScreen());
  EXPECT_TRUE(scene.shot("video-fullscreen.png"));
  // The frame fills the screen (the clip has the screen's proportions), the bar at its foot.
  EXPECT_TRUE(near(scene.rgb(8, 100), kFirstSecond, 16)) << std::hex << scene.rgb(8, 100);
  EXPECT_TRUE(near(scene.rgb(472, 200), kFirstSecond, 16));
  EXPECT_EQ(p->ui()->y(), 260);
  EXPECT_EQ(p->ui()->width(), 480);
}

}  // namespace
}  // namespace orvo::framework::component::test
