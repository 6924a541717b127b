#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/Event.h"
#include "platform/input/FullScreenEvent.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/loop/SystemClock.h"
#include "platform/loop/WakeSource.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Utf.h"
#include "support/window/WindowTools.h"
#include "support/window/XvfbServer.h"

using namespace orvo::platform;
using orvo::platform::sdl::SdlWindow;
using orvo::tests::XvfbServer;
using namespace orvo::tests::window;

extern char** environ;

namespace {

constexpr uint32_t kBlue = 0x17B3ED;
constexpr uint32_t kGreen = 0x2EAD4B;
constexpr uint32_t kRed = 0xE03C31;

// CPU time this process has used, in milliseconds.
double cpuMs() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

std::shared_ptr<display::Sprite> filledBox(uint32_t color, double w, double h) {
  auto s = std::make_shared<display::Sprite>();
  s->graphics().beginFill(color);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

TEST(SdlWindow, AnotherThreadsSignalEndsTheWindowsWaitForEvents) {
  TAVELO_REQUIRE_WINDOW_TOOLS();
  XvfbServer x;
  ASSERT_TRUE(x.ok()) << x.error();
  useDisplay(x.display());
  SdlWindow window;
  display::StageHost& host = window.open();
  // One frame every five seconds: only the signal can end the wait sooner.
  host.stage().setFrameRate(0.2);
  pumpFor(window, 200);  // the window's first events

  loop::SystemClock clock;
  double reportedAt = -1;
  loop::WakeSource source = window.loop().addWakeSource([&] {
    reportedAt = clock.monotonicMs();
    window.quit();
  });
  window.loop().addTimer(20000, 1, [&] { window.quit(); });  // the test's limit
  std::thread worker([source] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    source.signal();
  });
  const double start = clock.monotonicMs();
  window.run();
  worker.join();
  ASSERT_GE(reportedAt, 0) << "the window slept through the signal";
  EXPECT_LT(reportedAt - start, 2500);
}

TEST(SdlWindow, ARealWindowOnXvfbShowsTheStageAndTakesTheWindowSystemsInput) {
  TAVELO_REQUIRE_WINDOW_TOOLS();
  XvfbServer x;
  ASSERT_TRUE(x.ok()) << x.error();
  useDisplay(x.display());

  const std::string title = "tavelo-sdl-test-" + std::to_string(::getpid());
  SdlWindow window;
  SdlWindow::Options options;
  options.title = title;
  display::StageHost& host = window.open(options);
  display::Stage& stage = host.stage();
  // The 720 x 1280 design size fits the 800 x 1400 screen as it is.
  EXPECT_EQ(stage.stageWidth(), 720);
  EXPECT_EQ(stage.stageHeight(), 1280);

  auto button = filledBox(kBlue, 320, 200);
  button->setX(100);
  button->setY(200);
  stage.addChild(button);
  auto dot = std::make_shared<display::Shape>();
  dot->graphics().beginFill(kRed);
  dot->graphics().drawCircle(520, 1000, 80);
  stage.addChild(dot);

  // Chinese text, and an input field on a grey ground.
  text::TextFormat big = text::TextFormat::defaults();
  big.size = 48;
  auto words = std::make_shared<text::TextField>();
  words->setDefaultTextFormat(big);
  words->setText(u"课堂 学生");
  words->setX(100);
  words->setY(480);
  words->setWidth(520);
  words->setHeight(80);
  stage.addChild(words);
  auto ground = filledBox(0xDDDDDD, 400, 70);
  ground->setX(100);
  ground->setY(600);
  stage.addChild(ground);
  text::TextFormat medium = text::TextFormat::defaults();
  medium.size = 36;
  auto field = std::make_shared<text::TextField>();
  field->setDefaultTextFormat(medium);
  field->setType(text::TextFieldType::Input);
  field->setX(110);
  field->setY(610);
  field->setWidth(380);
  field->setHeight(50);
  stage.addChild(field);

  int taps = 0, clicks = 0;
  button->addEventListener(input::TouchEvent::TOUCH_TAP, [&](input::Event&) {
    ++taps;
    button->graphics().clear();
    button->graphics().beginFill(kGreen);
    button->graphics().drawRect(0, 0, 320, 200);
  });
  button->addEventListener(input::MouseEvent::CLICK, [&](input::Event&) { ++clicks; });
  uint32_t lastKey = 0;
  stage.addEventListener(input::KeyboardEvent::KEY_DOWN, [&](input::Event& e) {
    lastKey = static_cast<input::KeyboardEvent&>(e).keyCode();
  });
  int resizes = 0;
  stage.addEventListener(input::Event::RESIZE, [&](input::Event&) { ++resizes; });

  // The first frame draws everything (loading the fonts); the frame after it runs once that
  // drawing is on the screen.
  int frames = 0;
  stage.addEventListener(input::Event::ENTER_FRAME, [&](input::Event&) { ++frames; });
  ASSERT_TRUE(pumpUntil(window, 5000, [&] { return frames >= 2; }));

  // Idle, the loop sleeps in the window system between frames instead of spinning.
  double cpuBefore = cpuMs();
  pumpFor(window, 500);
  EXPECT_LT(cpuMs() - cpuBefore, 200) << "the idle loop keeps the processor busy";

  std::string geometry;
  ASSERT_TRUE(
      runTool("xdotool search --sync --name " + title + " getwindowgeometry --shell", &geometry))
      << geometry;
  const int windowId = shellValue(geometry, "WINDOW");
  const int wx = shellValue(geometry, "X"), wy = shellValue(geometry, "Y");
  EXPECT_EQ(shellValue(geometry, "WIDTH"), 720);
  EXPECT_EQ(shellValue(geometry, "HEIGHT"), 1280);
  ASSERT_GE(wx, 0);
  ASSERT_GE(wy, 0);

  auto tapAt = [&](int x, int y) {
    return runTool("xdotool mousemove --sync " + std::to_string(wx + x) + " " +
                   std::to_string(wy + y) + " click 1");
  };

  // A tap on the input field focuses it and switches the system's text input on; typed text,
  // Chinese included, reaches the field.
  EXPECT_FALSE(SDL_IsTextInputActive());
  ASSERT_TRUE(tapAt(200, 635));
  EXPECT_TRUE(pumpUntil(window, 3000, [&] { return field->focused(); }));
  EXPECT_TRUE(SDL_IsTextInputActive());
  ASSERT_TRUE(runToolPumping(window, "xdotool type --delay 20 'Tav '", 5000));
  EXPECT_TRUE(pumpUntil(window, 3000, [&] { return field->text() == u"Tav "; }))
      << orvo::platform::value::toUtf8(field->text());
  // A character that no key carries is typed by binding it to a spare key for a moment; the
  // window must read the key before the binding is undone, so each goes alone, slowly.
  for (const char* c : {"课", "堂"}) {
    ASSERT_TRUE(runToolPumping(
        window, std::string("LC_ALL=C.UTF-8 xdotool type --delay 300 '") + c + "'", 5000));
    std::u16string typed = orvo::platform::value::fromUtf8(c);
    pumpUntil(window, 3000, [&] { return field->text().ends_with(typed); });
  }
  EXPECT_EQ(orvo::platform::value::toUtf8(field->text()), "Tav 课堂");

  const int tapX = wx + 100 + 160, tapY = wy + 200 + 100;
  ASSERT_TRUE(tapAt(100 + 160, 200 + 100));
  EXPECT_TRUE(pumpUntil(window, 5000, [&] { return taps > 0 && clicks > 0; }))
      << "the tap did not arrive";
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(clicks, 1);
  // The focus left the field, and the text input went off with it.
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(SDL_IsTextInputActive());

  // The wheel (X buttons 4 and 5: away from and towards the user) and the right button.
  std::vector<int> wheel;
  int rightClicks = 0;
  button->addEventListener(input::MouseEvent::MOUSE_WHEEL, [&](input::Event& e) {
    wheel.push_back(static_cast<input::MouseEvent&>(e).delta());
  });
  button->addEventListener(input::MouseEvent::RIGHT_CLICK, [&](input::Event&) { ++rightClicks; });
  ASSERT_TRUE(runTool("xdotool click 4 click 5 click 3"));
  EXPECT_TRUE(pumpUntil(window, 3000, [&] { return rightClicks > 0; }));
  EXPECT_EQ(wheel, (std::vector<int>{1, -1}));
  EXPECT_EQ(rightClicks, 1);

  // A drag with the button held moves the touch point and ends outside the button.
  int moves = 0, releasedOutside = 0;
  button->addEventListener(input::TouchEvent::TOUCH_MOVE, [&](input::Event&) { ++moves; });
  button->addEventListener(input::MouseEvent::RELEASE_OUTSIDE,
                           [&](input::Event&) { ++releasedOutside; });
  ASSERT_TRUE(runTool("xdotool mousedown 1 mousemove --sync " + std::to_string(wx + 400) + " " +
                      std::to_string(wy + 300) + " mousemove --sync " + std::to_string(wx + 600) +
                      " " + std::to_string(wy + 300) + " mouseup 1"));
  EXPECT_TRUE(pumpUntil(window, 3000, [&] { return releasedOutside > 0; }));
  EXPECT_GE(moves, 1);
  EXPECT_EQ(taps, 1);

  // The pointer rests on the window; with the server's default focus the keys go to it.
  lastKey = 0;
  ASSERT_TRUE(runTool("xdotool key Escape"));
  EXPECT_TRUE(pumpUntil(window, 3000, [&] { return lastKey != 0; }));
  EXPECT_EQ(lastKey, input::Keyboard::BACK);

  pumpFor(window, 100);  // the redrawn button goes up to the window
  const std::string shot = (shotFolder() / "sdl-window.png").string();
  std::remove(shot.c_str());
  ASSERT_TRUE(runTool("import -window root " + shot)) << "no screenshot";
  Png png(shot);
  ASSERT_TRUE(png.ok()) << shot;
  EXPECT_EQ(png.pixel(tapX, tapY), long(kGreen)) << "the tapped button in " << shot;
  EXPECT_EQ(png.pixel(wx + 520, wy + 1000), long(kRed)) << "the dot in " << shot;
  EXPECT_EQ(png.pixel(wx + 40, wy + 40), 0xFFFFFFL) << "the white stage in " << shot;
  // The glyphs of both texts are there: dark strokes on white and on grey.
  EXPECT_GT(png.darkPixels(wx + 100, wy + 480, 300, 80), 400) << "the Chinese text in " << shot;
  EXPECT_GT(png.darkPixels(wx + 110, wy + 610, 300, 50), 200) << "the typed text in " << shot;

  // A resize by the window system reaches the stage.
  ASSERT_TRUE(runTool("xdotool windowsize " + std::to_string(windowId) + " 600 1000"));
  EXPECT_TRUE(pumpUntil(window, 3000, [&] { return stage.stageWidth() == 600; }));
  EXPECT_EQ(stage.stageWidth(), 600);
  EXPECT_EQ(stage.stageHeight(), 1000);
  EXPECT_GE(resizes, 1);

  // Full screen through the stage's request: the window takes the whole screen and the stage
  // hears of it. (Leaving it again restores the old size only where a window manager runs.)
  std::vector<bool> fullScreenEvents;
  stage.addEventListener(input::FullScreenEvent::FULL_SCREEN, [&](input::Event& e) {
    fullScreenEvents.push_back(static_cast<input::FullScreenEvent&>(e).fullScreen());
  });
  stage.setDisplayState(display::DisplayState::FullScreen);
  EXPECT_EQ(stage.displayState(), display::DisplayState::FullScreen);
  EXPECT_TRUE(pumpUntil(window, 3000, [&] { return stage.stageWidth() == 800; }));
  EXPECT_EQ(stage.stageHeight(), 1400);
  stage.setDisplayState(display::DisplayState::Normal);
  EXPECT_EQ(stage.displayState(), display::DisplayState::Normal);
  EXPECT_EQ(fullScreenEvents, (std::vector<bool>{true, false}));

  // Closing the window ends run(); a timer keeps a broken close from hanging the test.
  EXPECT_FALSE(window.closed());
  bool gaveUp = false;
  window.loop().addTimer(3000, 1, [&] {
    gaveUp = true;
    window.quit();
  });
  SDL_Event close{};
  close.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  window.run();
  EXPECT_TRUE(window.closed());
  EXPECT_FALSE(gaveUp);
}

}  // namespace
