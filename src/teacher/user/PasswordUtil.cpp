/*
 * Computes a password digest as the MD5 of phone number, salt and password joined in that order;
 * the salt comes from the override if one is set, else from the settings.
 */
#include "teacher/user/PasswordUtil.h"

#include "framework/tools/MD5.h"
#include "platform/debug/Trace.h"
#include "platform/system/Settings.h"

namespace orvo::teacher::user {

namespace {

// A local static is constructed at first use, so the order of static initialization doesn't
// matter.
std::u16string& saltOverride() {
  static std::u16string salt;
  return salt;
}

}  // namespace

void PasswordUtil::overrideSalt(std::u16string_view salt) { saltOverride() = salt; }

std::u16string PasswordUtil::PWD_CODE() {
  // An empty override counts as none.
  if (!saltOverride().empty()) return saltOverride();
  std::u16string salt = platform::system::Settings::current().loginSalt();
  if (salt.empty())
    platform::debug::Trace::write("the login salt is not set: the server will refuse the sign-in");
  return salt;
}

std::u16string PasswordUtil::getPassword(const platform::value::Value& phone,
                                         const platform::value::Value& password) {
  return framework::tools::MD5::getMD5(
             platform::value::Value(phone.toString() + PWD_CODE() + password.toString()))
      .toString();
}

}  // namespace orvo::teacher::user
