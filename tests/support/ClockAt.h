#pragma once

#include <utility>

#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Value.h"

namespace orvo::tests {

// A local date and time as a date value, the month from 1.
inline platform::value::Value localDate(double y, double m, double d, double h = 0, double mi = 0) {
  return platform::value::Value(
      platform::value::Date{platform::system::LocalTime::make(y, m - 1, d, h, mi)});
}

// Stops the device clock at a date while alive.
class ClockAt {
 public:
  explicit ClockAt(const platform::value::Value& date)
      : previous_(platform::system::WallClock::setSource([t = date.asDate().time] { return t; })) {}
  ~ClockAt() { platform::system::WallClock::setSource(std::move(previous_)); }
  ClockAt(const ClockAt&) = delete;
  ClockAt& operator=(const ClockAt&) = delete;

 private:
  platform::system::WallClock::Source previous_;
};

}  // namespace orvo::tests
