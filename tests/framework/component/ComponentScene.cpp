/*
 * Builds the component test stage with its drag hooks and drag layer, and places components on it.
 */
#include "ComponentScene.h"

namespace orvo::framework::component::test {

ComponentScene::ComponentScene(int width, int height) : StageScene(width, height) {
  build({.dragHooks = true, .dragLayer = true});
}

void ComponentScene::place(UIComponent& c, double x, double y, double w, double h, uint32_t color,
                           UIComponent* parent) {
  c.moveTo(x, y);
  c.sizeChange(w, h);
  c.setBackgroundColor(color);
  c.refresh();
  // shared_from_this needs a component already owned by a shared_ptr, as add() makes it. Without a
  // parent it goes below the drag layer, which has to stay on top.
  auto shared = std::dynamic_pointer_cast<UIComponent>(c.shared_from_this());
  if (parent)
    parent->addChild(shared);
  else
    addBelowLayer(shared);
}

}  // namespace orvo::framework::component::test
