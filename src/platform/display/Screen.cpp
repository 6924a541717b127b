/*
 * Keeps one set of screen facts for the whole process, holding defaults until setFacts() replaces
 * them. Whether this is a desktop is decided at compile time instead.
 */
#include "platform/display/Screen.h"

#include <cmath>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace orvo::platform::display {

namespace {
struct Facts {
  double dpi = 96;
  int resolutionX = 1920;
  int resolutionY = 1080;
};
Facts& facts() {
  static Facts f;
  return f;
}
}  // namespace

double Screen::dpi() { return facts().dpi; }

int Screen::resolutionX() { return facts().resolutionX; }

int Screen::resolutionY() { return facts().resolutionY; }

bool Screen::isDesktop() {
#if defined(__ANDROID__)
  return false;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return false;
#else
  return true;
#endif
}

// Each value is checked on its own, so passing 0 for one keeps its current value while the others
// are stored.
void Screen::setFacts(double dpi, int resolutionX, int resolutionY) {
  if (std::isfinite(dpi) && dpi > 0) facts().dpi = dpi;
  if (resolutionX > 0) facts().resolutionX = resolutionX;
  if (resolutionY > 0) facts().resolutionY = resolutionY;
}

}  // namespace orvo::platform::display
