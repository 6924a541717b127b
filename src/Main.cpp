/*
 * Runs the app's top-level object: it keeps one instance, waits for a stage, builds the root
 * component and routes stage events to it. addedToStage hooks three stage listeners and calls
 * addSystem; when that cannot build the root yet, resized tries again. Once root_ exists, resizes
 * go through sizeChange, full-screen events walk the component tree, and back or Escape goes
 * through backKey. exit is static and works on the page stacks and the class registry, so it needs
 * no instance.
 */
#include "Main.h"

#include <cmath>

#include "framework/component/UIComponent.h"
#include "framework/esb/ESB.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Busy.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/PopUpWindow.h"
#include "platform/debug/Trace.h"
#include "platform/display/Screen.h"
#include "platform/display/Stage.h"
#include "platform/input/FullScreenEvent.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/loop/CallbackGuard.h"
#include "platform/system/Device.h"
#include "platform/system/Settings.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo {

using framework::component::UIComponent;
using framework::system::OrvoSystem;
using platform::value::Value;

namespace {
Main*& currentMain() {
  static Main* main = nullptr;
  return main;
}

// A static operation of a class of the app found through the registry, or undefined with a
// line on the debug trace.
Value appStatic(std::u16string_view path, std::u16string_view name) {
  Value f = platform::value::ClassRegistry::global().findStatic(path, name);
  if (!f.isFunction()) {
    platform::debug::Trace::write(u"Main: no " + std::u16string(path) + u"." +
                                  std::u16string(name));
    return Value();
  }
  return f;
}
}  // namespace

Main::Main() {
  // This check comes before any other step in the body. A constructor that throws has no
  // destructor run for its object, so the registered main object stays in place.
  if (currentMain() != nullptr)
    throw platform::value::IllegalOperationError(u"不能重复创建MainSprite！");
  // A right click is taken here, so that no context menu shows.
  addEventListener(platform::input::MouseEvent::RIGHT_CLICK, [](platform::input::Event&) {});
  // Touch points arrive one by one, the stage neither scales nor aligns its content and
  // draws at its best on every backend of this platform: there is nothing to switch.
  setScaleX(1);
  setScaleY(1);
  const platform::system::Settings& settings = platform::system::Settings::current();
  inetAddress_ = settings.serverAddress();
  rootUrl_ = (settings.https() ? u"https://" : u"http://") + inetAddress_ + u"/";
  isIOS_ = isIOSName(platform::system::Device::osName());
  // Registered last, once the address, URL and platform flag are filled in, so that readers
  // reached through publish find complete facts.
  currentMain() = this;
  publish(this);
}

Main::~Main() {
  // Listeners go first, then the root, and the current pointer last, so Main::current() still
  // answers while the root is being torn down.
  stopListening();
  if (root_) root_->destory();
  if (currentMain() != this) return;
  currentMain() = nullptr;
  publish(nullptr);
}

Main* Main::current() { return currentMain(); }

std::u16string Main::classPath() const { return std::u16string(kClassPath); }

void Main::addedToStage() {
  platform::display::Stage* stage = this->stage();
  // stage_ doubles as the already-started flag: while the remembered stage lives, a second call
  // stops here and adds no second set of listeners.
  if (stage == nullptr || !stage_.expired()) return;
  stage_ = std::static_pointer_cast<platform::display::Stage>(stage->shared_from_this());
  // The stage keeps these handlers, so they hold a weak pointer; a shared one would keep this
  // object alive, and its destructor, which unhooks them, would not run.
  std::weak_ptr<Main> self = std::static_pointer_cast<Main>(shared_from_this());
  fullScreenListener_ = stage->addEventListener(
      platform::input::FullScreenEvent::FULL_SCREEN, [self](platform::input::Event& event) {
        if (auto main = self.lock())
          main->fullScreenChange(
              std::static_pointer_cast<platform::input::Event>(event.shared_from_this()));
      });
  resizeListener_ =
      stage->addEventListener(platform::input::Event::RESIZE, [self](platform::input::Event&) {
        if (auto main = self.lock()) main->resized();
      });
  keyListener_ = stage->addEventListener(platform::input::KeyboardEvent::KEY_DOWN,
                                         [self](platform::input::Event& event) {
                                           if (auto main = self.lock()) main->keyDown(event);
                                         });
  addSystem();
}

void Main::stopListening() {
  auto stage = stage_.lock();
  if (!stage) return;
  stage->removeEventListener(platform::input::FullScreenEvent::FULL_SCREEN, fullScreenListener_);
  stage->removeEventListener(platform::input::Event::RESIZE, resizeListener_);
  stage->removeEventListener(platform::input::KeyboardEvent::KEY_DOWN, keyListener_);
}

