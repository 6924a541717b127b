#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace orvo::platform::display {

// A vector drawing without children and without input of its own: a pointer on it targets
// the nearest interactive ancestor.
class Shape : public DisplayObject {
 public:
  Shape();
  ~Shape() override;

  std::u16string classPath() const override;

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  void paintContent(detail::PaintContext& context) const override;
  Rectangle contentBounds() const override;
  Rectangle opaqueBounds() const override;
  bool hitTestContent(Point local) const override;

 private:
  Graphics graphics_;
};

}  // namespace orvo::platform::display
