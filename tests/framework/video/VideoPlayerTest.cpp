/*
 * Drives a video player through its value, its control bar, the pointer and full screen, and
 * checks the effect on both the player and the scripted stream beneath it. The usual path is to
 * make a player, give it a source, and have the stream report metadata and then Started: the
 * metadata brings up the bar and the timer, and Started sets the position moving. stream() means
 * the newest player's stream, so a test with two players must keep a reference to the first one's
 * stream before it makes the second.
 */
#include "framework/component/VideoPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedStream.h"
#include "VideoScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/Slider.h"
#include "framework/component/VGroup.h"
#include "framework/component/slider/SliderThumb.h"
#include "framework/component/videoplayer/VideoUI.h"
#include "framework/icon/Icon.h"
#include "framework/icon/MenuIcon.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "platform/display/Stage.h"
#include "platform/system/Settings.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/video/VideoSurface.h"

namespace orvo::framework::component::test {
namespace {

using platform::display::DisplayState;
using platform::value::Value;
using platform::video::StreamStatus;

// A player 400 by 300 at (40, 20) on the scripted stream.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.forwardFullScreen(); }

  // autoPlay is set before the caller can give a value, because setting a value already starts the
  // stream when autoPlay is on. The default place puts the player's corner at stage (40, 20), the
  // offset that the pointer tests add to their coordinates.
  std::shared_ptr<VideoPlayer> makePlayer(bool autoPlay = true, double x = 40, double y = 20) {
    auto p = std::make_shared<VideoPlayer>();
    p->setAutoPlay(autoPlay);
    p->moveTo(x, y);
    p->sizeChange(400, 300);
    scene.addPage(p);
    p->refresh();
    return p;
  }
  // The stream of the newest player.
  ScriptedStream& stream() { return scripted.last(); }
  // Taps the middle of a control of the bar.
  void tap(const UIComponent& control) {
    scene.tapAt(control, control.width() / 2, control.height() / 2);
    scene.stage.advance(1);  // the stream's pause and resume reports
  }

