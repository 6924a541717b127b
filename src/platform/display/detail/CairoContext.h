#pragma once

#include <cairo.h>

namespace orvo::platform::display::detail {

// Owns one cairo drawing context.
class CairoContext {
 public:
  explicit CairoContext(cairo_surface_t* target) : cr_(cairo_create(target)) {}
  ~CairoContext() { cairo_destroy(cr_); }
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;

  cairo_t* get() const { return cr_; }

 private:
  cairo_t* cr_;
};

// Saves the context's state and restores it at the end of the scope.
class CairoSave {
 public:
  explicit CairoSave(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~CairoSave() { cairo_restore(cr_); }
  CairoSave(const CairoSave&) = delete;
  CairoSave& operator=(const CairoSave&) = delete;

 private:
  cairo_t* cr_;
};

}  // namespace orvo::platform::display::detail
