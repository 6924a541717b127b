// The program entry of the app: reads the settings and the program's own options, puts the
// main object on a real window (or on a headless stage) and runs the main loop.
//
//   tavelo [SETTINGS]                      the app in a window
//   tavelo --headless --shot FILE.png      starts headless and writes what it shows
//   tavelo --help                          the settings and options

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/debug/Trace.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/loop/SystemClock.h"
#include "platform/memory/Allocator.h"
#include "platform/net/HttpClient.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/system/Settings.h"
#include "platform/value/Utf.h"
#include "platform/video/AudioSink.h"

using orvo::platform::system::Settings;

namespace {

// The program's options beside the settings.
struct Options {
  bool headless = false;
  std::string shot;                   // where the headless run writes its picture; empty: nowhere
  double settleMs = 1500;             // how long the headless run lets the start-up go on
  std::vector<std::string> settings;  // everything else, for Settings::parse
  std::string error;
};

constexpr char kOptionsHelp[] =
    "Program options:\n"
    "  --headless                    run without a window (for machines without a display)\n"
    "  --shot FILE                   with --headless: write a PNG of the screen after start-up\n"
    "                                (once the remote calls of the start-up have been answered)\n";

Options readOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const std::string& flag, std::string& out) {
      if (a.rfind(flag + "=", 0) == 0) {
        out = a.substr(flag.size() + 1);
        return true;
      }
      if (a == flag) {
        if (i + 1 >= args.size()) {
          o.error = flag + " needs a value";
        } else {
          out = args[++i];
        }
        return true;
      }
      return false;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (value("--shot", o.shot)) {
    } else {
      o.settings.push_back(a);
    }
    if (!o.error.empty()) break;
  }
  if (o.error.empty() && !o.shot.empty() && !o.headless) o.error = "--shot needs --headless";
  return o;
}

// The headless run: the start-up on a virtual clock moved with real time, so that remote
// calls can be answered, then the picture. The loop waits for the network between frames and
// takes each answer as it arrives.
int runHeadless(const Options& options) {
  orvo::platform::headless::HeadlessStage stage(720, 1280);
  auto main = std::make_shared<orvo::Main>();
  stage.stage().addChild(main);
  main->addedToStage();

  constexpr double kFrameMs = 16;
  constexpr double kCallLimitMs = 15000;
  orvo::platform::loop::SystemClock realTime;
  double last = realTime.monotonicMs();
  // Runs the loop for `ms` of real time, or until `done` holds.
  auto runFor = [&](double ms, const std::function<bool()>& done) {
    const double end = realTime.monotonicMs() + ms;
    while (!done() && realTime.monotonicMs() < end) {
      stage.waitForWake(std::min(kFrameMs, end - realTime.monotonicMs()));
      const double now = realTime.monotonicMs();
      stage.advance(now - last);
      last = now;
    }
  };
  // The start-up's first frames, then until its remote calls are answered, then the
  // answers' screens settle.
  constexpr double kSettleMs = 500;
  runFor(kSettleMs, [] { return false; });
  auto& http = orvo::platform::net::HttpClient::forLoop(stage.loop());
  runFor(kCallLimitMs, [&] { return http.activeCount() == 0; });
  runFor(10 * kFrameMs, [] { return false; });

  if (!options.shot.empty()) {
    if (!stage.writePng(options.shot)) {
      std::fprintf(stderr, "tavelo: cannot write %s\n", options.shot.c_str());
      return 1;
    }
    std::printf("tavelo: wrote %s\n", options.shot.c_str());
  }
  return 0;
}

constexpr char kHeadlessHint[] = "Run it headless instead:\n  tavelo --headless --shot out.png\n";

bool set(const char* variable) {
  const char* v = std::getenv(variable);
  return v != nullptr && *v != '\0';
}

int runWindow() {
  // Without a display the window system would fall back to a driver that shows nothing, and
  // the app would run unseen. A video driver named on purpose is the user's choice.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "tavelo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n%s",
                 kHeadlessHint);
    return 1;
  }
  orvo::platform::sdl::SdlWindow window;
  orvo::platform::display::StageHost* host = nullptr;
  try {
    host = &window.open();
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "tavelo: no window can be opened (%s).\n%s", e.what(), kHeadlessHint);
    return 1;
  }
  // In a window the videos are heard (headless runs stay silent).
  orvo::platform::video::AudioSink::useDevice(true);
  auto main = std::make_shared<orvo::Main>();
  host->stage().addChild(main);
  main->addedToStage();
  // A back key the app did not take is the system's: on a desktop, it closes the window.
  // This listener comes after the main object's, so it sees the app's decision.
  host->stage().addEventListener(orvo::platform::input::KeyboardEvent::KEY_DOWN,
                                 [&window](orvo::platform::input::Event& event) {
                                   auto* key =
                                       dynamic_cast<orvo::platform::input::KeyboardEvent*>(&event);
                                   if (key == nullptr || event.isDefaultPrevented()) return;
                                   if (key->keyCode() == orvo::platform::input::Keyboard::BACK ||
                                       key->keyCode() == orvo::platform::input::Keyboard::ESCAPE)
                                     window.quit();
                                 });
  window.run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  orvo::platform::memory::Allocator::keepFreedMemory();
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Options options = readOptions(args);
    if (!options.error.empty()) {
      std::fprintf(stderr, "tavelo: %s\nTry 'tavelo --help' for the settings.\n",
                   options.error.c_str());
      return 2;
    }
    const auto env = Settings::processEnvironment();
    auto parsed = Settings::parse(options.settings, env);
    if (!parsed.ok()) {
      std::fprintf(stderr, "tavelo: %s\nTry 'tavelo --help' for the settings.\n",
                   parsed.error.c_str());
      return 2;
    }
    if (parsed.help) {
      std::fputs(Settings::helpText(env).c_str(), stdout);
      std::fputs(kOptionsHelp, stdout);
      return 0;
    }
    Settings::install(std::move(parsed.settings));
    // The debug trace holds the developers' diagnostics; a user's terminal shows it only
    // when asked for (--verbose).
    if (!Settings::current().verbose())
      orvo::platform::debug::Trace::setSink([](const std::u16string&) {});
    return options.headless ? runHeadless(options) : runWindow();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavelo: %s\n", e.what());
    return 1;
  }
}
