#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value/Value.h"
#include "server/security/PasswordVault.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::account {

// What the sign-in answers beyond the account itself.
struct AccountSettings {
  std::string loginSalt;  // shared with the app; never logged or answered
  std::string androidVersion = "1.0.4";
  bool androidUpdate = false;
};

// Accounts: their password digests (sealed at rest), the sign-in check and the signed-in
// user's record as the app reads it.
//
// The app never sends the password digest it registered with; it signs in with
// MD5(typed name + salt + digest). The server recomputes that from the sealed digest, so
// the name as the user typed it counts, while the account is found by its normalised
// mobile number.
class AccountService {
 public:
  // The server class of the account and institution calls.
  static constexpr char16_t kUserService[] = u"orvo.teacher.user.UserService";

  AccountService(security::PasswordVault vault, AccountSettings settings);

  const AccountSettings& settings() const { return settings_; }

  // The mobile number an account is kept under: the digits of what was typed, without a
  // leading "86" country code on an 11-digit number; empty when it is no number.
  static std::string normalizeMobile(std::string_view typed);
  static std::string md5Hex(std::string_view text);
  // `text` without the spaces, tabs and line breaks around it.
  static std::string trimmed(std::string text);
  // A mobile number as registration takes it: 11 digits beginning with "1", nothing else.
  static bool isMobileNumber(std::string_view text);
  // A password digest as registration and reset send it: 32 lower-case hex digits.
  static bool isPasswordDigest(std::string_view text);
  // Local midnight of a real "yyyy-MM-dd" day, in seconds since 1970; nullopt for any other
  // text (the 30th of February included).
  static std::optional<int64_t> dayOf(const std::string& text);
  // The most years of practice a profile may give.
  static constexpr int64_t kMaxYears = 80;
  // Whether an account is kept under the mobile number (in its kept form).
  static bool hasAccount(db::Connection& db, std::string_view mobile);
  // The digest the app signs in with.
  std::string loginDigest(std::string_view typedName, std::string_view passwordDigest) const;

  // Keeps `passwordDigest` (32 hex digits, as registration and reset send it) for the user.
  void setPassword(db::Connection& db, int64_t userId, std::string_view passwordDigest) const;
  // The user whose sealed digest yields `digest` for the typed name; nullopt for an unknown
  // name, a wrong password, a missing salt or a row that does not open.
  std::optional<int64_t> authenticate(db::Connection& db, std::string_view typedName,
                                      std::string_view digest) const;

  // The institution the user works in (the one the app's user record names): the default
  // one while the user still belongs to it, else the first one joined; nullopt for none.
  static std::optional<int64_t> currentInstitution(db::Connection& db, int64_t userId);
  // The signed-in user's record (the app's userMap) for the user's current institution,
  // without any password; null for an unknown user.
  platform::value::Value userRecord(db::Connection& db, int64_t userId) const;
  // The user's own keys of that record (id, info_id, name, portrait, sex, birthday, school,
  // years, course, profile, phonenum, username), without any institution key; null for an
  // unknown user. info_id is absent for an account without a teacher record.
  static platform::value::Value profileRecord(db::Connection& db, int64_t userId);
  // The id of the user's teacher record; nullopt for an unknown user or one without it.
  static std::optional<int64_t> infoId(db::Connection& db, int64_t userId);

 private:
  security::PasswordVault vault_;
  AccountSettings settings_;
};

}  // namespace orvo::server::account
