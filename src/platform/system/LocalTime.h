#pragma once

namespace orvo::platform::system {

// The local-time fields of a date in the device's time zone. Every field is NaN for an
// invalid date.
struct LocalFields {
  double year = 0;          // full year
  double month = 0;         // 0 for January to 11
  double date = 1;          // day of the month, 1 to 31
  double hours = 0;         // 0 to 23
  double minutes = 0;       // 0 to 59
  double seconds = 0;       // 0 to 59
  double milliseconds = 0;  // 0 to 999
  double day = 0;           // week day, 0 for Sunday to 6
};

// Conversion between time values (milliseconds since 1970-01-01 00:00 UTC) and local-time
// fields, with the calendar rules of the system's date type: fields are truncated to whole
// numbers, out-of-range fields run on into the neighbouring units (day 0 is the last day of
// the month before, month -1 is December of the year before), and a time value beyond
// +-8.64e15 ms or built from a non-finite field is invalid (NaN). The time zone is the
// process's (TZ), read through the C library.
class LocalTime {
 public:
  // The local fields of `time`.
  static LocalFields fields(double time);
  // The time value of the local date and time given by these fields, or NaN. A local time
  // that a daylight-saving change skips is read with the offset from before the change; one
  // that occurs twice is the earlier instant.
  static double make(double year, double month, double date = 1, double hours = 0,
                     double minutes = 0, double seconds = 0, double milliseconds = 0);
  // Local time minus UTC at the instant `time`, in milliseconds (0 for an invalid time).
  static double offset(double time);
};

}  // namespace orvo::platform::system
