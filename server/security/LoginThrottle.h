#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvo::server {
class ServerClock;
}

namespace orvo::server::security {

// Slows down password guessing. Failed sign-ins are counted per mobile number and per client
// address over a sliding window; once a count reaches its threshold, every further failure
// shuts that number (or address) for a delay that starts at one second and doubles up to a
// minute. While shut, attempts are refused without the password being checked. Kept in
// memory only: a restart forgets it. Safe to use from any thread.
class LoginThrottle {
 public:
  static constexpr int kNumberFailures = 5;
  static constexpr int kAddressFailures = 20;
  static constexpr int64_t kWindowMs = 10 * 60 * 1000;
  static constexpr int64_t kFirstDelayMs = 1000;
  static constexpr int64_t kLongestDelayMs = 60 * 1000;
  // Numbers and addresses remembered at most (each kind); beyond it the stale ones go first.
  static constexpr size_t kMaxKeys = 100000;

  explicit LoginThrottle(const ServerClock& clock) : clock_(clock) {}

  // Whether a sign-in for `number` from `address` may be checked now. Empty keys are not
  // counted.
  bool allows(std::string_view number, std::string_view address);
  // Counts a failed sign-in.
  void failed(std::string_view number, std::string_view address);
  // A right password: the number's failures are forgotten (the address's are not, so that
  // one known account does not reset a guesser's count).
  void succeeded(std::string_view number);

 private:
  struct Entry {
    std::deque<int64_t> failures;  // times within the window
    int64_t shutUntil = 0;
  };
  using Table = std::unordered_map<std::string, Entry>;

  static bool open(Table& table, std::string_view key, int64_t now);
  static void count(Table& table, std::string_view key, int threshold, int64_t now);
  static void forgetStale(Table& table, int64_t now);

  const ServerClock& clock_;
  std::mutex mutex_;
  Table numbers_;
  Table addresses_;
};

}  // namespace orvo::server::security
