/*
 * Checks how Theme's static values are worked out from a root width, a screen density, the device
 * facts and the main object. A test either hands applyStyle the numbers itself or calls
 * setSystemStyle, which takes the width from the live OrvoSystem root and, on a phone, the density
 * from Screen. The values outlive a test and a second application multiplies what the first left,
 * so loops over cases call Theme::reset after each application. The fixture restores the theme and
 * the device facts; a test that changes settings or screen facts puts those back itself.
 */
#include "framework/system/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/system/IMain.h"
#include "framework/system/OrvoSystem.h"
#include "platform/debug/Trace.h"
#include "platform/display/Screen.h"
#include "platform/system/Device.h"
#include "platform/system/Settings.h"

using orvo::framework::ArrayList;
using orvo::framework::system::IMain;
using orvo::framework::system::OrvoSystem;
using orvo::framework::system::Theme;
using orvo::platform::debug::TraceCapture;
using orvo::platform::display::Screen;
using orvo::platform::system::Device;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A desktop window of the design width counts as a phone of 320 dots per inch.
constexpr double kDesktopDpi = 320 / 25.4;

// A main object that says whether it runs on iOS.
class FakeMain : public IMain {
 public:
  // Theme gets no reference to this object. Publishing it makes it the main object and the
  // destructor withdraws it, so its scope decides how long Theme can ask it for the platform.
  explicit FakeMain(bool ios) : ios_(ios) { publish(this); }
  ~FakeMain() override { publish(nullptr); }
  const std::u16string& inetAddress() const override { return text_; }
  const std::u16string& rootUrl() const override { return text_; }
  const std::u16string& appVersion() const override { return text_; }
  const std::u16string& appName() const override { return text_; }
  bool isIOS() const override { return ios_; }

 private:
  std::u16string text_;
  bool ios_;
};

// A root system component of a given width.
class SizedRoot : public OrvoSystem {
 public:
  // Constructing the root is enough for setSystemStyle to find it. It has to be alive during that
  // call, since the width is read then.
  explicit SizedRoot(double width) : width_(width) {}
  double width() const override { return width_; }

 private:
  double width_;
};

// Every test starts from the initial theme on a desktop and leaves both as it found them.
class ThemeTest : public ::testing::Test {
 protected:
  // setFacts answers the facts it replaces. Later calls through poseAs drop that answer, so
  // previousDevice_ still holds the facts from before the test, however often the test changes
  // device.
  void SetUp() override { previousDevice_ = Device::setFacts(Device::Facts{u"Linux 6.1", true}); }
  void TearDown() override {
    Theme::reset();
    Device::setFacts(previousDevice_);
  }
  static void poseAs(std::u16string os, bool desktop) {
    Device::setFacts(Device::Facts{std::move(os), desktop});
  }

 private:
  std::optional<Device::Facts> previousDevice_;
};

// Expected theme values for one root width. The ratios are the width divided by 720, 1242 and 320,
// and left stands for all four sides and the gap.
struct WidthCase {
  double width;
  double ratio;
  double ratio1242;
  double ratio320;
  int fontSize;
  int fontSizeSmall;
  int fontSizeBig;
  double cornerRadius;
  double componentHeight;
  double borderSize;
  double left;
};

// Sizes are the initial ones times width / 720, and font sizes are cut to whole numbers: at 1080
// the factor is 1.5, so 27, 23 and 31 become 40.5, 34.5 and 46.5 and end as 40, 34 and 46. The
// border does not follow the factor but steps from 1 to 2 between the widths 799 and 800.
TEST_F(ThemeTest, TheStyleScalesSizesByTheRootWidth) {
  const WidthCase cases[] = {
      {720, 1, 720.0 / 1242, 2.25, 27, 23, 31, 5, 60, 1, 20},
      {1080, 1.5, 0.8695652173913043, 3.375, 40, 34, 46, 7.5, 90, 2, 30},
      // 28.125, 23.958..., 32.291... truncated.
      {750, 750.0 / 720, 750.0 / 1242, 750.0 / 320, 28, 23, 32, 5 * 750.0 / 720, 60 * 750.0 / 720,
       1, 20 * 750.0 / 720},
      {799, 799.0 / 720, 799.0 / 1242, 799.0 / 320, 29, 25, 34, 5 * 799.0 / 720, 60 * 799.0 / 720,
       1, 20 * 799.0 / 720},
      {800, 800.0 / 720, 800.0 / 1242, 2.5, 30, 25, 34, 5 * 800.0 / 720, 60 * 800.0 / 720, 2,
       20 * 800.0 / 720},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.width);
    Theme::applyStyle(u"metro", c.width, 96);
    EXPECT_DOUBLE_EQ(Theme::ratio, c.ratio);
    EXPECT_DOUBLE_EQ(Theme::ratio1242, c.ratio1242);
    EXPECT_DOUBLE_EQ(Theme::ratio320, c.ratio320);
    EXPECT_EQ(Theme::fontSize, c.fontSize);
    EXPECT_EQ(Theme::fontSize_small, c.fontSizeSmall);
    EXPECT_EQ(Theme::fontSize_big, c.fontSizeBig);
    EXPECT_DOUBLE_EQ(Theme::cornerRadius, c.cornerRadius);
    EXPECT_DOUBLE_EQ(Theme::componentHeight, c.componentHeight);
    EXPECT_EQ(Theme::borderSize, c.borderSize);
    for (double margin : {Theme::left, Theme::right, Theme::top, Theme::bottom, Theme::gap})
      EXPECT_DOUBLE_EQ(margin, c.left);
    // Without this the 750 case would start from the 40 left by the 1080 case and give a font size
    // of 41 instead of 28.
    Theme::reset();
  }
}

