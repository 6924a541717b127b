#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/sdl/SdlWindow.h"
#include "support/window/XvfbServer.h"

// Helpers for tests that drive a real window on a virtual X display.
namespace orvo::tests::window {

using platform::sdl::SdlWindow;

// Runs a shell command line made of fixed words and numbers; answers its standard output,
// or nothing when it failed.
bool runTool(const std::string& command, std::string* out = nullptr);
// The value of "NAME=value" in xdotool's --shell output; -1 when absent.
int shellValue(const std::string& text, const std::string& name);
// Where screenshots go: $TAVELO_SHOT_DIR when set (to keep them), else the test program's own
// temporary folder.
std::filesystem::path shotFolder();
// Pumps the window until `done` holds or `ms` of real time have passed.
bool pumpUntil(SdlWindow& window, double ms, const std::function<bool()>& done);
// Runs a shell command line while the window goes on taking its events; false when it
// failed or took longer than `ms`.
bool runToolPumping(SdlWindow& window, const std::string& command, double ms);
void pumpFor(SdlWindow& window, double ms);
// Points DISPLAY at `display`, selects SDL's X11 driver and, in leak-checked builds, SDL's
// software renderer: Mesa's GL driver keeps allocations past its unloading at SDL_Quit, where
// the leak checker can neither name nor suppress them.
void useDisplay(const std::string& display);
// The first of Xvfb, xdotool and import that is not installed; empty when all are.
std::string missingWindowTool();

// Skips the test when a window tool is missing, or fails it under CI (CI=true), where every
// tool must be there.
#define TAVELO_REQUIRE_WINDOW_TOOLS()                                                  \
  do {                                                                                 \
    if (const std::string missing = ::orvo::tests::window::missingWindowTool();        \
        !missing.empty()) {                                                            \
      if (::orvo::tests::XvfbServer::underCi())                                        \
        FAIL() << missing << " is missing (required with CI=true)";                    \
      GTEST_SKIP() << missing << " is not installed: the real-window test is skipped"; \
    }                                                                                  \
  } while (false)

// A PNG file read back for pixel probes.
class Png {
 public:
  explicit Png(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  // The pixel as 0xRRGGBB; -1 outside the image or when it could not be read.
  long pixel(int x, int y) const {
    if (!ok() || x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface_) ||
        y >= cairo_image_surface_get_height(surface_))
      return -1;
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               size_t(y) * cairo_image_surface_get_stride(surface_);
    uint32_t word;
    std::memcpy(&word, row + size_t(x) * 4, 4);
    return long(word & 0xFFFFFF);
  }
  // How many pixels of the rectangle are dark (every channel below 0x60).
  int darkPixels(int x0, int y0, int w, int h) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        long p = pixel(x, y);
        if (p >= 0 && ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60)
          ++n;
      }
    return n;
  }

 private:
  cairo_surface_t* surface_;
};

}  // namespace orvo::tests::window
