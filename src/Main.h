#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/system/IMain.h"
#include "platform/display/Sprite.h"
#include "platform/input/EventDispatcher.h"

namespace orvo::framework::component {
class UIComponent;
}
namespace orvo::framework::system {
class OrvoSystem;
}
namespace orvo::platform::display {
class Stage;
}
namespace orvo::platform::input {
class Event;
}

namespace orvo {

// The app's main object, made once at start-up; it holds the app's fixed facts. Its
// facts are read through `Main::current()` here and through `OrvoSystem::Main()` in the
// framework.
//
// It is the main display object (a plain sprite, not a component): the window's only child,
// holding the root system component, which it makes once the window allows it. It handles
// the device events that concern the whole app: window resizes, full-screen changes and the
// back key; and it carries sign-out.
//
//   auto main = std::make_shared<Main>();
//   stage.addChild(main);
//   main->addedToStage();
class Main : public platform::display::Sprite, public framework::system::IMain {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.Main";

  static constexpr std::u16string_view APP_NAME = u"Tavelo";
  static constexpr std::u16string_view APP_VERSION = u"1.0.4";

  // The smallest size of the root, in window pixels (not scaled).
  static constexpr double kMinWidth = 200;
  static constexpr double kMinHeight = 200;

  // The sign-in page, opened by sign-out in a new page stack.
  static constexpr std::u16string_view kLoginPath = u"orvo.teacher.user.Login";

  // Becomes `current` and takes the server address from the settings in force
  // (platform::system::Settings::current()). A second main object fails with an
  // illegal-operation error and leaves the first in place. A right click on it is taken and
  // does nothing (no context menu).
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

  // The start on the window, called once the main object is the stage's child (the
  // platform sends no event for it): listens for full-screen changes, resizes and key
  // presses of the stage, then calls addSystem. The main object must be owned by a shared
  // pointer. A second call, or a call off the stage, does nothing.
  void addedToStage();
  // Makes the root system component when the window allows it: on iOS only once the window
  // is as wide as the screen's horizontal resolution (a desktop never waits). The root gets
  // the window's size (not clamped), becomes the only child and builds the system.
  void addSystem();
  // Gives `ui` the window's size: each side at least 200, a white backdrop of that size
  // under it, the sides rounded for the root.
  void sizeChange(framework::component::UIComponent& ui, double w, double h);

  // The back key (Escape or the device's back key): answers whether the app took it; one it
  // did not take is left to the system, which leaves the app. The first rule that applies
  // decides: an alert or the busy indicator showing swallows it; the anchored pop-up shown
  // is closed; the pop-up window shown is closed; the current page stack goes back one page
  // (taken only when it had more than one). Before the root exists it is left to the system.
  bool backKey();
  // Hands a full-screen change down the component tree from the root: each component's
  // `fullScreen` handler value runs with (component, event), then its children's, last child
  // first; what is not a component is skipped with everything below it. Nothing before the
  // root exists.
  void fullScreenChange(const std::shared_ptr<platform::input::Event>& event);

  // Sign-out: every page stack is closed and destroyed, `UserService.destory()` forgets the
  // signed-in user, the push channel is called, and a new page stack opens with a new sign-in
  // page. The root, the theme and the overlay layers stay. Classes of the sign-in that are
  // not in the class registry are left out with a line on the debug trace.
  static void exit();

  // The root system component; null until addSystem made it.
  const std::shared_ptr<framework::system::OrvoSystem>& root() const { return root_; }

 private:
  void resized();
  void keyDown(platform::input::Event& event);
  void stopListening();

  std::u16string inetAddress_;
  std::u16string rootUrl_;
  std::u16string appVersion_{APP_VERSION};
  std::u16string appName_{APP_NAME};
  bool isIOS_ = false;

  std::shared_ptr<framework::system::OrvoSystem> root_;
  std::weak_ptr<platform::display::Stage> stage_;
  platform::input::EventDispatcher::ListenerId fullScreenListener_ = 0;
  platform::input::EventDispatcher::ListenerId resizeListener_ = 0;
  platform::input::EventDispatcher::ListenerId keyListener_ = 0;
};

}  // namespace orvo
