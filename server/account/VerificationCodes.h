#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::account {

// What an SMS code is sent for.
enum class CodePurpose { Register, Reset };

// The purpose as the database keeps it ("register", "reset"), and back.
std::string_view purposeName(CodePurpose purpose);
std::optional<CodePurpose> purposeNamed(std::string_view name);

// The SMS verification codes: six random digits per send, kept only as a digest. A code
// counts while it is its number's latest, unused, younger than kLifetime and has had fewer
// than kMaxWrongTries wrong tries; a number gets at most one code per kResendAfter. Times
// are seconds since 1970 UTC.
class VerificationCodes {
 public:
  static constexpr int64_t kLifetime = 10 * 60;
  static constexpr int64_t kResendAfter = 60;
  static constexpr int kMaxWrongTries = 5;
  static constexpr size_t kDigits = 6;

  VerificationCodes() = delete;

  // Whether a code went to `mobile` less than kResendAfter ago, whatever its purpose.
  static bool sentRecently(db::Connection& db, std::string_view mobile);
  // Makes a code for `mobile` and keeps its digest; answers the code, for the SMS only.
  // Codes that have expired, of any number, are forgotten on the way.
  static std::string issue(db::Connection& db, std::string_view mobile, CodePurpose purpose);
  // Tests `code` against the number's latest code. A match uses the code up and answers its
  // purpose; a miss counts a wrong try against the code and answers nullopt, as does a
  // number without a code that counts.
  static std::optional<CodePurpose> test(db::Connection& db, std::string_view mobile,
                                         std::string_view code);

  // Six decimal digits from the system's CSPRNG, each value equally likely.
  static std::string newCode();
  // The digest a code is kept as, bound to its number.
  static std::string digest(std::string_view mobile, std::string_view code);
};

}  // namespace orvo::server::account
