#pragma once

#include <cstdint>
#include <memory>

#include "framework/component/UIComponent.h"
#include "support/scene/StageScene.h"

namespace orvo::framework::component::test {

// A headless stage with a grey (0x808080) root system component of the stage's size, the
// drag service's hooks and drag layer in place, the theme at its initial values.
class VideoScene : public orvo::tests::StageScene {
 public:
  static constexpr uint32_t kGround = 0x808080;

  explicit VideoScene(int width = 480, int height = 360);

  // A component of class T at (x, y) of the given size, below the drag layer, refreshed.
  template <class T>
  std::shared_ptr<T> place(double x, double y, double w, double h) {
    auto c = std::make_shared<T>();
    c->moveTo(x, y);
    c->sizeChange(w, h);
    addBelowLayer(c);
    c->refresh();
    return c;
  }
  // Lets the drag service's quiet time after a drag pass.
  void quiet();
};

bool near(uint32_t actual, uint32_t expected, int tolerance = 8);

}  // namespace orvo::framework::component::test
