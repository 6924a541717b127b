#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace orvo::platform::display {

// Shows a BitmapData at (0, 0) of its local space, one local unit per pixel. Several bitmaps
// may show the same data; a change of the pixels redraws all of them. Like a Shape it takes
// no input of its own.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true);
  ~Bitmap() override;

  std::u16string classPath() const override;

  const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
  void setBitmapData(std::shared_ptr<BitmapData> data);
  // Bilinear filtering when the bitmap is drawn scaled; off: nearest pixel.
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool on);

  void paintContent(detail::PaintContext& context) const override;
  Rectangle contentBounds() const override;
  // All of it for data without transparency.
  Rectangle opaqueBounds() const override;

 private:
  friend class BitmapData;
  void dataChanged() { invalidateContent(); }

  std::shared_ptr<BitmapData> data_;
  bool smoothing_;
};

}  // namespace orvo::platform::display
