/*
 * Checks the app's main object: the fixed facts it reports, the rule that one may exist at a time,
 * and how it recognises the device. The framework's static functions are compared with the object,
 * because both must give the same answers. Settings and device facts are global, so two small
 * guard classes replace them for a scope and restore them at its end. A guard has to stand before
 * the Main it is meant to affect.
 */
#include "Main.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/system/OrvoSystem.h"
#include "platform/system/Device.h"
#include "platform/system/Settings.h"
#include "platform/value/IllegalOperationError.h"

using orvo::Main;
using orvo::framework::system::OrvoSystem;
using orvo::platform::system::Device;
using orvo::platform::system::Settings;
using orvo::platform::value::IllegalOperationError;

namespace {

// Runs with the settings of the given command line, then puts the previous ones back.
class WithSettings {
 public:
  // install returns the settings it replaces, and previous_ keeps them for the destructor. Guards
  // must therefore end in the reverse order of their creation, which scopes do by themselves.
  explicit WithSettings(std::vector<std::string> args)
      : previous_(
            Settings::install(Settings::parse(args, Settings::processEnvironment()).settings)) {}
  ~WithSettings() { Settings::install(previous_); }

 private:
  Settings previous_;
};

// Poses as another device while alive.
class PoseAs {
 public:
  // setFacts also returns what it replaces. The value is optional and goes back unchanged, so an
  // empty one is restored as empty.
  PoseAs(std::u16string osName, bool desktop)
      : previous_(Device::setFacts(Device::Facts{std::move(osName), desktop})) {}
  ~PoseAs() { Device::setFacts(previous_); }

 private:
  std::optional<Device::Facts> previous_;
};

TEST(Main, HoldsTheAppsFixedFacts) {
  WithSettings settings({"--server=h.example:8123"});
  EXPECT_EQ(Main::current(), nullptr);
  Main main;
  EXPECT_EQ(Main::current(), &main);
  EXPECT_EQ(main.inetAddress(), u"h.example:8123");
  // The root address is the scheme, the server address with its port, and a closing slash.
  EXPECT_EQ(main.rootUrl(), u"http://h.example:8123/");
  EXPECT_EQ(main.appVersion(), u"1.0.4");
  EXPECT_EQ(main.appName(), u"Tavelo");
  // The framework reaches the same object and facts through the root's statics.
  EXPECT_EQ(OrvoSystem::Main(), &main);
  EXPECT_EQ(OrvoSystem::inetAddress(), u"h.example:8123");
  EXPECT_EQ(OrvoSystem::rootUrl(), u"http://h.example:8123/");
}

TEST(Main, RootUrlUsesHttpsWhenTheSettingSaysSo) {
  // The port stays in the address even when it is 443, the usual one for https.
  WithSettings settings({"--server=10.1.2.3:443", "--https"});
  Main main;
  EXPECT_EQ(main.rootUrl(), u"https://10.1.2.3:443/");
  EXPECT_EQ(OrvoSystem::rootUrl(), u"https://10.1.2.3:443/");
}

TEST(Main, TakesTheServerAddressOnceAtConstruction) {
  // The optional allows this guard to end early through reset, while main is still alive. Another
  // address is installed afterwards, and main must keep a.example:1 from its construction.
  std::optional<WithSettings> first(std::in_place,
                                    std::vector<std::string>{"--server=a.example:1"});
  Main main;
  first.reset();
  WithSettings later({"--server=b.example:2"});
  EXPECT_EQ(main.inetAddress(), u"a.example:1");
  EXPECT_EQ(OrvoSystem::inetAddress(), u"a.example:1");
}

TEST(Main, ASecondMainObjectIsRefused) {
  Main main;
  try {
    // The constructor throws, so the destructor of second never runs. The checks below confirm
    // that the failed attempt leaves the first object registered.
    Main second;
    FAIL() << "a second main object was made";
  } catch (const IllegalOperationError& e) {
    EXPECT_EQ(e.message(), u"不能重复创建MainSprite！");
  }
  EXPECT_EQ(Main::current(), &main);
  EXPECT_EQ(OrvoSystem::Main(), &main);
}

TEST(Main, IsGoneWithItsObject) {
  { Main main; }
  // The block above has ended and its object with it, so both ways of reaching the main object
  // give null instead of a dangling pointer.
  EXPECT_EQ(Main::current(), nullptr);
  EXPECT_EQ(OrvoSystem::Main(), nullptr);
  Main again;  // the app may make its main object again once the first is gone
  EXPECT_EQ(Main::current(), &again);
}

TEST(Main, KnowsWhetherItRunsOnIOSOrAPhone) {
  // The two Linux rows differ in the desktop flag and not in the system's name, and only the one
  // without it counts as a phone. The iPad row shows that an iPhone OS name is what makes isIOS
  // true.
  struct Case {
    const char16_t* osName;
    bool desktop;
    bool isIOS;
    bool realPhone;
  } cases[] = {
      {u"Windows 7", true, false, false},
      {u"Mac OS 10.6.8", true, false, false},
      {u"iPhone OS 9.3 iPad4,1", false, true, true},
      {u"Linux 3.4.0-perf", false, false, true},
      {u"Linux 6.1.0-18-amd64", true, false, false},
  };
  for (const auto& c : cases) {
    // The pose comes before main, so main is destroyed first. Both end with each pass, which the
    // next pass needs because a second Main is refused while one lives.
    PoseAs pose(c.osName, c.desktop);
    Main main;
    EXPECT_EQ(main.isIOS(), c.isIOS);
    EXPECT_EQ(Main::realPhone(), c.realPhone);
  }
}

}  // namespace
