#pragma once

#include <cairo.h>

namespace orvo::platform::display::detail {

// Owns one reference to a cairo pattern.
class CairoPattern {
 public:
  explicit CairoPattern(cairo_pattern_t* p) : p_(p) {}
  ~CairoPattern() { cairo_pattern_destroy(p_); }
  CairoPattern(const CairoPattern&) = delete;
  CairoPattern& operator=(const CairoPattern&) = delete;

  cairo_pattern_t* get() const { return p_; }

 private:
  cairo_pattern_t* p_;
};

}  // namespace orvo::platform::display::detail
