#pragma once

#include <cairo.h>

#include "platform/text/TextFieldModel.h"
#include "platform/text/TextRect.h"

namespace orvo::platform::text::detail {

// How a field shows its selection and caret when painted.
struct TextPaintState {
  // The field has the keyboard focus: its selection is highlighted and, for an input field,
  // its caret drawn.
  bool focused = false;
  // The caret's blink phase (the caller's timer); only read while focused.
  bool caretOn = true;
  // Opacity the whole field is painted with (the display tree's accumulated alpha), 0..1.
  double alpha = 1;
};

// Paints a field's laid-out text into a Cairo context: the selection highlight behind the
// text, the text in its formats' colours, the caret on top. `originX`, `originY` place the
// field's top-left corner in the context's user space; `clip` (user space) limits what is
// drawn, together with the field's own bounds. Below full opacity the field is composed
// first and then painted at state.alpha, so overlapping glyphs do not darken. Painting reads the
// model and changes nothing in it, nor in the context's state (its save/restore are balanced).
class TextPainter {
 public:
  static constexpr uint32_t kSelectionColor = 0xB4D5FE;

  static void paint(cairo_t* cr, const TextFieldModel& model, double originX, double originY,
                    const TextRect& clip, const TextPaintState& state);
};

}  // namespace orvo::platform::text::detail
