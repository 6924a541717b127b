/*
 * Checks the root system object's static services: the single live root, the server address and
 * URL, the login id, the server clock and the garbage collection request. The helper classes
 * change process-wide state in their constructors and put it back in their destructors, so a test
 * limits such a change to the life of a local object. Tests that need nothing to be published,
 * such as the one for addresses from the settings, depend on that cleanup.
 */
#include "framework/system/OrvoSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/system/IMain.h"
#include "platform/system/LocalTime.h"
#include "platform/system/Settings.h"
#include "platform/system/WallClock.h"
#include "platform/value/IllegalOperationError.h"

using orvo::framework::system::IMain;
using orvo::framework::system::OrvoSystem;
using orvo::platform::system::LocalTime;
using orvo::platform::system::Settings;
using orvo::platform::system::WallClock;
using orvo::platform::value::IllegalOperationError;

namespace {

// Runs with the settings of the given command line, then puts the previous ones back.
class WithSettings {
 public:
  // Parses the arguments together with the process environment. install returns the settings it
  // replaces, which the destructor puts back.
  explicit WithSettings(std::vector<std::string> args)
      : previous_(
            Settings::install(Settings::parse(args, Settings::processEnvironment()).settings)) {}
  ~WithSettings() { Settings::install(previous_); }

 private:
  Settings previous_;
};

// Stops the device clock at `time` while alive.
class ClockAt {
 public:
  // The lambda holds its own copy of time, so it stays valid after the constructor returns.
  explicit ClockAt(double time) : previous_(WallClock::setSource([time] { return time; })) {}
  ~ClockAt() { WallClock::setSource(std::move(previous_)); }

 private:
  WallClock::Source previous_;
};

// A main object as the app layer makes it, published for the framework.
class FakeMain : public IMain {
 public:
  // Publishes a plain pointer to this object, so the destructor must withdraw it or Main() would
  // dangle.
  FakeMain() { publish(this); }
  ~FakeMain() override { publish(nullptr); }
  const std::u16string& inetAddress() const override { return address_; }
  const std::u16string& rootUrl() const override { return url_; }
  const std::u16string& appVersion() const override { return version_; }
  const std::u16string& appName() const override { return name_; }
  bool isIOS() const override { return false; }

 private:
  std::u16string address_ = u"main.example:81";
  std::u16string url_ = u"http://main.example:81/";
  std::u16string version_ = u"1.0.4";
  std::u16string name_ = u"Tavelo";
};

TEST(OrvoSystem, TheRootIsMadeOnceAndIsCurrentWhileItLives) {
  EXPECT_EQ(OrvoSystem::current(), nullptr);
  {
    OrvoSystem root;
    EXPECT_EQ(OrvoSystem::current(), &root);
    // The failed second constructor must not touch the pointer to the first root, which is read
    // again after the catch.
    try {
      OrvoSystem second;
      FAIL() << "a second root was made";
    } catch (const IllegalOperationError& e) {
      EXPECT_EQ(e.message(), u"系统不可重复初始化");
    }
    EXPECT_EQ(OrvoSystem::current(), &root);
  }
  EXPECT_EQ(OrvoSystem::current(), nullptr);
}

TEST(OrvoSystem, ServerAddressesComeFromTheMainObject) {
  FakeMain main;
  EXPECT_EQ(OrvoSystem::Main(), &main);
  EXPECT_EQ(OrvoSystem::inetAddress(), u"main.example:81");
  EXPECT_EQ(OrvoSystem::rootUrl(), u"http://main.example:81/");
}

TEST(OrvoSystem, ServerAddressesComeFromTheSettingsBeforeTheMainObjectExists) {
  ASSERT_EQ(OrvoSystem::Main(), nullptr);
  {
    WithSettings settings({"--server=h.example:8080"});
    EXPECT_EQ(OrvoSystem::inetAddress(), u"h.example:8080");
    EXPECT_EQ(OrvoSystem::rootUrl(), u"http://h.example:8080/");
  }
  // The block above has put its settings back by now, so this object saves and later restores the
  // ones from before the test.
  WithSettings secure({"--server=h.example:8443", "--https"});
  EXPECT_EQ(OrvoSystem::rootUrl(), u"https://h.example:8443/");
}

TEST(OrvoSystem, LoginUidIsAlwaysNull) {
  EXPECT_TRUE(OrvoSystem::loginuid().isNull());
  FakeMain main;
  OrvoSystem root;
  EXPECT_TRUE(OrvoSystem::loginuid().isNull());
}

TEST(OrvoSystem, ServerClockIsTheDeviceClock) {
  using namespace std::chrono;
  // The real clock moves between calls, so the two readings can only be bracketed: before <=
  // server <= date <= after.
  const double before = static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  const double server = OrvoSystem::serverTime();
  const double date = OrvoSystem::serverDate().time;
  const double after = static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  EXPECT_LE(before, server);
  EXPECT_LE(server, date);
  EXPECT_LE(date, after);

  // Months count from 0 here: month 2 is formatted as 03, March. With the clock stopped, the two
  // readings can be compared for equality.
  ClockAt clock(LocalTime::make(2015, 2, 5, 8, 7, 9, 450));
  EXPECT_EQ(OrvoSystem::serverDate().time, OrvoSystem::serverTime());
  EXPECT_EQ(OrvoSystem::getServerDateTime(), u"2015-03-05 08:07:09");
  EXPECT_EQ(OrvoSystem::getServerDateTime(u"yyyy年MM月dd日"), u"2015年03月05日");
}

TEST(OrvoSystem, GcMayBeAskedAtAnyTime) {
  auto garbage = std::make_unique<std::vector<char>>(1 << 20);
  garbage.reset();
  OrvoSystem::gc();
  OrvoSystem::gc();
}

}  // namespace
