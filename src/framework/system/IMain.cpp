/*
 * Holds the process-wide pointer to the main object and answers questions about the device from
 * its operating system name and the platform's desktop flag.
 */
#include "framework/system/IMain.h"

#include <string_view>

#include "platform/system/Device.h"

namespace orvo::framework::system {

namespace {
IMain*& publishedMain() {
  static IMain* main = nullptr;
  return main;
}

bool holds(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}
}  // namespace

IMain::~IMain() = default;

bool IMain::realPhone() {
  const std::u16string os = platform::system::Device::osName();
  // The name decides first; desktop() settles the rest, so "Linux" gives false on a desktop and
  // true elsewhere.
  if (holds(os, u"Mac OS") || holds(os, u"Windows")) return false;
  return !platform::system::Device::desktop();
}

bool IMain::isIOSName(std::u16string_view osName) {
  return holds(osName, u"iPhone") || holds(osName, u"iPad");
}

IMain* IMain::published() { return publishedMain(); }

void IMain::publish(IMain* main) { publishedMain() = main; }

}  // namespace orvo::framework::system
