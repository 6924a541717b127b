#include "platform/locale/DeviceLocale.h"

#include <cstdlib>

namespace orvo::platform::locale {

namespace {

bool isIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

}  // namespace

std::string DeviceLocale::name() {
  const char* lang = std::getenv("LANG");
  return fromPosix(lang ? std::string_view(lang) : std::string_view());
}

std::string DeviceLocale::fromPosix(std::string_view posixName) {
  // language[_territory][.codeset][@modifier]
  std::string_view id = posixName.substr(0, posixName.find_first_of(".@"));
  // A bound on the length keeps an odd environment from reaching ICU as a huge id.
  if (id.empty() || id.size() > 32 || id == "C" || id == "POSIX") return kFallback;
  for (char c : id) {
    if (!isIdChar(c)) return kFallback;
  }
  return std::string(id);
}

}  // namespace orvo::platform::locale
