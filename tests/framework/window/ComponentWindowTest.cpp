// A component tree in a real window on a virtual X display: it shows Chinese text and takes a
// tap given through the window system.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/component/UIComponent.h"
#include "platform/display/Stage.h"
#include "platform/input/Event.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Function.h"
#include "support/window/WindowTools.h"
#include "support/window/XvfbServer.h"

namespace orvo::framework::component {
namespace {

using platform::value::makeFunction;
using platform::value::Value;
using tests::XvfbServer;
using namespace tests::window;

// The button starts blue and turns green when tapped, so a green pixel in the screenshot shows
// both that the tap arrived and that the new picture reached the window.
constexpr uint32_t kBlue = 0x17B3ED;
constexpr uint32_t kGreen = 0x2EAD4B;

TEST(ComponentWindow, ShowsChineseTextAndTakesATapThroughTheWindowSystem) {
  TAVELO_REQUIRE_WINDOW_TOOLS();
  XvfbServer x;
  ASSERT_TRUE(x.ok()) << x.error();
  useDisplay(x.display());

  // The process id keeps the title unique, so the search by name below finds this run's window and
  // not that of another run.
  const std::string title = "tavelo-component-test-" + std::to_string(::getpid());
  SdlWindow window;
  SdlWindow::Options options;
  options.title = title;
  platform::display::Stage& stage = window.open(options).stage();

  // The tree: a white page holding a rounded blue button and a caption.
  auto page = std::make_shared<UIComponent>();
  page->sizeChange(720, 1280);
  stage.addChild(page);
  auto button = std::make_shared<UIComponent>();
  button->setBackgroundColor(kBlue);
  button->setCornerRadius(Value(24));
  // The button covers x 100 to 420 and y 200 to 400 of the page; its centre is (260, 300).
  button->moveTo(100, 200);
  button->sizeChange(320, 200);
  int taps = 0;
  button->setClick(Value(makeFunction([&] {
    ++taps;
    button->setBackgroundColor(kGreen);
    button->drawSkin();
  })));
  page->addChild(button);
  page->refresh();
  button->refresh();

  auto caption = std::make_shared<platform::text::TextField>();
  platform::text::TextFormat format;
  format.size = 48;
  format.color = 0x000000;
  caption->setDefaultTextFormat(format);
  caption->setText(u"课堂 学生");
  caption->setX(100);
  caption->setY(480);
  caption->setWidth(400);
  caption->setHeight(80);
  page->addChild(caption);

  int frames = 0;
  stage.addEventListener(platform::input::Event::ENTER_FRAME,
                         [&](platform::input::Event&) { ++frames; });
  ASSERT_TRUE(pumpUntil(window, 5000, [&] { return frames >= 2; }));

  std::string geometry;
  // The --sync option waits until a window with the title exists, and --shell prints the geometry
  // as NAME=value lines, from which X and Y are read.
  ASSERT_TRUE(
      runTool("xdotool search --sync --name " + title + " getwindowgeometry --shell", &geometry))
      << geometry;
  const int wx = shellValue(geometry, "X"), wy = shellValue(geometry, "Y");
  ASSERT_GE(wx, 0);
  ASSERT_GE(wy, 0);

  // The mouse moves in screen coordinates, so the window's origin is added to the button's centre.
  ASSERT_TRUE(runTool("xdotool mousemove --sync " + std::to_string(wx + 260) + " " +
                      std::to_string(wy + 300) + " click 1"));
  // The click waits in the window system until the window's events are pumped, so the count can
  // rise only during this call.
  EXPECT_TRUE(pumpUntil(window, 5000, [&] { return taps > 0; })) << "the tap did not arrive";
  EXPECT_EQ(taps, 1);

  pumpFor(window, 100);  // the redrawn button goes up to the window
  const std::string shot = (shotFolder() / "component-window.png").string();
  // A picture left by an earlier run is deleted, so it cannot stand in for one that was not taken.
  std::remove(shot.c_str());
  // The picture covers the whole root window, which is why the checks below add wx and wy again.
  ASSERT_TRUE(runTool("import -window root " + shot)) << "no screenshot";
  Png png(shot);
  ASSERT_TRUE(png.ok()) << shot;
  EXPECT_EQ(png.pixel(wx + 260, wy + 300), long(kGreen)) << "the tapped button in " << shot;
  // Rounded corner: the button's corner pixel is the page's white.
  EXPECT_EQ(png.pixel(wx + 101, wy + 201), 0xFFFFFFL) << "the rounded corner in " << shot;
  // The caption's box is 400 by 80, or 32000 pixels, on a white page. More than 400 dark ones
  // means that text was drawn there.
  EXPECT_GT(png.darkPixels(wx + 100, wy + 480, 400, 80), 400) << "the Chinese text in " << shot;
}

}  // namespace
}  // namespace orvo::framework::component
