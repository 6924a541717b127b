/*
 * Draws one laid-out text field through Cairo and Pango. The clips are set first, then each
 * visible line is drawn as selection rectangles followed by its glyphs, and the caret comes last.
 * Line positions come from the model and its layout, relative to the field's top-left corner once
 * the context is translated.
 */
#include "platform/text/detail/TextPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/text/detail/TextLayout.h"

namespace orvo::platform::text::detail {

namespace {

void setColor(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

}  // namespace

void TextPainter::paint(cairo_t* cr, const TextFieldModel& model, double originX, double originY,
                        const TextRect& clip, const TextPaintState& state) {
  const double alpha = std::clamp(state.alpha, 0.0, 1.0);
  // Written as a negated test so that a NaN alpha, which passes through clamp unchanged, also
  // paints nothing.
  if (!(alpha > 0)) return;
  const TextLayout& layout = model.layout();
  cairo_save(cr);
  // This clip is in the caller's user space, so it has to be applied before the translate; the
  // field's own bounds then intersect with it.
  cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
  cairo_clip(cr);
  cairo_translate(cr, originX, originY);
  cairo_rectangle(cr, 0, 0, model.width(), model.height());
  cairo_clip(cr);
  const bool group = alpha < 1;
  if (group) cairo_push_group(cr);

  const double ox = model.textOriginX(), oy = model.textOriginY();
  const bool input = model.type() == TextFieldType::Input;
  const int32_t selBegin = model.selectionBeginIndex(), selEnd = model.selectionEndIndex();
  const bool showSelection = state.focused && selBegin != selEnd && (model.selectable() || input);

  const auto& lines = layout.lines();
  for (size_t k = 0; k < lines.size(); ++k) {
    const LineBox& box = lines[k];
    const double top = oy + box.top;
    // Relies on line tops not decreasing with k: the first line at or below the bottom edge ends
    // the loop, while lines wholly above the field are only skipped.
    if (top >= model.height()) break;
    if (top + box.height <= 0) continue;
    if (showSelection) {
      setColor(cr, kSelectionColor);
      for (const auto& [x1, x2] : layout.spans(static_cast<int32_t>(k), selBegin, selEnd)) {
        cairo_rectangle(cr, ox + x1, top, x2 - x1, box.height);
      }
      cairo_fill(cr);
    }
    // Runs carry their own colours; black is the fallback Pango never needs here.
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Pango draws a layout line from its baseline, hence the ascent added to the top.
    cairo_move_to(cr, ox + box.origin, top + box.ascent);
    pango_cairo_show_layout_line(cr, layout.pangoLine(static_cast<int32_t>(k)));
    cairo_new_path(cr);
  }

  if (state.focused && state.caretOn && input && selBegin == selEnd) {
    const TextRect caret = model.caretBounds();
    const int32_t at = model.caretIndex();
    // The caret takes the colour of the character before it: at index 5 that is character 4, and
    // at index 0 it falls back to character 0.
    const TextFormat f = model.getTextFormat(std::max(0, at - 1), std::max(0, at - 1));
    setColor(cr, f.color.value_or(0));
    // One whole device pixel wide at any scale, so the caret stays crisp.
    double x = caret.x, y = caret.y;
    cairo_user_to_device(cr, &x, &y);
    // At scale 1.5 a caret at x 10.3 lands on device 15.45, is floored to 15 and goes back to 10,
    // with a width of 1 / 1.5 user units.
    x = std::floor(x);
    double w = 1, h = 0;
    cairo_device_to_user(cr, &x, &y);
    cairo_device_to_user_distance(cr, &w, &h);
    cairo_rectangle(cr, x, caret.y, w, caret.height);
    cairo_fill(cr);
  }
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

}  // namespace orvo::platform::text::detail
