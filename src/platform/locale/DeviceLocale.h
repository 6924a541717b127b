#pragma once

#include <string>
#include <string_view>

namespace orvo::platform::locale {

// The locale the device runs in, as an ICU locale id ("zh_CN", "en_US").
class DeviceLocale {
 public:
  // The locale named by the LANG environment variable. A device that names none (unset,
  // empty, "C" or "POSIX", with or without a codeset) runs in zh_CN, the locale of the
  // app's users.
  static std::string name();

  // The ICU locale id for a POSIX locale name such as "zh_CN.UTF-8" or "de_DE@euro": the
  // language and territory without codeset and modifier. Names that are not of that form
  // (and the C and POSIX locales) give zh_CN.
  static std::string fromPosix(std::string_view posixName);

  static constexpr const char* kFallback = "zh_CN";
};

}  // namespace orvo::platform::locale
