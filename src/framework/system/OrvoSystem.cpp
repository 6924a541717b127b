#include "framework/system/OrvoSystem.h"

#include <limits>

#include "framework/system/IMain.h"
#include "framework/tools/DateUtil.h"
#include "platform/system/Device.h"
#include "platform/system/Settings.h"
#include "platform/system/WallClock.h"
#include "platform/value/ClassRegistry.h"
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

IMain* OrvoSystem::Main() { return IMain::published(); }

std::u16string OrvoSystem::inetAddress() {
  if (const IMain* main = Main()) return main->inetAddress();
  return platform::system::Settings::current().serverAddress();
}

std::u16string OrvoSystem::rootUrl() {
  if (const IMain* main = Main()) return main->rootUrl();
  const bool https = platform::system::Settings::current().https();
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
