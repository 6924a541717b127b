#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"
#include "framework/system/OrvoSystem.h"
#include "platform/headless/HeadlessStage.h"

namespace orvo::framework::system::test {

// A headless stage holding a root system component of the stage's size with the theme's
// style applied for that width (as the root applies it at start-up), and the root's empty
// pointer handlers that let every pointer event pass the drag hooks. Layers are made by the
// tests and added with `addLayer`, bottom first. The theme is put back afterwards.
class LayerScene {
 public:
  explicit LayerScene(int width = 720, int height = 1280);
  ~LayerScene();
  LayerScene(const LayerScene&) = delete;
  LayerScene& operator=(const LayerScene&) = delete;

  // Sizes the layer as the root, refreshes it and adds it on top, as the root does.
  template <class T>
  std::shared_ptr<T> addLayer(std::shared_ptr<T> layer) {
    place(*layer);
    return layer;
  }
  // A plain component filled with `color` at (x, y), refreshed, on the root below the layers
  // (a stand-in for a page).
  std::shared_ptr<component::UIComponent> addPage(double x, double y, double w, double h,
                                                  uint32_t color);
  // Renders and answers the pixel as 0xAARRGGBB.
  uint32_t pixel(int x, int y) { return stage.getPixel(x, y); }

  platform::headless::HeadlessStage stage;
  std::shared_ptr<OrvoSystem> root;

 private:
  void place(component::UIComponent& layer);
};

// 0xRRGGBB of a rendered pixel, within `tolerance` per channel of `expected`.
bool near(uint32_t argb, uint32_t expected, int tolerance = 2);

std::string utf8(std::u16string_view s);

}  // namespace orvo::framework::system::test
