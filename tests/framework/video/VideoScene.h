#pragma once

#include <cstdint>
#include <memory>

#include "framework/component/UIComponent.h"
#include "support/scene/StageScene.h"

namespace orvo::framework::system {
class PopUp;
}

namespace orvo::framework::component::test {

// A headless stage with a grey (0x808080) root system component of the stage's size, the
// anchored pop-up layer and the drag service's layer on top of it (the drag hooks in place),
// the theme at its initial values.
class VideoScene : public orvo::tests::StageScene {
 public:
  static constexpr uint32_t kGround = 0x808080;

  explicit VideoScene(int width = 480, int height = 360);

  // A component of class T at (x, y) of the given size, below the layers, refreshed.
  template <class T>
  std::shared_ptr<T> place(double x, double y, double w, double h) {
    auto c = std::make_shared<T>();
    c->moveTo(x, y);
    c->sizeChange(w, h);
    addPage(c);
    c->refresh();
    return c;
  }
  // Adds `c` to the root below the layers.
  void addPage(const std::shared_ptr<UIComponent>& c);
  // Lets the drag service's quiet time after a drag pass.
  void quiet();
  // Hands the stage's full-screen changes to the components' fullScreen handlers, as the
  // main class does.
  void forwardFullScreen();

  std::shared_ptr<system::PopUp> popUp;
};

bool near(uint32_t actual, uint32_t expected, int tolerance = 8);

}  // namespace orvo::framework::component::test
