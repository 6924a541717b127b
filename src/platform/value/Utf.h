#pragma once

#include <string>
#include <string_view>

namespace orvo::platform::value {

// UTF-8 <-> UTF-16. Invalid input (stray continuation bytes, overlong forms, lone
// surrogates) becomes U+FFFD; nothing is dropped silently.
std::u16string fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

}  // namespace orvo::platform::value
