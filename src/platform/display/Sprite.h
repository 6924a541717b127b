#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace orvo::platform::display {

// A container with a vector drawing of its own, drawn under its children. The base of the
// components.
class Sprite : public DisplayObjectContainer {
 public:
  Sprite();
  ~Sprite() override;

  std::u16string classPath() const override;

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  void paintContent(detail::PaintContext& context) const override;
  Rectangle contentBounds() const override;
  Rectangle opaqueBounds() const override;
  // What the drawing covers (fills at any alpha and strokes), not its bounding box.
  bool hitTestContent(Point local) const override;

 private:
  Graphics graphics_;
};

}  // namespace orvo::platform::display
