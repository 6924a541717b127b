#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/component/UIComponent.h"
#include "support/scene/StageScene.h"

namespace orvo::framework::component::test {

// A headless stage with a white root system component of the stage's size. The theme starts
// from its initial values (ratio 1) and is put back afterwards.
class ChoiceScene : public orvo::tests::StageScene {
 public:
  explicit ChoiceScene(int width = 400, int height = 300);
};

// Whether the colour is within `tolerance` of `expected` in every channel.
bool near(uint32_t actual, uint32_t expected, int tolerance = 8);

}  // namespace orvo::framework::component::test
