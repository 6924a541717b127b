/*
 * Builds and takes down the scene the layer tests run in, and helps them add pages and layers and
 * compare colours. Theme and drag manager hold static state, so both are reset before the root is
 * made and again after it is released. Pages go to the bottom of the root's children and layers to
 * the top, whatever the order of the calls.
 */
#include "LayerScene.h"

#include <cstdlib>

#include "framework/component/DragManager.h"
#include "framework/system/Theme.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::framework::system::test {

using platform::value::makeFunction;

LayerScene::LayerScene(int width, int height) : stage(width, height) {
  Theme::reset();
  component::DragManager::reset();
  root = std::make_shared<OrvoSystem>();
  root->sizeChange(width, height);
  Theme::applyStyle(u"metro", width, 160);
  root->refresh();
  stage.stage().addChild(root);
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

LayerScene::~LayerScene() {
  // The root is torn down and released while the stage member still exists.
  root->destory();
  stage.stage().removeChild(root.get());
  root.reset();
  component::DragManager::reset();
  Theme::reset();
}

// Needs a layer already owned by a shared_ptr, since shared_from_this throws bad_weak_ptr
// otherwise.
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

// Alpha is left out: 0xFFCCCCCC is near 0xCCCCCC. With tolerance 2 a channel of 0xCA still passes,
// but 0xC9 does not.
bool near(uint32_t argb, uint32_t expected, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((argb >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

std::string utf8(std::u16string_view s) { return platform::value::toUtf8(s); }

}  // namespace orvo::framework::system::test
