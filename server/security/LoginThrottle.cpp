/*
 * Two tables, one by number and one by address, hold recent failure times and the moment until
 * which a key is shut, all under one mutex. A caller asks allows before checking a password, then
 * reports the outcome through failed or succeeded.
 */
#include "server/security/LoginThrottle.h"

#include <algorithm>

#include "server/ServerClock.h"

namespace orvo::server::security {

bool LoginThrottle::allows(std::string_view number, std::string_view address) {
  std::lock_guard lock(mutex_);
  const int64_t now = clock_.monotonicMs();
  return open(numbers_, number, now) && open(addresses_, address, now);
}

void LoginThrottle::failed(std::string_view number, std::string_view address) {
  std::lock_guard lock(mutex_);
  const int64_t now = clock_.monotonicMs();
  count(numbers_, number, kNumberFailures, now);
  count(addresses_, address, kAddressFailures, now);
}

void LoginThrottle::succeeded(std::string_view number) {
  std::lock_guard lock(mutex_);
  numbers_.erase(std::string(number));
}

bool LoginThrottle::open(Table& table, std::string_view key, int64_t now) {
  if (key.empty()) return true;
  const auto it = table.find(std::string(key));
  return it == table.end() || now >= it->second.shutUntil;
}

void LoginThrottle::count(Table& table, std::string_view key, int threshold, int64_t now) {
  if (key.empty()) return;
  // A full table is swept first; if nothing was stale, whichever entry the map yields first is
  // dropped, so the insertion below cannot push the size past kMaxKeys.
  if (table.size() >= kMaxKeys) forgetStale(table, now);
  if (table.size() >= kMaxKeys) table.erase(table.begin());
  Entry& entry = table[std::string(key)];
  while (!entry.failures.empty() && entry.failures.front() <= now - kWindowMs)
    entry.failures.pop_front();
  entry.failures.push_back(now);
  // With a threshold of 5, the fifth failure gives 0 and a 1 s delay, the eighth gives 3 and 8 s,
  // the eleventh gives 6 and the full minute. Skipping the shift from 6 on keeps it small.
  const auto over = static_cast<int64_t>(entry.failures.size()) - threshold;
  if (over < 0) return;
  // 1 s at the threshold, doubling with each failure past it, never above a minute.
  const int64_t delay =
      over >= 6 ? kLongestDelayMs : std::min(kFirstDelayMs << over, kLongestDelayMs);
  entry.shutUntil = now + delay;
  // The window keeps no more failures than the longest delay needs.
  while (static_cast<int64_t>(entry.failures.size()) > threshold + 6) entry.failures.pop_front();
}

void LoginThrottle::forgetStale(Table& table, int64_t now) {
  for (auto it = table.begin(); it != table.end();) {
    const Entry& entry = it->second;
    // Times are appended in order, so the last one alone tells whether the whole window has
    // emptied.
    const bool stale = now >= entry.shutUntil &&
                       (entry.failures.empty() || entry.failures.back() <= now - kWindowMs);
    it = stale ? table.erase(it) : std::next(it);
  }
}

}  // namespace orvo::server::security
