/*
 * Draws a shared pixel image through Cairo and keeps that image's list of viewers in step. Setting
 * data enters the bitmap in the data's shownBy_, and a change of data or the destructor takes it
 * out, so a pixel write can reach the bitmap as dataChanged. Painting uses the data's surface
 * directly, so no pixels are copied here.
 */
#include "platform/display/Bitmap.h"

#include <algorithm>

#include "platform/display/detail/CairoContext.h"
#include "platform/display/detail/CairoSurface.h"
#include "platform/display/detail/PaintContext.h"

namespace orvo::platform::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : smoothing_(smoothing) {
  setBitmapData(std::move(data));
}

Bitmap::~Bitmap() {
  if (data_) std::erase(data_->shownBy_, this);
}

std::u16string Bitmap::classPath() const { return u"orvo.platform.display.Bitmap"; }

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
  if (data == data_) return;
  // Must come before the move below: dropping the old pointer may destroy the data, and its list
  // with it.
  if (data_) std::erase(data_->shownBy_, this);
  data_ = std::move(data);
  if (data_) data_->shownBy_.push_back(this);
  invalidateContent();
}

void Bitmap::setSmoothing(bool on) {
  if (on == smoothing_) return;
  smoothing_ = on;
  invalidateContent();
}

void Bitmap::paintContent(detail::PaintContext& context) const {
  if (!data_ || context.alpha() <= 0) return;
  cairo_t* cr = context.cairo();
  detail::CairoSave save(cr);
  cairo_set_source_surface(cr, data_->surface().get(), 0, 0);
  cairo_pattern_t* p = cairo_get_source(cr);
  cairo_pattern_set_filter(p, smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  // Padding keeps the edge pixels solid when the bitmap is scaled.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_new_path(cr);
  // The padded source has colour beyond the image too, so without this clip the paint would spread
  // past the bitmap's edges.
  cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, context.alpha());
}

Rectangle Bitmap::opaqueBounds() const {
  if (!data_ || data_->transparent()) return {};
  return contentBounds();
}

Rectangle Bitmap::contentBounds() const {
  if (!data_) return {};
  return {0, 0, double(data_->width()), double(data_->height())};
}

}  // namespace orvo::platform::display