TEST_F(ThemeTest, TheStyleLeavesColoursAlphasAndUnscaledValuesAlone) {
  // At 1080 the factor is 1.5, so a value scaled by mistake would show: formItemHeight would be
  // 172.5 instead of 115.
  Theme::applyStyle(u"metro", 1080, 96);
  EXPECT_EQ(Theme::systemColor, 0x17B3EDu);
  EXPECT_EQ(Theme::systemBackgroundColor, 0xF0F0F0u);
  EXPECT_EQ(Theme::backgroundColor, 0xFFFFFFu);
  EXPECT_EQ(Theme::borderColor, 0xBBBBBBu);
  EXPECT_EQ(Theme::textBorderColor, 0xA0A0A0u);
  EXPECT_EQ(Theme::fontColor, 0x000000u);
  EXPECT_EQ(Theme::backgroundAlpha, 1);
  EXPECT_EQ(Theme::borderAlpha, 1);
  EXPECT_EQ(Theme::textBorderAlpha, 1);
  EXPECT_EQ(Theme::formItemHeight, 115);
  EXPECT_DOUBLE_EQ(Theme::taskIconScale, 0.42916666666666664);
  EXPECT_EQ(Theme::fontFamily, u"微软雅黑");
}

TEST_F(ThemeTest, TheStyleScalesWhatEachSizeHoldsAtThatMoment) {
  // Values assigned before the style count as the base: 30 becomes 45 and 8 becomes 12, where the
  // initial 27 and 5 would give 40 and 7.5.
  Theme::fontSize = 30;
  Theme::cornerRadius = 8;
  Theme::applyStyle(u"metro", 1080, 96);
  EXPECT_EQ(Theme::fontSize, 45);
  EXPECT_DOUBLE_EQ(Theme::cornerRadius, 12);
  // The style is meant to be applied once: a second application scales again.
  Theme::applyStyle(u"metro", 1080, 96);
  // 45 times 1.5 is 67.5, cut to 67.
  EXPECT_EQ(Theme::fontSize, 67);
}

// Theme::dpi is in dots per millimetre, hence the division by 25.4. The desktop flag or a Windows
// or Mac OS name makes a desktop, where the screen's own density is ignored: 96 and 401 give the
// same result. On a phone the screen's density counts, and iPhone7,1 has it raised by 1242 / 1080,
// so 401 becomes 461.15.
TEST_F(ThemeTest, DpiFollowsTheWindowOnADesktopAndIsMeasuredOnAPhone) {
  struct {
    const char16_t* os;
    bool desktop;
    double screenDpi;
    double dpi;
  } cases[] = {
      {u"Linux 6.1", true, 96, kDesktopDpi},
      {u"Linux 6.1", true, 401, kDesktopDpi},
      {u"Windows 10", false, 133, kDesktopDpi},
      {u"Mac OS 10.15", false, 220, kDesktopDpi},
      {u"iPhone OS 9.3 iPhone7,1", false, 401, 401.0 * 1242 / 1080 / 25.4},
      {u"iPhone OS 9.3 iPhone8,1", false, 326, 326 / 25.4},
      {u"Linux 4.4", false, 480, 480 / 25.4},
  };
  for (const auto& c : cases) {
    // The names are plain ASCII, so narrowing each char16_t to a char keeps them readable in a
    // failure message.
    SCOPED_TRACE(std::string(c.os, c.os + std::char_traits<char16_t>::length(c.os)));
    poseAs(c.os, c.desktop);
    Theme::applyStyle(u"metro", 720, c.screenDpi);
    EXPECT_DOUBLE_EQ(Theme::dpi, c.dpi);
    Theme::reset();
  }
  poseAs(u"iPhone OS 9.3 iPhone7,1", false);
  // The width has no part in a phone's density: 1242 gives the same 461.15 / 25.4 as 720 did in
  // the loop.
  Theme::applyStyle(u"metro", 1242, 401);
  EXPECT_NEAR(Theme::dpi, 18.156, 0.001);
}

