#include "ComponentScene.h"

#include "framework/system/Theme.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {

using platform::value::makeFunction;
using system::Theme;

ComponentScene::ComponentScene(int width, int height) : stage(width, height) {
  Theme::reset();
  DragManager::reset();
  root = std::make_shared<system::OrvoSystem>();
  root->sizeChange(width, height);
  root->refresh();
  stage.stage().addChild(root);
  layer = std::make_shared<DragManager>();
  layer->sizeChange(width, height);
  root->addChild(layer);
  auto nothing = makeFunction([] {});
  root->setMouseMove(nothing);
  root->setTouchMove(nothing);
  root->setMouseOut(nothing);
  root->setTouchOut(nothing);
  root->setMouseUp(nothing);
  root->setTouchEnd(nothing);
  root->setMouseDown(nothing);
  root->setTouchBegin(nothing);
  root->setReleaseOutside(nothing);
}

ComponentScene::~ComponentScene() {
  root->destory();
  layer.reset();
  stage.stage().removeChild(root.get());
  root.reset();
  DragManager::reset();
  Theme::reset();
}

void ComponentScene::place(UIComponent& c, double x, double y, double w, double h, uint32_t color,
                           UIComponent* parent) {
  c.moveTo(x, y);
  c.sizeChange(w, h);
  c.setBackgroundColor(color);
  c.refresh();
  auto shared = std::dynamic_pointer_cast<UIComponent>(c.shared_from_this());
  if (parent)
    parent->addChild(shared);
  else
    root->addChildAt(shared, root->getChildIndex(layer.get()));
}

std::string utf8(std::u16string_view s) { return platform::value::toUtf8(s); }

}  // namespace orvo::framework::component::test
