#pragma once

#include <string_view>

namespace orvo::teacher {

// The mobile numbers teachers and managers type for parents.
class MobileNumber {
 public:
  MobileNumber() = delete;

  // Exactly eleven characters: "1", one of 3, 4, 5, 7 and 8, then nine digits.
  static bool valid(std::u16string_view text);
};

}  // namespace orvo::teacher