// The setting gives the density at a width of 720 and the window scales it from there: --dpi=480
// at 360 yields 240, just as the usual 320 yields 160.
TEST_F(ThemeTest, OnADesktopTheDensityScalesWithTheWindowAndTheSettingNamesIt) {
  // Physical sizes keep their share of the window: the title bar's 8 millimetres are 100.8
  // pixels of a 720-pixel window and half of that at half the width.
  struct {
    double width;
    const char* setting;
    double dpi;
  } cases[] = {
      {720, nullptr, 320 / 25.4},     {360, nullptr, 160 / 25.4},     {1080, nullptr, 480 / 25.4},
      {720, "--dpi=480", 480 / 25.4}, {360, "--dpi=480", 240 / 25.4},
  };
  // Settings are shared by the process, so the current ones are kept and installed again after the
  // loop. The checks in between are EXPECTs because a failing ASSERT would return before that.
  const auto previous = orvo::platform::system::Settings::current();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<std::string> args;
    if (c.setting) args.emplace_back(c.setting);
    orvo::platform::system::Settings::install(
        orvo::platform::system::Settings::parse(
            args, orvo::platform::system::Settings::processEnvironment())
            .settings);
    Theme::applyStyle(u"metro", c.width, 96);
    EXPECT_DOUBLE_EQ(Theme::dpi, c.dpi);
    Theme::reset();
  }
  orvo::platform::system::Settings::install(previous);
}

TEST_F(ThemeTest, TheFontFamilyFollowsTheMainObjectsPlatform) {
  {
    // The block withdraws this main object at its end. The last part of the test needs that too,
    // as the device's name decides only when no main object is published.
    FakeMain ios(true);
    Theme::applyStyle(u"metro", 720, 96);
    EXPECT_EQ(Theme::fontFamily, u"Heiti SC");
  }
  Theme::reset();
  {
    FakeMain android(false);
    poseAs(u"iPhone OS 9.3 iPhone7,1", false);  // the main object's word wins
    Theme::applyStyle(u"metro", 720, 96);
    EXPECT_EQ(Theme::fontFamily, u"微软雅黑");
  }
  Theme::reset();
  // Without a main object the device's name decides.
  poseAs(u"iPhone OS 9.3 iPad4,1", false);
  Theme::applyStyle(u"metro", 720, 96);
  EXPECT_EQ(Theme::fontFamily, u"Heiti SC");
}

TEST_F(ThemeTest, SettingTheStyleReadsTheRootsWidth) {
  // A root of 1080 on the fixture's desktop gives 1.5 times the density of a 720 window, that is
  // 480 / 25.4.
  SizedRoot root(1080);
  Theme::setSystemStyle(u"metro");
  EXPECT_DOUBLE_EQ(Theme::ratio, 1.5);
  EXPECT_EQ(Theme::fontSize, 40);
  EXPECT_DOUBLE_EQ(Theme::dpi, kDesktopDpi * 1.5);
}

TEST_F(ThemeTest, SettingTheStyleOnAPhoneReadsTheScreensDpi) {
  // The screen facts are shared, so they are saved here and put back before the check. Theme::dpi
  // was stored when the style was applied and is not affected by that.
  const double dpi = Screen::dpi();
  const int x = Screen::resolutionX(), y = Screen::resolutionY();
  Screen::setFacts(320, 720, 1280);
  poseAs(u"Linux 3.10", false);
  {
    SizedRoot root(720);
    Theme::setSystemStyle(u"metro");
  }
  Screen::setFacts(dpi, x, y);
  EXPECT_DOUBLE_EQ(Theme::dpi, 320 / 25.4);
}

TEST_F(ThemeTest, TheFontListIsMadeOnceInItsOrder) {
  const auto& fonts = Theme::fontList();
  ASSERT_TRUE(fonts);
  // Six Chinese families, the same six with a leading @, and nine others make 21.
  EXPECT_EQ(fonts->length(), 21);
  EXPECT_EQ(fonts->join(u","),
            u"微软雅黑,宋体,新宋体,楷体,黑体,仿宋,@微软雅黑,@宋体,@新宋体,@楷体,@黑体,@仿宋,"
            u"Verdana,Tahoma,Shruti,Segoe Print,Segoe Script,Miriam,Meiryo,Mangal,Arial");
  Theme::applyStyle(u"metro", 1080, 96);
  Theme::reset();
  EXPECT_EQ(Theme::fontList(), fonts);
}

