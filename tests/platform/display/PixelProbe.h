/*
 * Compares rendered pixels with expected colours channel by channel and, on a mismatch, reports
 * both as padded hex text.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// Pixel comparisons for render tests: colours as 0xAARRGGBB, each channel within `tolerance`.
inline std::string argbText(uint32_t c) {
  // The width applies only to the next output, so it's set after the prefix.
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << c;
  return s.str();
}

inline ::testing::AssertionResult colorNear(uint32_t actual, uint32_t expected, int tolerance = 3) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (actual >> shift) & 255, e = (expected >> shift) & 255;
    // A difference equal to the tolerance passes; 0 demands an exact match, alpha included.
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure() << argbText(actual) << " is not " << argbText(expected)
                                           << " (tolerance " << tolerance << ")";
  }
  return ::testing::AssertionSuccess();
}
