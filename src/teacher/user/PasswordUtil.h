#pragma once

#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::teacher::user {

// The sign-in digest. The app never sends the digest it registered with; it signs in with
// MD5(mobile number + salt + MD5 of the typed password), which the server can form from
// what it keeps. The salt is a setting shared with the server, never shown or logged.
class PasswordUtil {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.teacher.user.PasswordUtil";

  PasswordUtil() = delete;

  // MD5 (lower-case hexadecimal) of phone + salt + password, joined without separators.
  static std::u16string getPassword(const platform::value::Value& phone,
                                    const platform::value::Value& password);

  // Replaces the salt for the rest of the run (tests); an empty salt goes back to the
  // setting.
  static void overrideSalt(std::u16string_view salt);

 private:
  static std::u16string PWD_CODE();
};

}  // namespace orvo::teacher::user