  // Members are destroyed in reverse order, so the scene goes first and the factory and the list
  // of streams are still in place while it does.
  ScriptedStream::Install scripted;
  VideoScene scene{800, 600};
};

// Fractions are cut, not rounded: 59.9 gives 00:59 and 3599.99 gives 59:59. The hours appear from
// 3600 seconds on and don't wrap at a day, so 360000 / 3600 gives 100, and a negative time reads
// as zero.
TEST(VideoPlayerTime, FormatTime) {
  struct {
    double seconds;
    const char16_t* text;
  } cases[] = {{59.9, u"00:59"},       {61, u"01:01"},      {3600, u"01:00:00"}, {0, u"00:00"},
               {360000, u"100:00:00"}, {3599.99, u"59:59"}, {-5, u"00:00"}};
  for (const auto& c : cases) EXPECT_EQ(VideoPlayer::formatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(PlayerTest, EachKindOfSourcePlaysItsAddress) {
  const std::u16string root = system::OrvoSystem::rootUrl();
  struct {
    Value source;
    std::u16string ends;  // how the address ends ("" for played as it is)
  } cases[] = {
      {Value(25), u"&auid=25"},
      {Value(u"课件/第 1 课.mp4"), u"&path=%E8%AF%BE%E4%BB%B6/%E7%AC%AC%201%20%E8%AF%BE.mp4"},
      {Value(u"http://video.example.org/a.mp4"), u""},
      {Value(u"https://video.example.org/a.mp4"), u""},
      {Value(u"课件/http://a.mp4"), u""},
  };
  // Each round makes its own player, and with it a new stream, so exactly one played address is
  // expected each time.
  for (const auto& c : cases) {
    auto player = makePlayer();
    player->setValue(c.source);
    ASSERT_EQ(stream().played.size(), 1u);
    const std::u16string& address = stream().played[0];
    if (c.ends.empty()) {
      EXPECT_EQ(address, c.source.asString());
    } else {
      EXPECT_TRUE(address.starts_with(root + u"download?uid=")) << scene.stage.stage().stageWidth();
      EXPECT_TRUE(address.ends_with(c.ends)) << orvo::tests::utf8(address);
    }
    EXPECT_EQ(player->getValue().strictEquals(c.source), true);
  }
  auto none = makePlayer();
  // Neither null nor a boolean names a source, so even an explicit play() has nothing to hand to
  // the stream.
  for (const Value& v : {Value::null(), Value(true)}) none->setValue(v);
  none->play();
  EXPECT_TRUE(stream().played.empty());
}

TEST_F(PlayerTest, ThePictureIsLetterboxed) {
  auto player = makePlayer();
  const auto& picture = *player->picture();
  EXPECT_EQ(picture.displayWidth(), 400);  // no metadata: it fills the player
  EXPECT_EQ(picture.displayHeight(), 300);
  player->setValue(Value(1));
  // The scale is the smaller of 400 / w and 300 / h, and the rest is split evenly. For 1280 by 720
  // it is 0.3125, giving 400 by 225 with (300 - 225) / 2 = 37.5 above; for 720 by 1280 it is
  // 0.234375, giving 168.75 by 300 with 115.625 at the left.
  struct {
    int w, h;
    double x, y, width, height;
  } cases[] = {{1280, 720, 0, 37.5, 400, 225},
               {720, 1280, 115.625, 0, 168.75, 300},
               {400, 300, 0, 0, 400, 300}};
  for (const auto& c : cases) {
    stream().sendMetadata(10, c.w, c.h);
    EXPECT_EQ(picture.x(), c.x);
    EXPECT_EQ(picture.y(), c.y);
    EXPECT_EQ(picture.displayWidth(), c.width);
    EXPECT_EQ(picture.displayHeight(), c.height);
  }
  // A new size letterboxes again; the bar takes the width at the bottom edge.
  player->sizeChange(600, 300);
  // The last metadata was 400 by 300, so in 600 by 300 the scale stays 1 and the picture covers
  // player x 100 to 500. The colour check below samples x 300, inside it.
  EXPECT_EQ(picture.displayHeight(), 300);
  EXPECT_EQ(player->ui()->width(), 600);
  EXPECT_EQ(player->ui()->y(), 200);
  // The picture shows through the stage, the black ground beside it.
  EXPECT_TRUE(near(scene.rgb(40 + 300, 20 + 50), 0x2080C0));
}

TEST_F(PlayerTest, TheMetadataShowsTheBarAndStartsFollowingThePosition) {
  auto player = makePlayer();
  player->setValue(Value(7));
  auto& bar = *player->ui();
  EXPECT_FALSE(bar.visible());
  EXPECT_TRUE(bar.playing());
  stream().total = 1000;
  stream().sendMetadata(205, 640, 360);
  EXPECT_TRUE(bar.visible());
  EXPECT_TRUE(player->timerRunning());
  // A scripted stream begins with a buffer time of 0.1 and a volume of 1, so these two values show
  // that the player has passed on its own settings.
  EXPECT_EQ(stream().bufferTime(), 10);
  EXPECT_EQ(stream().volume(), 0.5);
  EXPECT_EQ(bar.volumeSlider()->value(), 0.5);
  EXPECT_EQ(bar.totalTime(), u"03:25");
  EXPECT_EQ(bar.timeSlider()->maximum(), 205);
  EXPECT_EQ(player->totalTime(), 205);

  stream().sendStatus(StreamStatus::Started);
  stream().loaded = 400;
  scene.stage.advance(70000);
  // The position reaches the slider through the player's timer, so it may trail the stream's clock
  // slightly; hence the tolerance.
  EXPECT_NEAR(bar.timeSlider()->value(), 70, 0.21);
  EXPECT_EQ(bar.currentTime(), u"01:10");
  EXPECT_EQ(bar.currentAndTotalTimeUI()->getText(), u"01:10/03:25");
  // The loaded share is put on the time scale: 400 of 1000 bytes over 205 seconds is 0.4 * 205 =
  // 82.
  EXPECT_EQ(bar.timeSlider()->colorChangePosition2(), 82);
  EXPECT_TRUE(stream().seeks.empty());  // following never seeks

  stream().sendStatus(StreamStatus::Closed);
  EXPECT_FALSE(player->timerRunning());
}

TEST_F(PlayerTest, TheEndGoesBackToTheStartAndPausesUnlessItLoops) {
  for (bool looping : {false, true}) {
    SCOPED_TRACE(looping);
    auto player = makePlayer();
    player->setLoop(looping);
    player->setValue(Value(7));
    stream().sendMetadata(2, 160, 120);
    stream().sendStatus(StreamStatus::Started);
    scene.stage.advance(2400);
    // The scripted clock stops at the duration of 2 seconds but reports nothing by itself, so the
    // test has to send the end.
    stream().sendStatus(StreamStatus::Stopped);
    scene.stage.advance(1);
    EXPECT_EQ(stream().seeks, std::vector<double>{0});
    // Exactly 0 holds for the looping round as well: Stopped ended the stream's running state and
    // no new Started follows, so the turn just advanced adds nothing to the position.
    EXPECT_EQ(player->currentTime(), 0);
    EXPECT_EQ(stream().paused, !looping);
    EXPECT_EQ(player->ui()->playing(), looping);
    EXPECT_EQ(player->followingPosition(), looping);
    if (!looping) {
      // Play goes on from the start, following again.
      tap(*player->ui()->playIcon());
      EXPECT_EQ(stream().resumes, 1);
      EXPECT_TRUE(player->followingPosition());
      EXPECT_TRUE(player->ui()->playing());
    }
  }
}

TEST_F(PlayerTest, WithoutAutoPlayTheFirstPressStarts) {
  auto player = makePlayer(false);
  player->setValue(Value(9));
  // The value is stored but no address goes to the stream; the first press of play below is what
  // sends it.
  EXPECT_TRUE(stream().played.empty());
  EXPECT_FALSE(player->ui()->playing());
  // The bar is hidden: a press on the player itself shows it, a press of play starts.
  player->ui()->setVisible(true);
  tap(*player->ui()->playIcon());
  ASSERT_EQ(stream().played.size(), 1u);
  EXPECT_TRUE(player->ui()->playing());
  stream().sendMetadata(5, 160, 120);
  stream().sendStatus(StreamStatus::Started);
  // Now that the stream has been started, the same control toggles between pause and resume
  // instead of playing the address again.
  tap(*player->ui()->playIcon());
  EXPECT_EQ(stream().pauses, 1);
  EXPECT_FALSE(player->followingPosition());
  tap(*player->ui()->playIcon());
  EXPECT_EQ(stream().resumes, 1);
  EXPECT_EQ(stream().played.size(), 1u);  // resumed, not started again
}

TEST_F(PlayerTest, TheSameSourceTwiceRestartsNothing) {
  auto player = makePlayer();
  int changes = 0;
  player->setChange(platform::value::makeFunction([&] { ++changes; }));
  player->setValue(Value(u"a.mp4"));
  player->setValue(Value(u"a.mp4"));
  EXPECT_EQ(stream().played.size(), 1u);
  EXPECT_EQ(changes, 1);
  // A new one closes the stream of the old first.
  stream().sendMetadata(5, 160, 120);
  // Only the difference is checked, because closes made before this point are not what the test is
  // about.
  const int closes = stream().closes;
  player->setValue(Value(u"b.mp4"));
  EXPECT_EQ(stream().closes, closes + 1);
  EXPECT_EQ(stream().played.size(), 2u);
  // The old stream's metadata, timer and slider position must all be gone at once, before the new
  // stream has reported anything.
  EXPECT_FALSE(player->metadata());
  EXPECT_FALSE(player->timerRunning());
  EXPECT_EQ(player->ui()->timeSlider()->value(), 0);
  EXPECT_EQ(changes, 2);
}

TEST_F(PlayerTest, VolumeMuteAndTheWheel) {
  auto player = makePlayer();
  player->setValue(Value(3));
  stream().sendMetadata(5, 160, 120);
  player->setVolume(1.7);
  EXPECT_EQ(player->volume(), 1);
  EXPECT_EQ(stream().volume(), 1);  // through the volume slider
  player->setVolume(0.5);
  scene.stage.wheel(240, 100, 3);
  // Three wheel steps add 0.01 each, so 0.5 becomes 0.53. The comparison allows for floating-point
  // rounding in the sum.
  EXPECT_DOUBLE_EQ(player->volume(), 0.53);
  EXPECT_DOUBLE_EQ(stream().volume(), 0.53);

  // Mute remembers the stream's volume; the slider stays where it is.
  tap(*player->ui()->volumeIcon());
  EXPECT_TRUE(player->muted());
  EXPECT_TRUE(player->ui()->muted());
  EXPECT_EQ(stream().volume(), 0);
  EXPECT_DOUBLE_EQ(player->ui()->volumeSlider()->value(), 0.53);
  tap(*player->ui()->volumeIcon());
  EXPECT_FALSE(player->muted());
  EXPECT_DOUBLE_EQ(stream().volume(), 0.53);
  // By name as well.
  player->setProperty(u"muted", Value(true));
  EXPECT_EQ(stream().volume(), 0);
  player->setProperty(u"muted", Value(false));
  EXPECT_DOUBLE_EQ(stream().volume(), 0.53);

  // The slider at 0, never muted through the control: unmuting restores the volume, or a
  // middle one when that is 0 too.
  auto fresh = makePlayer(true, 400, 300);
  fresh->setValue(Value(4));
  stream().sendMetadata(5, 160, 120);
  fresh->setVolume(0);
  EXPECT_TRUE(fresh->muted());
  tap(*fresh->ui()->volumeIcon());
  EXPECT_EQ(stream().volume(), 0.5);
}

TEST_F(PlayerTest, TheTimeSliderSeeksAndStopsFollowingWhileDragged) {
  auto player = makePlayer();
  player->setValue(Value(3));
  stream().total = 100;
  stream().sendMetadata(100, 160, 120);
  stream().sendStatus(StreamStatus::Started);
  const Slider& time = *player->ui()->timeSlider();
  // A press on the track seeks there (its track is 370 − 12 long, from x 6).
  scene.tapAt(time, 6 + 179, 12);
  // The track is 358 long, so a press 179 along it is half of the 100 seconds and seeks to 50.
  ASSERT_EQ(stream().seeks.size(), 1u);
  EXPECT_EQ(stream().seeks[0], 50);
  EXPECT_EQ(player->ui()->currentTime(), u"00:50");
  scene.quiet();
  // The thumb is 12 wide, so adding 6 to its x aims at its centre. This is read after the seek,
  // when the thumb already stands at 50 seconds.
  const auto from = time.localToGlobal({time.thumb()->x() + 6, 12});
  scene.stage.press(from.x, from.y);
  EXPECT_FALSE(player->followingPosition());
  // A move of 35.8 is a tenth of the 358 long track, so the time goes from 50 to 60 seconds.
  scene.stage.move(from.x + 35.8, from.y);
  EXPECT_EQ(player->ui()->currentTime(), u"01:00");
  scene.stage.release(from.x + 35.8, from.y);
  EXPECT_TRUE(player->followingPosition());
  // Only the last seek is compared; how many seeks a drag makes on its way is left open.
  EXPECT_EQ(stream().seeks.back(), 60);
}

TEST_F(PlayerTest, ThePointerShowsAndHidesTheBar) {
  // The player's bottom edge is at stage y 320. The first hover is 120 above it and the second 200
  // above it, on either side of the 130 limit. The tap 95 above the edge lands on the bar, whose
  // top is 100 above the edge; the taps at y 60 land well above it.
  auto player = makePlayer();
  auto& bar = *player->ui();
  // Within 130 pixels of the bottom edge the bar shows; above it hides.
  scene.stage.hover(240, 20 + 300 - 120);
  EXPECT_TRUE(bar.visible());
  scene.stage.hover(240, 20 + 100);
  EXPECT_FALSE(bar.visible());
  // A tap toggles it when it is hidden or lies above it; a tap on the bar leaves it.
  scene.stage.tap(240, 60);
  EXPECT_TRUE(bar.visible());
  scene.stage.tap(240, 20 + 300 - 95);
  EXPECT_TRUE(bar.visible());
  scene.stage.tap(240, 60);
  EXPECT_FALSE(bar.visible());
  EXPECT_TRUE(stream().played.empty());  // the click that comes with a tap plays nothing
}

TEST_F(PlayerTest, FullScreenTakesTheScreenAndComesBackToItsPlace) {
  // With a sibling on each side the player's index is 1, so a return that merely appended it would
  // leave it at 2 and be noticed.
  auto page = scene.place<VGroup>(0, 0, 800, 600);
  auto before = std::make_shared<UIComponent>();
  auto player = std::make_shared<VideoPlayer>();
  auto after = std::make_shared<UIComponent>();
  for (const auto& c : {before, std::static_pointer_cast<UIComponent>(player), after})
    page->addChild(c);
  player->sizeChange(400, 300);
  page->refresh();
  // Read after the refresh, so that the place compared on return is the one the page's layout gave
  // the player.
  const double x = player->x(), y = player->y();
  player->setValue(Value(5));
  stream().sendMetadata(5, 160, 120);

  tap(*player->ui()->fulllScreenIcon());
  EXPECT_EQ(scene.stage.stage().displayState(), DisplayState::FullScreen);
  EXPECT_TRUE(player->presentedFullScreen());
  EXPECT_EQ(system::PopUp::currentPop(), player);
  EXPECT_EQ(player->x(), 0);
  EXPECT_EQ(player->width(), 800);
  EXPECT_EQ(player->height(), 600);
  EXPECT_TRUE(player->ui()->isFullScreen());
  EXPECT_EQ(player->ui()->fulllScreenIcon()->icon().toString(), u"图标/菜单/退出全屏");
  EXPECT_TRUE(player->ui()->visible());  // the tap on the control leaves the bar

  // destory leaves a presented player intact.
  const int closes = stream().closes;
  player->destory();
  EXPECT_TRUE(player->presentedFullScreen());
  EXPECT_EQ(stream().closes, closes);
  EXPECT_TRUE(player->timerRunning());

  tap(*player->ui()->fulllScreenIcon());
  EXPECT_EQ(scene.stage.stage().displayState(), DisplayState::Normal);
  EXPECT_FALSE(player->presentedFullScreen());
  EXPECT_EQ(page->getChildIndex(player.get()), 1);  // its former place among the children
  EXPECT_EQ(player->x(), x);
  EXPECT_EQ(player->y(), y);
  EXPECT_EQ(player->width(), 400);
  EXPECT_EQ(player->height(), 300);
  EXPECT_FALSE(player->ui()->isFullScreen());
  EXPECT_EQ(stream().closes, closes);  // the pop-up layer's destroy did not reach it
  EXPECT_FALSE(stream().paused);
}

TEST_F(PlayerTest, TheBackKeyWhileFullScreenReturnsThePlayerPaused) {
  auto player = makePlayer();
  // Taken before full screen, since presenting the player moves it out of the root.
  const int index = scene.root->getChildIndex(player.get());
  player->setValue(Value(5));
  stream().sendMetadata(5, 160, 120);
  stream().sendStatus(StreamStatus::Started);
  tap(*player->ui()->fulllScreenIcon());
  ASSERT_TRUE(player->presentedFullScreen());
  // What the back key does with the current pop-up.
  system::PopUp::close();
  // The stream reports its pause at the loop's next turn, so the bar is checked only after that
  // turn has run.
  scene.stage.advance(1);
  EXPECT_FALSE(player->presentedFullScreen());
  EXPECT_EQ(player->parent(), scene.root.get());
  EXPECT_EQ(scene.root->getChildIndex(player.get()), index);
  EXPECT_EQ(player->x(), 40);
  EXPECT_EQ(player->width(), 400);
  EXPECT_EQ(scene.stage.stage().displayState(), DisplayState::Normal);
  // Unlike a return through the control, which leaves the stream playing, closing the pop-up
  // brings the player back paused. The stream stays open, and the destory below is what closes it.
  EXPECT_TRUE(stream().paused);
  EXPECT_FALSE(player->ui()->playing());
  EXPECT_FALSE(player->ui()->isFullScreen());
  const int closes = stream().closes;
  // A later destory releases it.
  player->destory();
  EXPECT_EQ(stream().closes, closes + 1);
  EXPECT_FALSE(player->timerRunning());
}

TEST_F(PlayerTest, OnlyThePlayerWhoseControlWasPressedTakesTheScreen) {
  auto first = makePlayer(true, 0, 0);
  // Kept now, because stream() will mean the second player's stream once that player exists.
  ScriptedStream& firstStream = stream();
  auto second = makePlayer(true, 400, 300);
  first->setValue(Value(1));
  second->setValue(Value(2));
  firstStream.sendMetadata(5, 160, 120);
  stream().sendMetadata(5, 160, 120);
  tap(*second->ui()->fulllScreenIcon());
  EXPECT_TRUE(second->presentedFullScreen());
  EXPECT_FALSE(first->presentedFullScreen());
  EXPECT_EQ(first->parent(), scene.root.get());
  // The screen going back to normal brings every presented player back.
  scene.stage.stage().setDisplayState(DisplayState::Normal);
  EXPECT_FALSE(second->presentedFullScreen());
  EXPECT_EQ(second->x(), 400);

  // With the screen full screen already, the control presents the player itself.
  scene.stage.stage().setDisplayState(DisplayState::FullScreen);
  // Full screen alone presents no player; it takes a press on a player's own control.
  EXPECT_FALSE(first->presentedFullScreen());
  tap(*first->ui()->fulllScreenIcon());
  EXPECT_TRUE(first->presentedFullScreen());
  tap(*first->ui()->fulllScreenIcon());
  EXPECT_FALSE(first->presentedFullScreen());
  // The screen was full before this player was presented, so its control takes back only the
  // player and leaves the display state alone. In the earlier test, where the control itself had
  // switched the screen, the second press restored it.
  EXPECT_EQ(scene.stage.stage().displayState(), DisplayState::FullScreen);
}

TEST_F(PlayerTest, TheDesignersListBrowsesForVideoFiles) {
  VideoPlayer player;
  std::vector<std::u16string> fields;
  Value valueRow;
  const auto list = player.propertyList();
  for (int i = 0; i < list->length(); ++i) {
    const Value row = list->getItemAt(i);
    fields.push_back(row.get(u"args").get(u"valueField").toString());
    if (fields.back() == u"value") valueRow = row;
  }
  // Only the first eleven and the last five fields are compared, so rows in between can change
  // without breaking this test.
  EXPECT_EQ(std::vector<std::u16string>(fields.begin(), fields.begin() + 11),
            (std::vector<std::u16string>{u"x", u"y", u"width", u"height", u"value", u"valueField",
                                         u"change", u"enabled", u"visible", u"printVisible",
                                         u"background"}));
  EXPECT_EQ(
      std::vector<std::u16string>(fields.end() - 5, fields.end()),
      (std::vector<std::u16string>{u"volume", u"muted", u"loop", u"autoPlay", u"bufferTime"}));
  EXPECT_EQ(valueRow.get(u"args").get(u"buttonLabels").as<ArrayList>()->getItemAt(0).toString(),
            u"浏览");
  EXPECT_TRUE(valueRow.get(u"args").get(u"buttonClick").isFunction());
  // The media properties by name.
  player.setArgs(Value(platform::value::Record::make(
      {{u"autoPlay", false}, {u"loop", true}, {u"bufferTime", 3}, {u"volume", 0.2}})));
  EXPECT_FALSE(player.autoPlay());
  EXPECT_TRUE(player.loop());
  EXPECT_EQ(player.bufferTime(), 3);
  EXPECT_EQ(player.volume(), 0.2);
  // A property counts as default only while it has its default value: loop was set to true above,
  // and setDefault puts it back to false.
  EXPECT_FALSE(player.isDefault(u"loop"));
  player.setDefault(u"loop");
  EXPECT_FALSE(player.loop());
  EXPECT_TRUE(player.isDefault(u"loop"));
}

}  // namespace
}  // namespace orvo::framework::component::test
