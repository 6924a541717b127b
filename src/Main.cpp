#include "Main.h"

#include "platform/system/Device.h"
#include "platform/system/Settings.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo {

namespace {
Main*& currentMain() {
  static Main* main = nullptr;
  return main;
}
}  // namespace

Main::Main() {
  if (currentMain() != nullptr)
    throw platform::value::IllegalOperationError(u"不能重复创建MainSprite！");
  const platform::system::Settings& settings = platform::system::Settings::current();
  inetAddress_ = settings.serverAddress();
  rootUrl_ = (settings.https() ? u"https://" : u"http://") + inetAddress_ + u"/";
  isIOS_ = isIOSName(platform::system::Device::osName());
  currentMain() = this;
  publish(this);
}

Main::~Main() {
  if (currentMain() != this) return;
  currentMain() = nullptr;
  publish(nullptr);
}

Main* Main::current() { return currentMain(); }

std::u16string Main::classPath() const { return std::u16string(kClassPath); }

}  // namespace orvo
