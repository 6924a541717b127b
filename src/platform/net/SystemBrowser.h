#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvo::platform::net {

// Opens addresses in the system's web browser (xdg-open). Only http and https addresses
// are opened, handed over as one argument without a shell, so that no address can run a
// command. The headless backend and tests switch to recording: open() then only notes the
// address.
class SystemBrowser {
 public:
  // Opens `url` (UTF-8); false when it is refused (not http or https, no host, a control
  // character or a space) or the browser could not be started. Never waits for the browser.
  static bool open(std::string_view url);

  // While on, open() records accepted addresses instead of starting anything.
  static void recordInsteadOfOpening(bool record);
  static bool isRecording();
  // The addresses recorded, oldest first.
  static const std::vector<std::string>& recorded();
  static void clearRecorded();
};

}  // namespace orvo::platform::net
