#pragma once

namespace orvo::platform::sdl {

// The size a window opens at: the asked size, scaled down with its proportions kept until it
// fits the screen's usable area (the screen without task bars and docks).
class WindowFit {
 public:
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };

  WindowFit() = delete;

  // Sizes in screen points. An asked side below 1 counts as 1; a usable area with a side
  // below 1 (unknown) leaves the asked size as it is. The result is never larger than asked
  // and never below 1 by 1.
  static Size fit(Size asked, Size usable);
};

}  // namespace orvo::platform::sdl
