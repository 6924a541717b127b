#pragma once

namespace orvo::platform::display {

// Facts of the screen the app shows on. A window backend sets them from the system when it
// starts; until then (and headless) they describe a common desktop monitor: 96 dots per
// inch, 1920 x 1080.
class Screen {
 public:
  // Dots per inch.
  static double dpi();
  // The screen's size in pixels.
  static int resolutionX();
  static int resolutionY();
  // True on a desktop system (a Linux, Windows or macOS desktop), false on a phone or tablet.
  static bool isDesktop();

  // For backends. Values that make no sense (not positive) leave the old ones.
  static void setFacts(double dpi, int resolutionX, int resolutionY);
};

}  // namespace orvo::platform::display
