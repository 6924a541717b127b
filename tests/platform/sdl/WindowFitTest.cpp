#include "platform/sdl/WindowFit.h"

#include <gtest/gtest.h>

using orvo::platform::sdl::WindowFit;

namespace {

TEST(WindowFit, ShrinksTheAskedSizeProportionallyIntoTheUsableArea) {
  struct Case {
    WindowFit::Size asked, usable, expected;
  } cases[] = {
      {{720, 1280}, {1920, 1400}, {720, 1280}},  // fits: unchanged, never enlarged
      {{720, 1280}, {1920, 1040}, {585, 1040}},  // a 1080p desktop with a task bar
      {{720, 1280}, {600, 2000}, {600, 1066}},   // the width binds
      {{720, 1280}, {0, 0}, {720, 1280}},        // usable area unknown
      {{0, -5}, {800, 600}, {1, 1}},             // nonsense asked sides
      {{720, 1280}, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    WindowFit::Size got = WindowFit::fit(c.asked, c.usable);
    EXPECT_EQ(got, c.expected) << c.asked.width << "x" << c.asked.height << " in " << c.usable.width
                               << "x" << c.usable.height << " gave " << got.width << "x"
                               << got.height;
  }
}

}  // namespace
