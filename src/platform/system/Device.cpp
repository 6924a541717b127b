#include "platform/system/Device.h"

#include <malloc.h>
#include <sys/utsname.h>

#include <string>
#include <utility>

#include "platform/value/Utf.h"

namespace orvo::platform::system {

namespace {

std::optional<Device::Facts>& posed() {
  static std::optional<Device::Facts> facts;
  return facts;
}

// This build always runs on a desktop: in a window of the desktop or headless.
const Device::Facts& real() {
  static const Device::Facts facts = [] {
    Device::Facts f;
    struct utsname u {};
    if (uname(&u) == 0) {
      f.osName = value::fromUtf8(std::string(u.sysname) + " " + u.release);
    } else {
      f.osName = u"Linux";
    }
    f.desktop = true;
    return f;
  }();
  return facts;
}

const Device::Facts& facts() { return posed() ? *posed() : real(); }

}  // namespace

std::u16string Device::osName() { return facts().osName; }

bool Device::desktop() { return facts().desktop; }

std::optional<Device::Facts> Device::setFacts(std::optional<Facts> f) {
  std::optional<Facts> previous = std::move(posed());
  posed() = std::move(f);
  return previous;
}

void Device::reclaimMemory() {
  // The C++ runtime has no collector; the nearest request is to give the allocator's free
  // pages back to the system.
  malloc_trim(0);
}

}  // namespace orvo::platform::system
