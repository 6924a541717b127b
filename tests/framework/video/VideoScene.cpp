/*
 * Sets up the stage that the video tests draw on and relays full-screen events through its
 * component tree. The constructor builds the root with its drag layer and then slips the pop-up
 * layer in; pages added later go beneath both. forwardFullScreen has to be called before the
 * events it should relay.
 */
#include "VideoScene.h"

#include <vector>

#include "framework/component/DragManager.h"
#include "framework/system/PopUp.h"
#include "platform/input/FullScreenEvent.h"

namespace orvo::framework::component::test {

VideoScene::VideoScene(int width, int height) : StageScene(width, height) {
  build({.background = kGround, .dragHooks = true, .dragLayer = true});
  popUp = std::make_shared<system::PopUp>();
  popUp->sizeChange(width, height);
  popUp->refresh();
  addBelowLayer(popUp);
}

void VideoScene::addPage(const std::shared_ptr<UIComponent>& c) {
  // Taking the pop-up's own index puts the page directly beneath it, so a later page covers
  // earlier ones.
  root->addChildAt(c, root->getChildIndex(popUp.get()));
}

void VideoScene::quiet() { stage.advance(DragManager::kQuietTimeMs + 50); }

void VideoScene::forwardFullScreen() {
  stage.stage().addEventListener(
      platform::input::FullScreenEvent::FULL_SCREEN, [this](platform::input::Event& e) {
        auto* full = dynamic_cast<platform::input::FullScreenEvent*>(&e);
        const platform::value::Value event(std::static_pointer_cast<platform::value::Instance>(
            std::make_shared<platform::input::FullScreenEvent>(full->fullScreen())));
        // A handler runs before its component's children are read, so children it adds are visited
        // too.
        std::vector<std::shared_ptr<UIComponent>> pending{root};
        while (!pending.empty()) {
          auto ui = pending.back();
          pending.pop_back();
          if (!ui->fullScreen().isNullish()) ui->executeEvent(ui->fullScreen(), event);
          for (int i = 0; i < ui->numChildren(); ++i)
            if (auto c = std::dynamic_pointer_cast<UIComponent>(ui->getChildAt(i)))
              pending.push_back(c);
        }
      });
}

bool near(uint32_t actual, uint32_t expected, int tolerance) {
  return orvo::tests::colorsNear(actual, expected, tolerance);
}

}  // namespace orvo::framework::component::test
