/*
 * Builds the app's layer stack once and answers app-wide questions through statics. The first
 * refresh under the main object sets the theme, places the layers, installs the pointer handlers,
 * opens the push channel and starts the sign-in; later size changes and the teardown go through
 * the same layer slots. A process-wide pointer holds the one root from its constructor to its
 * destructor. The address statics ask the published main object first and fall back to the
 * settings.
 */
#include "framework/system/OrvoSystem.h"

#include <limits>

#include "framework/ArrayList.h"
#include "framework/component/DragManager.h"
#include "framework/esb/ESB.h"
#include "framework/system/Alert.h"
#include "framework/system/Applications.h"
#include "framework/system/Busy.h"
#include "framework/system/IMain.h"
#include "framework/system/PopUp.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/debug/Trace.h"
#include "platform/loop/CallbackGuard.h"
#include "platform/system/Device.h"
#include "platform/system/Settings.h"
#include "platform/system/WallClock.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo::framework::system {

using platform::value::Value;

namespace {
OrvoSystem*& currentRoot() {
  static OrvoSystem* root = nullptr;
  return root;
}
}  // namespace

OrvoSystem::OrvoSystem() {
  // Tested before the assignment, so a failed second construction never touches the pointer. Its
  // destructor does not run either, since the constructor threw.
  if (currentRoot() != nullptr) throw platform::value::IllegalOperationError(u"系统不可重复初始化");
  currentRoot() = this;
}

OrvoSystem::~OrvoSystem() {
  if (currentRoot() == this) currentRoot() = nullptr;
}

OrvoSystem* OrvoSystem::current() { return currentRoot(); }

std::u16string OrvoSystem::classPath() const { return std::u16string(kClassPath); }

double OrvoSystem::width() const {
  return isDefault(u"width") ? std::numeric_limits<double>::quiet_NaN() : UIComponent::width();
}

void OrvoSystem::refresh() {
  UIComponent::refresh();
  // A root without the main object as its parent leaves built_ false, so a refresh after it has
  // been added there can still build.
  if (built_ || dynamic_cast<const IMain*>(parent()) == nullptr) return;
  // Set before the work starts, so a refresh that arrives while the layers or the sign-in are
  // being set up only draws.
  built_ = true;
  ArrayList::registerClassAlias();
  // The style comes before the layers because they may scale by it as they are made and refreshed,
  // as the busy ring does with Theme::ratio.
  Theme::setSystemStyle(u"metro");

  place(applications_, std::make_shared<Applications>());
  place(popUpWindow_, std::make_shared<PopUpWindow>());
  place(popUp_, std::make_shared<PopUp>());
  place(alert_, std::make_shared<Alert>());
  place(busy_, std::make_shared<Busy>());
  place(dragManager_, std::make_shared<component::DragManager>());

  const Value none(platform::value::makeFunction([] {}));
  setMouseMove(none);
  setTouchMove(none);
  setMouseOut(none);
  setTouchOut(none);
  setMouseUp(none);
  setTouchEnd(none);
  setMouseDown(none);
  setTouchBegin(none);
  setReleaseOutside(none);

  esb::ESB::comet();

  const Value login =
      platform::value::ClassRegistry::global().findStatic(kUserServicePath, u"login");
  if (!login.isFunction()) {
    platform::debug::Trace::write(u"OrvoSystem: no " + std::u16string(kUserServicePath) +
                                  u".login, the sign-in does not start");
    return;
  }
  // The lambda holds login by reference, so it is valid only until this function returns.
  platform::loop::CallbackGuard::run(u"UserService.login",
                                     [&login] { login.asFunction()->call({}); });
}

void OrvoSystem::place(std::shared_ptr<component::UIComponent>& slot,
                       std::shared_ptr<component::UIComponent> layer) {
  // The layer is sized and refreshed before it joins the tree, so it enters with its size and skin
  // in place. Each call adds on top, which makes the order of the calls in refresh the stacking
  // order.
  slot = std::move(layer);
  slot->setWidth(width());
  slot->setHeight(height());
  slot->refresh();
  addChild(slot);
}

// The returned pointers share ownership, so a walk over them stays valid even if a slot is reset
// on the way.
std::vector<std::shared_ptr<component::UIComponent>> OrvoSystem::layers() const {
  std::vector<std::shared_ptr<component::UIComponent>> out;
  for (const auto* layer :
       {&applications_, &popUpWindow_, &popUp_, &alert_, &busy_, &dragManager_}) {
    if (*layer) out.push_back(*layer);
  }
  return out;
}

bool OrvoSystem::sizeChange(double w, double h) {
  // The base runs first, so that width() and height() below already give the new size.
  const bool changed = UIComponent::sizeChange(w, h);
  if (!changed) return false;
  const auto all = layers();
  for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->sizeChange(width(), height());
  return true;
}

void OrvoSystem::destory() {
  // The base destroys the component children, and with them the layers.
  UIComponent::destory();
  // The slots let go only after the base has destroyed the layers. built_ stays true, so a later
  // refresh does not build them again.
  for (auto* layer : {&applications_, &popUpWindow_, &popUp_, &alert_, &busy_, &dragManager_})
    layer->reset();
}

IMain* OrvoSystem::Main() { return IMain::published(); }

std::u16string OrvoSystem::inetAddress() {
  if (const IMain* main = Main()) return main->inetAddress();
  return platform::system::Settings::current().serverAddress();
}

std::u16string OrvoSystem::rootUrl() {
  if (const IMain* main = Main()) return main->rootUrl();
  const bool https = platform::system::Settings::current().https();
  // Without a main object inetAddress() takes its settings branch too, so scheme and address come
  // from the same source.
  return (https ? u"https://" : u"http://") + inetAddress() + u"/";
}

Value OrvoSystem::loginuid() { return Value::null(); }

double OrvoSystem::serverTime() { return platform::system::WallClock::now(); }

platform::value::Date OrvoSystem::serverDate() { return platform::value::Date{serverTime()}; }

std::u16string OrvoSystem::getServerDateTime(std::u16string_view format) {
  return tools::DateUtil::formatDate(Value(serverDate()), format);
}

void OrvoSystem::gc() {
  try {
    platform::system::Device::reclaimMemory();
  } catch (...) {
    // The request is advisory: whatever goes wrong, the app carries on.
  }
}

namespace {
// The root is made by the main object only, so the class has no factory.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(OrvoSystem::kClassPath);
  c.basePath = std::u16string(component::UIComponent::kClassPath);
  return c;
}};
}  // namespace

}  // namespace orvo::framework::system
