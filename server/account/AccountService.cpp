/*
 * Checks sign-ins against sealed password digests and builds the user record the app receives. A
 * sign-in normalizes the typed number to find the user, opens the digest kept for that user,
 * hashes it again with the typed name and the login salt, and compares the result with what the
 * app sent. userRecord then extends profileRecord with the current institution and the app
 * version. The text helpers hold the shared rules for numbers, digests and dates. The service
 * keeps only its vault and settings; the caller passes in the database connection.
 */
#include "server/account/AccountService.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/security/Secrets.h"

namespace orvo::server::account {

namespace value = platform::value;

AccountService::AccountService(security::PasswordVault vault, AccountSettings settings)
    : vault_(vault), settings_(std::move(settings)) {}

// Reduces a typed number to its digits, skipping spaces, hyphens, plus signs and parentheses. Any
// other character, or more than 20 digits, gives an empty string, as does input without digits.
// The result need not be a mobile number; isMobileNumber tests that.
std::string AccountService::normalizeMobile(std::string_view typed) {
  std::string digits;
  // The unsigned type matters: isdigit is undefined for the negative values a plain char can hold.
  for (unsigned char c : typed) {
    if (std::isdigit(c)) {
      digits.push_back(static_cast<char>(c));
    } else if (c != ' ' && c != '-' && c != '+' && c != '(' && c != ')') {
      return {};
    }
    if (digits.size() > 20) return {};
  }
  // Drops the country code only at exactly 13 digits: "+86 139 0000 0000" becomes 8613900000000
  // and then 13900000000, while an 11-digit number starting with 86 stays whole.
  if (digits.size() == 13 && digits.starts_with("86")) digits.erase(0, 2);
  return digits;
}

// MD5 yields 16 bytes, so the result is 32 lowercase hex characters, the form isPasswordDigest
// accepts and the length authenticate requires.
std::string AccountService::md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits come first: byte 0x3f is written as "3f".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 15]);
  }
  return hex;
}

std::string AccountService::trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // The tail is cut before the head, since cutting the head first would shift the positions. The
  // search must find something here because all-blank text has already returned.
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  text.erase(0, first);
  return text;
}

