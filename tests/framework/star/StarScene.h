#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/component/UIComponent.h"
#include "framework/system/OrvoSystem.h"
#include "platform/headless/HeadlessStage.h"

namespace orvo::framework::component::test {

// A headless stage with a grey (0x808080) root system component of the stage's size. The theme
// starts from its initial values (ratio 1) and is put back afterwards.
class StarScene {
 public:
  static constexpr uint32_t kGround = 0x808080;

  explicit StarScene(int width = 400, int height = 300);
  ~StarScene();
  StarScene(const StarScene&) = delete;
  StarScene& operator=(const StarScene&) = delete;

  // A component of class T at (x, y) of the given size on the root, refreshed.
  template <class T>
  std::shared_ptr<T> add(double x, double y, double w, double h) {
    auto c = std::make_shared<T>();
    c->moveTo(x, y);
    c->sizeChange(w, h);
    root->addChild(c);
    c->refresh();
    return c;
  }

  // The rendered pixel as 0xRRGGBB.
  uint32_t rgb(double x, double y) {
    return stage.getPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
  }
  // Taps the stage point that is (x, y) in c's own coordinates.
  void tapAt(const UIComponent& c, double x, double y);
  // Writes a snapshot into $TAVELO_SHOT_DIR (the test temp folder when unset).
  bool shot(const std::string& name);

  platform::headless::HeadlessStage stage;
  std::shared_ptr<system::OrvoSystem> root;
};

// Whether the colour is within `tolerance` of `expected` in every channel.
bool near(uint32_t actual, uint32_t expected, int tolerance = 8);

}  // namespace orvo::framework::component::test
