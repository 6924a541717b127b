#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/component/UIComponent.h"
#include "support/scene/StageScene.h"

namespace orvo::framework::component::test {

// A headless stage with a grey (0x808080) root system component of the stage's size. The theme
// starts from its initial values (ratio 1) and is put back afterwards.
class StarScene : public orvo::tests::StageScene {
 public:
  static constexpr uint32_t kGround = 0x808080;

  explicit StarScene(int width = 400, int height = 300);
};

// Whether the colour is within `tolerance` of `expected` in every channel.
bool near(uint32_t actual, uint32_t expected, int tolerance = 8);

}  // namespace orvo::framework::component::test
