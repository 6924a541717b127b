/*
 * Checks how the system name and the desktop flag decide whether the device counts as a real
 * phone, and which names count as iOS. Each table row is posed as the device's facts for one pass
 * of the loop, while the second test reads the facts of the machine it runs on.
 */
#include "framework/system/IMain.h"

#include <gtest/gtest.h>

#include "platform/system/Device.h"
#include "platform/value/Utf.h"

using orvo::framework::system::IMain;
using orvo::platform::system::Device;

namespace {

// Poses as another device while alive.
class PoseAs {
 public:
  // Setting new facts hands back the ones before, kept as an optional so that having had none is
  // restored too.
  PoseAs(std::u16string osName, bool desktop)
      : previous_(Device::setFacts(Device::Facts{std::move(osName), desktop})) {}
  ~PoseAs() { Device::setFacts(previous_); }

 private:
  std::optional<Device::Facts> previous_;
};

TEST(IMain, RealPhoneAndIOSFollowTheSystemName) {
  struct Case {
    const char16_t* osName;
    bool desktop;
    bool realPhone;
    bool isIOS;
  } cases[] = {
      {u"Windows 10", true, false, false},
      {u"Mac OS 10.15.7", true, false, false},
      {u"iPhone OS 9.3 iPad4,1", false, true, true},
      {u"iPhone OS 12.1 iPhone10,3", false, true, true},
      {u"Linux 3.4.0-perf", false, true, false},      // an Android phone
      {u"Linux 6.1.0-18-amd64", true, false, false},  // a Linux desktop
      // The system's rule: a name holding "Windows" or "Mac OS" is never a phone.
      {u"Windows Phone 8", false, false, false},
  };
  for (const auto& c : cases) {
    PoseAs pose(c.osName, c.desktop);
    // realPhone reads the posed facts, while isIOSName judges the name passed to it.
    EXPECT_EQ(IMain::realPhone(), c.realPhone) << orvo::platform::value::toUtf8(c.osName);
    EXPECT_EQ(IMain::isIOSName(c.osName), c.isIOS) << orvo::platform::value::toUtf8(c.osName);
  }
}

TEST(IMain, ThisBuildIsADesktopThatNamesItsSystem) {
  EXPECT_FALSE(Device::osName().empty());
  EXPECT_TRUE(Device::desktop());
  EXPECT_FALSE(IMain::realPhone());
}

}  // namespace