bool AccountService::isMobileNumber(std::string_view text) {
  return text.size() == 11 && text.front() == '1' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AccountService::isPasswordDigest(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Turns "YYYY-MM-DD" into the time of that day's local midnight, in seconds since the epoch, so
// the value depends on the process's time zone. Nothing is returned for any other shape or a day
// not in the calendar.
std::optional<int64_t> AccountService::dayOf(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char rest = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3)
    return std::nullopt;
  // sscanf also accepts blanks and signs before a number, so "2024- 1-05" gets past it; this check
  // refuses it.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0: 1990-05-17 becomes 90, 4 and 17.
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  // A negative value lets mktime work out whether daylight saving time applies on that day.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  // mktime moves a day that does not exist (the 30th of February) to one that does.
  if (t == -1 || tm.tm_year != y - 1900 || tm.tm_mon != m - 1 || tm.tm_mday != d)
    return std::nullopt;
  return static_cast<int64_t>(t);
}

// Compares the text as given, so pass a number already normalized; one typed with spaces would not
// match its digits.
bool AccountService::hasAccount(db::Connection& db, std::string_view mobile) {
  auto q = db.prepare("SELECT 1 FROM users WHERE mobile = ?");
  q.bind(1, mobile);
  return q.step();
}

// The joining order is fixed: name, salt, password digest. The name goes in exactly as typed,
// because the app's digest must come out of the same bytes.
std::string AccountService::loginDigest(std::string_view typedName,
                                        std::string_view passwordDigest) const {
  std::string joined(typedName);
  joined += settings_.loginSalt;
  joined += passwordDigest;
  return md5Hex(joined);
}

// Seals the digest together with the user's id, and authenticate must open it with that same id.
// It is sealed rather than hashed because loginDigest needs the digest itself at every sign-in.
void AccountService::setPassword(db::Connection& db, int64_t userId,
                                 std::string_view passwordDigest) const {
  const auto sealed = vault_.seal(passwordDigest, userId);
  db.prepare("UPDATE users SET password_sealed = ? WHERE id = ?")
      .bindBlob(1, sealed)
      .bind(2, userId)
      .run();
}

// Every refusal gives the same empty result, so the caller cannot tell an unknown number from a
// wrong password.
std::optional<int64_t> AccountService::authenticate(db::Connection& db, std::string_view typedName,
                                                    std::string_view digest) const {
  if (settings_.loginSalt.empty() || digest.size() != 32) return std::nullopt;
  const std::string mobile = normalizeMobile(typedName);
  if (mobile.empty()) return std::nullopt;
  auto query = db.prepare("SELECT id, password_sealed FROM users WHERE mobile = ?");
  query.bind(1, mobile);
  // A user whose password_sealed is null has no password set and cannot sign in.
  if (!query.step() || query.isNull(1)) return std::nullopt;
  const int64_t userId = query.int64(0);
  const auto kept = vault_.open(query.blob(1), userId);
  if (!kept) return std::nullopt;
  // The lookup used the normalized number, but the digest takes typedName: "139 0000 0000" and
  // "13900000000" find the same user yet give different digests.
  if (!security::Secrets::equal(loginDigest(typedName, *kept), digest)) return std::nullopt;
  return userId;
}

// Gives a null value for an unknown user. A missing info_id leaves its key out, whereas a missing
// portrait or birthday is sent as null.
value::Value AccountService::profileRecord(db::Connection& db, int64_t userId) {
  auto user = db.prepare(
      "SELECT mobile, name, info_id, sex, birthday, school, course, profile, years, portrait"
      " FROM users WHERE id = ?");
  user.bind(1, userId);
  if (!user.step()) return value::Value::null();
  auto r = value::Record::make();
  r->set(u"id", value::Value(userId));
  if (!user.isNull(2)) r->set(u"info_id", value::Value(user.int64(2)));
  r->set(u"name", value::Value(user.text(1)));
  r->set(u"portrait", user.isNull(9) ? value::Value::null() : value::Value(user.text(9)));
  r->set(u"phonenum", value::Value(user.text(0)));
  // The stored seconds become milliseconds: 86400 turns into 86400000.
  r->set(u"birthday",
         user.isNull(4) ? value::Value::null() : value::Value(value::Date{user.int64(4) * 1000.0}));
  r->set(u"sex", value::Value(user.int64(3)));
  r->set(u"school", value::Value(user.text(5)));
  r->set(u"course", value::Value(user.text(6)));
  r->set(u"profile", value::Value(user.text(7)));
  r->set(u"years", value::Value(user.int64(8)));
  r->set(u"username", value::Value(user.text(0)));
  return value::Value(r);
}

std::optional<int64_t> AccountService::infoId(db::Connection& db, int64_t userId) {
  auto q = db.prepare("SELECT info_id FROM users WHERE id = ?");
  q.bind(1, userId);
  if (!q.step() || q.isNull(0)) return std::nullopt;
  return q.int64(0);
}

// Picks the user's default institution if they have a membership there, else the one with the
// lowest membership id. With membership 4 in institution 7 and membership 9 in institution 3, a
// default of 3 gives 3 and no default gives 7. The membership's state plays no part. IS instead of
// = makes the comparison yield 0, not null, when no default is set.
std::optional<int64_t> AccountService::currentInstitution(db::Connection& db, int64_t userId) {
  auto link = db.prepare(
      "SELECT m.institution_id FROM memberships m LEFT JOIN users u ON u.id = m.user_id"
      " WHERE m.user_id = ? ORDER BY (m.institution_id IS u.default_institution_id) DESC, m.id"
      " LIMIT 1");
  link.bind(1, userId);
  if (!link.step()) return std::nullopt;
  return link.int64(0);
}

value::Value AccountService::userRecord(db::Connection& db, int64_t userId) const {
  const value::Value profile = profileRecord(db, userId);
  // r refers to the same record as profile, so the keys set through it below are in the value
  // returned.
  const auto r = profile.asRecord();
  if (!r) return value::Value::null();
  const auto institution = currentInstitution(db, userId);
  auto link = db.prepare(
      "SELECT m.id, m.institution_id, i.name, m.role, m.state FROM memberships m"
      " JOIN institutions i ON i.id = m.institution_id WHERE m.user_id = ?"
      " AND m.institution_id = ?");
  // The 0 only fills the parameter; without an institution the test below never steps the query,
  // and the organization keys stay out of the record.
  link.bind(1, userId).bind(2, institution.value_or(0));
  if (institution && link.step()) {
    // org_id is sent as text, while teacher_org_id is numeric and holds the membership's id, not
    // an institution's.
    r->set(u"org_id", value::Value(std::to_string(link.int64(1))));
    r->set(u"org_name", value::Value(link.text(2)));
    r->set(u"teacher_org_id", value::Value(link.int64(0)));
    r->set(u"is_manager", value::Value(link.text(3) == "manager" ? "1" : "0"));
    r->set(u"state", value::Value(link.text(4)));
  }
  r->set(u"appVersion",
         value::Value(value::Record::make({{u"android", value::Value(settings_.androidVersion)},
                                           {u"android_update", settings_.androidUpdate}})));
  return profile;
}

}  // namespace orvo::server::account