void Main::addSystem() {
  platform::display::Stage* stage = this->stage();
  if (root_ || stage == nullptr) return;
  // Returning here leaves root_ null, which is what makes resized() call this method again at the
  // next resize.
  if (isIOS_ && stage->stageWidth() != platform::display::Screen::resolutionX()) return;
  auto root = std::make_shared<OrvoSystem>();
  // Set before addChild and refresh, so code they run already sees the root and a nested addSystem
  // call stops at the guard above.
  root_ = root;
  root->setWidth(stage->stageWidth());
  root->setHeight(stage->stageHeight());
  addChild(root);
  root->refresh();
}

void Main::resized() {
  platform::display::Stage* stage = this->stage();
  if (stage == nullptr) return;
  if (!root_) {
    addSystem();
    return;
  }
  const double w = stage->stageWidth();
  const double h = stage->stageHeight();
  // sizeChange rounds the sides, so a small difference is normal: a window 800.4 wide gives the
  // root 800, and the remaining 0.4 must not trigger another layout.
  if (std::fabs(root_->width() - w) > 1 || std::fabs(root_->height() - h) > 1)
    sizeChange(*root_, w, h);
}

void Main::sizeChange(UIComponent& ui, double w, double h) {
  // Clamped before drawing, so backdrop and component agree: 150 by 900 becomes 200 by 900.
  if (w < kMinWidth) w = kMinWidth;
  if (h < kMinHeight) h = kMinHeight;
  auto& g = graphics();
  g.clear();
  g.beginFill(0xFFFFFF, 1);
  g.drawRect(0, 0, w, h);
  g.endFill();
  ui.sizeChange(std::round(w), std::round(h));
}

void Main::keyDown(platform::input::Event& event) {
  auto* key = dynamic_cast<platform::input::KeyboardEvent*>(&event);
  if (key == nullptr) return;
  if (key->keyCode() != platform::input::Keyboard::BACK &&
      key->keyCode() != platform::input::Keyboard::ESCAPE)
    return;
  if (backKey()) event.preventDefault();
}

bool Main::backKey() {
  if (!root_) return false;
  using framework::system::Alert;
  using framework::system::Busy;
  using framework::system::PopUp;
  const Alert* alert = Alert::global();
  const Busy* busy = Busy::global();
  // Answers true without closing anything: the press is used up while the alert or busy indicator
  // stays.
  if ((alert && alert->visible()) || (busy && busy->visible())) return true;
  if (PopUp::currentPop()) {
    PopUp::close();
    return true;
  }
  const auto* window = framework::system::PopUpWindow::global();
  if (window && window->currentPop()) {
    framework::system::PopUpWindow::close();
    return true;
  }
  const auto app = framework::system::Application::current();
  if (!app) return false;
  // The key is the app's when a page goes, also when the page's beforeBack fails.
  const bool taken = app->numChildren() > 1;
  // back() may remove a page, so the count is read before it. With two pages the key counts as
  // taken; with one page back() is still called, but the answer is false.
  platform::loop::CallbackGuard::run(u"back key", [&app] { app->back(); });
  return taken;
}

void Main::fullScreenChange(const std::shared_ptr<platform::input::Event>& event) {
  if (!root_) return;
  const Value eventValue(std::static_pointer_cast<platform::value::Instance>(event));
  // Depth first, each component before its children, the last child first.
  std::vector<std::shared_ptr<UIComponent>> pending{root_};
  // The stack holds shared pointers: a component that a handler removes from the tree after it was
  // pushed stays alive and still gets its turn.
  while (!pending.empty()) {
    auto ui = std::move(pending.back());
    pending.pop_back();
    const Value handler = ui->fullScreen();
    if (!handler.isNullish()) {
      platform::loop::CallbackGuard::run(u"fullScreen handler",
                                         [&] { ui->executeEvent(handler, eventValue); });
    }
    // The children are pushed first to last so that the last comes off the stack first.
    const int n = ui->numChildren();
    // n is read after the handler ran, so children it added or removed are accounted for.
    for (int i = 0; i < n; ++i) {
      if (auto child = std::dynamic_pointer_cast<UIComponent>(ui->getChildAt(i)))
        pending.push_back(std::move(child));
    }
  }
}

void Main::exit() {
  framework::system::Application::closeAll();
  const Value destory = appStatic(OrvoSystem::kUserServicePath, u"destory");
  if (destory.isFunction())
    platform::loop::CallbackGuard::run(u"UserService.destory",
                                       [&] { destory.asFunction()->call({}); });
  framework::esb::ESB::comet();
  auto login = platform::value::ClassRegistry::global().find(kLoginPath);
  std::shared_ptr<UIComponent> page;
  // An unregistered class, an entry with no factory and an object that is no UIComponent all leave
  // page null and end in the same trace line; by then the old page stacks are already closed.
  if (login && login->factory) page = std::dynamic_pointer_cast<UIComponent>(login->factory());
  if (!page) {
    platform::debug::Trace::write(u"Main: no " + std::u16string(kLoginPath) +
                                  u" to make, no sign-in page opens");
    return;
  }
  framework::system::Application::open(page);
}

}  // namespace orvo
