#include "platform/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace orvo::platform::sdl {

WindowFit::Size WindowFit::fit(Size asked, Size usable) {
  asked.width = std::max(1, asked.width);
  asked.height = std::max(1, asked.height);
  if (usable.width < 1 || usable.height < 1) return asked;
  double scale =
      std::min({1.0, double(usable.width) / asked.width, double(usable.height) / asked.height});
  if (scale >= 1) return asked;
  // Rounded down so that the window stays inside the area.
  return {std::max(1, int(std::floor(asked.width * scale))),
          std::max(1, int(std::floor(asked.height * scale)))};
}

}  // namespace orvo::platform::sdl
