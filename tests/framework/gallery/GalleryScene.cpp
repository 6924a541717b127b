#include "GalleryScene.h"

#include "framework/component/Container.h"
#include "framework/system/Theme.h"

namespace orvo::framework::component::test {

GalleryScene::GalleryScene(int width, int height) : stage(width, height) {
  system::Theme::reset();
  Container::canScroll = true;
  root = std::make_shared<system::OrvoSystem>();
  root->sizeChange(width, height);
  root->refresh();
  stage.stage().addChild(root);
}

GalleryScene::~GalleryScene() {
  root->destory();
  stage.stage().removeChild(root.get());
  root.reset();
  system::Theme::reset();
  Container::canScroll = true;
}

void GalleryScene::swipe(double x, double y, double dx, double ms) {
  stage.drag({x, y}, {x + dx, y}, 5, ms / 5);
}

}  // namespace orvo::framework::component::test