TEST_F(ThemeTest, TheDefaultTextFormatFollowsTheAppliedTheme) {
  Theme::applyStyle(u"metro", 1080, 96);
  orvo::platform::text::TextFormat expected;
  expected.font = u"微软雅黑";
  expected.color = 0x000000;
  // The size is the scaled 27 * 1.5 cut to 40, while the margins stay at 3 whatever the ratio.
  expected.size = 40;
  expected.leftMargin = 3;
  expected.rightMargin = 3;
  EXPECT_EQ(Theme::getDefaultTextFormat(), expected);
}

TEST_F(ThemeTest, WithoutAUsableRootWidthNothingChanges) {
  {
    // Each refused call gets its own capture, so a message from an earlier refusal cannot satisfy
    // a later check.
    TraceCapture trace;
    Theme::setSystemStyle(u"metro");  // no root at all
    EXPECT_TRUE(trace.contains(u"not applied"));
  }
  {
    OrvoSystem unsized;  // a root without a size of its own
    TraceCapture trace;
    Theme::setSystemStyle(u"metro");
    EXPECT_TRUE(trace.contains(u"not applied"));
  }
  for (double width : {0.0, -720.0, kNaN, std::numeric_limits<double>::infinity()}) {
    TraceCapture trace;
    Theme::applyStyle(u"metro", width, 96);
    EXPECT_TRUE(trace.contains(u"not applied")) << width;
  }
  EXPECT_EQ(Theme::ratio, 1);
  EXPECT_EQ(Theme::ratio1242, 1);
  EXPECT_EQ(Theme::ratio320, 1);
  EXPECT_TRUE(std::isnan(Theme::dpi));
  EXPECT_EQ(Theme::fontSize, 27);
  EXPECT_EQ(Theme::componentHeight, 60);
  // A border of 2 is the initial value. Applying the style at 720 would have made it 1, so this
  // tells an untouched theme from one scaled by a factor of 1.
  EXPECT_EQ(Theme::borderSize, 2);
}

// 1e12 / 720 * 27 is about 3.75e10, far above the largest 32-bit integer, so the font size stops
// at that limit. The border stays at its upper step of 2.
TEST_F(ThemeTest, AHugeRootKeepsFontSizesInRange) {
  Theme::applyStyle(u"metro", 1e12, 96);
  EXPECT_EQ(Theme::fontSize, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Theme::borderSize, 2);
}

TEST_F(ThemeTest, ResetPutsBackEveryInitialValue) {
  FakeMain ios(true);
  Theme::applyStyle(u"metro", 1080, 96);
  // The style leaves colours alone, so they are changed by hand to show that reset covers more
  // than the scaled values.
  Theme::systemColor = 0x123456;
  Theme::showTop = false;
  Theme::reset();
  EXPECT_EQ(Theme::ratio, 1);
  EXPECT_EQ(Theme::ratio1242, 1);
  EXPECT_EQ(Theme::ratio320, 1);
  EXPECT_TRUE(std::isnan(Theme::dpi));
  EXPECT_EQ(Theme::systemColor, 0x17B3EDu);
  EXPECT_EQ(Theme::borderSize, 2);
  EXPECT_EQ(Theme::cornerRadius, 5);
  EXPECT_EQ(Theme::componentHeight, 60);
  for (double margin : {Theme::left, Theme::right, Theme::top, Theme::bottom, Theme::gap})
    EXPECT_EQ(margin, 20);
  // The iOS main object is still published here, yet the initial family returns: reset does not
  // ask for the platform, only applying the style does.
  EXPECT_EQ(Theme::fontFamily, u"微软雅黑");
  EXPECT_EQ(Theme::fontSize, 27);
  EXPECT_EQ(Theme::fontSize_small, 23);
  EXPECT_EQ(Theme::fontSize_big, 31);
  EXPECT_TRUE(Theme::showTop);
  EXPECT_TRUE(Theme::showMenus);
  EXPECT_FALSE(Theme::showPopUpWindowCloseIcon);
  EXPECT_EQ(Theme::mainColor, 0x003880u);
  EXPECT_EQ(Theme::selectedColor, 0x0068D3u);
  EXPECT_EQ(Theme::buttonColor, 0xD5D5D5u);
  EXPECT_DOUBLE_EQ(Theme::mainAlpha, 0.95);
  EXPECT_DOUBLE_EQ(Theme::selectedAlpha, 0.2);
}

}  // namespace
