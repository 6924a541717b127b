#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "WheelScene.h"
#include "framework/component/AddressChoser.h"
#include "framework/component/DateChoser.h"
#include "platform/system/LocalTime.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Date;
using platform::value::Value;

// The darkest grey level (0 black .. 255 white) in a rectangle of the stage.
int darkest(WheelScene& scene, int x0, int y0, int x1, int y1) {
  int level = 255;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      const uint32_t p = scene.stage.getPixel(x, y);
      level = std::min<int>(level, ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3);
    }
  return level;
}

// A date picker over an address picker, as a phone shows them across the bottom of its
// screen: the rows in the band in full black, those above and below fading into white.
TEST(PickerPaintTest, TheRowInTheBandIsBlackAndTheOthersFadeOut) {
  WheelScene scene(720, 840);
  auto date = std::make_shared<DateChoser>();
  scene.add(date, 0, 0, 720);
  date->defaultDate = Value(Date{platform::system::LocalTime::make(2024, 1, 29)});
  date->refresh();
  auto address = std::make_shared<AddressChoser>();
  scene.add(address, 0, 420, 720);
  address->defaultAddress = u"内蒙古自治区/呼和浩特市/新城区";
  address->refresh();

  if (const char* keep = std::getenv("TAVELO_KEEP_TEST_FILES"); keep && *keep) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavelo-wheels.png";
    EXPECT_TRUE(scene.stage.writePng(path));
    std::printf("picture: %s\n", path.c_str());
  }
  // Each picker: the band from 180 to 240 of its 420, and the two rows below it.
  for (int top : {0, 420}) {
    for (int x0 : {0, 240, 480}) {
      const int inBand = darkest(scene, x0 + 10, top + 185, x0 + 230, top + 235);
      const int nextRow = darkest(scene, x0 + 10, top + 245, x0 + 230, top + 295);
      const int farRow = darkest(scene, x0 + 10, top + 305, x0 + 230, top + 355);
      EXPECT_LT(inBand, 60) << top << " " << x0;
      EXPECT_GT(nextRow, inBand + 60) << top << " " << x0;
      EXPECT_GT(farRow, nextRow) << top << " " << x0;
    }
  }
}

}  // namespace
}  // namespace orvo::framework::component::test
