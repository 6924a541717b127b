#pragma once

#include <string>
#include <string_view>

struct UCollator;

namespace orvo::platform::locale {

// A locale's collation: how that locale orders texts for sorting. Owns its ICU collator.
// Comparing does not change the collator, so one instance may be shared.
class Collator {
 public:
  // The collation of `localeId` (an ICU locale id such as "zh_CN"); ICU falls back to a
  // parent locale or to the root collation when it has none of its own. With `numeric`,
  // a run of decimal digits compares by its numeric value ("第9课" before "第10课").
  Collator(const std::string& localeId, bool numeric);
  ~Collator();
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  // −1, 0 or 1 as `a` sorts before, with or after `b`. Ill-formed UTF-16 (a lone surrogate)
  // compares like any other unit. Without a collator (ICU could not open one) texts compare by
  // their UTF-16 units.
  int compare(std::u16string_view a, std::u16string_view b) const;

  // The shared sorting collation: the device locale's (DeviceLocale::name()), numeric,
  // made on first use and kept for the life of the program.
  static const Collator& sorting();

 private:
  UCollator* handle_ = nullptr;
};

}  // namespace orvo::platform::locale
