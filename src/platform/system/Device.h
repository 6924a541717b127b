#pragma once

#include <optional>
#include <string>

namespace orvo::platform::system {

// Facts about the device the app runs on.
class Device {
 public:
  struct Facts {
    // The operating system's name and version as the runtime reports it, such as
    // "Windows 10", "Mac OS 10.15", "iPhone OS 9.3 iPad4,1" or "Linux 6.1.0".
    std::u16string osName;
    // Whether the app runs in a desktop window rather than on a phone or tablet. A Linux
    // desktop and an Android phone both name themselves "Linux", so the name alone cannot
    // tell them apart.
    bool desktop = true;
  };

  static std::u16string osName();
  static bool desktop();
  // Replaces the facts (a test poses as another device) and answers the previous ones;
  // nullopt restores the real device.
  static std::optional<Facts> setFacts(std::optional<Facts> facts);

  // Asks the runtime to hand unreachable memory back at once; it may do nothing, and any
  // failure is ignored.
  static void reclaimMemory();
};

}  // namespace orvo::platform::system
