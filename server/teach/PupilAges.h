#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvo::server::teach {

// Children's ages as the teaching calls count them, from birthdays kept as "yyyy-MM-dd".
class PupilAges {
 public:
  // Whole months from `birthday` to the day `on` (both texts beginning "yyyy-MM-dd"); 0 on a
  // day before the birthday; nullopt when either is no real date. A birthday on a day that
  // the month of `on` does not have counts as reached on its last day.
  static std::optional<int64_t> months(const std::string& birthday, const std::string& on);
};

}  // namespace orvo::server::teach
