/*
 * Checks the video control bar from three sides: where its controls stand at a given size, how the
 * time text is put together, and which picture each control shows. The layout test places the bar
 * on a scene, because positions follow from a size. The text and picture tests use a bare bar
 * without a stage and go through its setters alone.
 */
#include "framework/component/videoplayer/VideoUI.h"

#include <gtest/gtest.h>

#include <memory>

#include "VideoScene.h"
#include "framework/component/Label.h"
#include "framework/component/Slider.h"
#include "framework/icon/Icon.h"
#include "framework/icon/MenuIcon.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Value;
using videoplayer::VideoUI;

std::u16string pictureOf(const icon::Icon& c) { return c.icon().toString(); }

TEST(VideoUI, ControlsTakeTheirPlacesInABar400Wide) {
  VideoScene scene;
  auto bar = scene.place<VideoUI>(0, 0, 400, 100);
  // Centred across the bar: (400 - 45) / 2 = 177.5, and (600 - 45) / 2 = 277.5 after the resize
  // below.
  EXPECT_EQ(bar->playIcon()->x(), 177.5);
  EXPECT_EQ(bar->playIcon()->y(), 50);
  EXPECT_EQ(bar->playIcon()->width(), 45);
  EXPECT_EQ(bar->fulllScreenIcon()->x(), 365);
  // The expected tops are written as a shared middle line at 72.5 less an offset for the control,
  // so the icons, the volume slider and the time text line up.
  EXPECT_EQ(bar->fulllScreenIcon()->y(), 72.5 - 10);
  EXPECT_EQ(bar->volumeIcon()->x(), 242.5);
  EXPECT_EQ(bar->volumeIcon()->y(), 72.5 - 9);
  EXPECT_EQ(bar->volumeSlider()->x(), 265.5);
  EXPECT_EQ(bar->volumeSlider()->y(), 72.5 - 10);
  EXPECT_EQ(bar->volumeSlider()->width(), 80);
  EXPECT_EQ(bar->timeSlider()->x(), 15);
  EXPECT_EQ(bar->timeSlider()->width(), 370);
  EXPECT_EQ(bar->timeSlider()->y(), 15);
  EXPECT_EQ(bar->timeSlider()->y() + bar->timeSlider()->height(), 40);
  const auto& text = bar->currentAndTotalTimeUI();
  EXPECT_EQ(text->x(), 15);
  EXPECT_EQ(text->width(), 100);
  EXPECT_EQ(text->y() + text->height() / 2, 72.5);
  EXPECT_EQ(text->fontColor(), 0xFFFFFFu);
  EXPECT_EQ(bar->timeSlider()->color2(), VideoUI::kBufferedColor);
  EXPECT_EQ(bar->backgroundColor(), 0x5A5A5Au);
  EXPECT_EQ(bar->backgroundAlpha(), 0.2);

  // A new width places them again; the time slider takes the width less 30.
  EXPECT_TRUE(bar->sizeChange(600, 100));
  EXPECT_EQ(bar->playIcon()->x(), 277.5);
  EXPECT_EQ(bar->fulllScreenIcon()->x(), 565);
  EXPECT_EQ(bar->timeSlider()->width(), 570);
  // Repeating the current size returns false, the sign that nothing changed.
  EXPECT_FALSE(bar->sizeChange(600, 100));
}

TEST(VideoUI, TheTimeTextJoinsCurrentAndTotalTime) {
  VideoUI bar;
  EXPECT_EQ(bar.currentAndTotalTimeUI()->getText(), u"00:00/00:00");
  bar.setTotalTime(u"03:25");
  EXPECT_EQ(bar.currentAndTotalTimeUI()->getText(), u"00:00/03:25");
  bar.setCurrentTime(u"01:10");
  EXPECT_EQ(bar.currentAndTotalTimeUI()->getText(), u"01:10/03:25");
  // Setting by name must rejoin the text just as the setter does, keeping the current time 01:10
  // already stored.
  bar.setProperty(u"totalTime", Value(u"04:00"));
  EXPECT_EQ(bar.currentAndTotalTimeUI()->getText(), u"01:10/04:00");
}

TEST(VideoUI, MarksSwitchTheControlsPictures) {
  VideoUI bar;
  EXPECT_EQ(pictureOf(*bar.playIcon()), u"图标/菜单/播放");
  EXPECT_EQ(pictureOf(*bar.volumeIcon()), u"图标/菜单/音量");
  EXPECT_EQ(pictureOf(*bar.fulllScreenIcon()), u"图标/菜单/全屏");

  // Setting a mark to the value it has leaves the picture as it is.
  const auto firstPicture = bar.fulllScreenIcon()->image();
  bar.setIsFullScreen(false);
  EXPECT_EQ(bar.fulllScreenIcon()->image(), firstPicture);

  // Each row pairs a setter with the control it affects, so one loop covers the three marks. The
  // loop ends with each mark off, which the last part of the test depends on.
  struct {
    void (VideoUI::*set)(bool);
    std::shared_ptr<icon::Icon> control;
    std::u16string on, off;
  } marks[] = {
      {&VideoUI::setIsFullScreen, bar.fulllScreenIcon(), u"图标/菜单/退出全屏", u"图标/菜单/全屏"},
      {&VideoUI::setPlaying, bar.playIcon(), u"图标/菜单/暂停", u"图标/菜单/播放"},
      {&VideoUI::setMuted, bar.volumeIcon(), u"图标/菜单/静音", u"图标/菜单/音量"},
  };
  for (const auto& m : marks) {
    (bar.*m.set)(true);
    EXPECT_EQ(pictureOf(*m.control), m.on);
    (bar.*m.set)(false);
    EXPECT_EQ(pictureOf(*m.control), m.off);
  }

  // A changed picture field shows at the next change of its mark.
  bar.pauseIconPath = u"图标/别的/暂停";
  EXPECT_EQ(pictureOf(*bar.playIcon()), u"图标/菜单/播放");
  // Playing is false here, so this is a real change and the new path gets read. Setting false
  // again would leave the old picture.
  bar.setPlaying(true);
  EXPECT_EQ(pictureOf(*bar.playIcon()), u"图标/别的/暂停");
}

}  // namespace
}  // namespace orvo::framework::component::test
