#include "LayerScene.h"

namespace orvo::framework::system::test {

LayerScene::LayerScene(int width, int height) : StageScene(width, height) {
  build({.style = u"metro", .dragHooks = true});
}

void LayerScene::place(component::UIComponent& layer) {
  layer.setWidth(root->width());
  layer.setHeight(root->height());
  layer.refresh();
  root->addChild(std::dynamic_pointer_cast<component::UIComponent>(layer.shared_from_this()));
}

std::shared_ptr<component::UIComponent> LayerScene::addPage(double x, double y, double w, double h,
                                                            uint32_t color) {
  auto page = std::make_shared<component::UIComponent>();
  page->moveTo(x, y);
  page->sizeChange(w, h);
  page->setBackgroundColor(color);
  page->refresh();
  root->addChildAt(page, 0);
  return page;
}

bool near(uint32_t argb, uint32_t expected, int tolerance) {
  return orvo::tests::colorsNear(argb, expected, tolerance);
}

}  // namespace orvo::framework::system::test
