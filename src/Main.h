#pragma once

#include <string>
#include <string_view>

#include "framework/system/IMain.h"
#include "platform/display/Sprite.h"

namespace orvo {

// The app's main object, made once at start-up; it holds the app's fixed facts. Its
// facts are read through `Main::current()` here and through `OrvoSystem::Main()` in the
// framework.
//
// It is the main display object (a plain sprite, not a component): the window's only child,
// holding the root system component.
class Main : public platform::display::Sprite, public framework::system::IMain {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.Main";

  static constexpr std::u16string_view APP_NAME = u"Tavelo";
  static constexpr std::u16string_view APP_VERSION = u"1.0.4";

  // Becomes `current` and takes the server address from the settings in force
  // (platform::system::Settings::current()). A second main object fails with an
  // illegal-operation error and leaves the first in place.
  Main();
  ~Main() override;
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  std::u16string classPath() const override;

  // The one main object; null before it is made.
  static Main* current();

  // Host name and port of the server joined by a colon.
  const std::u16string& inetAddress() const override { return inetAddress_; }
  // "http://" + inetAddress + "/", or "https://" ... when the server is reached over https.
  const std::u16string& rootUrl() const override { return rootUrl_; }
  const std::u16string& appVersion() const override { return appVersion_; }
  const std::u16string& appName() const override { return appName_; }
  // Whether the operating system's name holds "iPhone" or "iPad".
  bool isIOS() const override { return isIOS_; }
  // `realPhone` (static) comes from IMain.

 private:
  std::u16string inetAddress_;
  std::u16string rootUrl_;
  std::u16string appVersion_{APP_VERSION};
  std::u16string appName_{APP_NAME};
  bool isIOS_ = false;
};

}  // namespace orvo
