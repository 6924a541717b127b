#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/DragManager.h"
#include "framework/component/UIComponent.h"
#include "framework/system/OrvoSystem.h"
#include "platform/headless/HeadlessStage.h"

namespace orvo::tests {

// What the headless scenes of the tests share: a headless stage holding a root system
// component of the stage's size, the theme starting from its initial state. A scene derives
// from it, does what must come before the root is made, then calls build(); tearDown() (the
// destructor's, unless the scene calls it earlier to order its own clean-up after it) takes
// the root off the stage and puts the process-wide state back.
class StageScene {
 public:
  struct Setup {
    // The root's fill; the component's own default when unset.
    std::optional<uint32_t> background = std::nullopt;
    // A theme style applied for the stage's width at 160 dpi before the root's first refresh
    // (as the root applies it at start-up); none when empty.
    std::u16string style = {};
    // Resets the drag service at both ends and gives the root empty pointer handlers, so that
    // every pointer event passes the drag hooks.
    bool dragHooks = false;
    // A drag layer of the stage's size on top of the root (`layer`).
    bool dragLayer = false;
  };

  StageScene(const StageScene&) = delete;
  StageScene& operator=(const StageScene&) = delete;

  // A component of class T at (x, y) of the given size added on top of the root, then
  // refreshed. Scenes with an add of their own hide this one.
  template <class T>
  std::shared_ptr<T> add(double x, double y, double w, double h) {
    auto c = std::make_shared<T>();
    c->moveTo(x, y);
    c->sizeChange(w, h);
    root->addChild(c);
    c->refresh();
    return c;
  }

  // Renders and answers the pixel as 0xAARRGGBB.
  uint32_t pixel(int x, int y) { return stage.getPixel(x, y); }
  // The rendered pixel as 0xRRGGBB.
  uint32_t rgb(double x, double y);
  // Taps the stage point that is (x, y) in c's own coordinates.
  void tapAt(const framework::component::UIComponent& c, double x, double y);
  // Writes a snapshot into $TAVELO_SHOT_DIR (the test temp folder when unset).
  bool shot(const std::string& name);

  platform::headless::HeadlessStage stage;
  std::shared_ptr<framework::system::OrvoSystem> root;
  // Null unless the setup asked for a drag layer.
  std::shared_ptr<framework::component::DragManager> layer;

 protected:
  StageScene(int width, int height);
  ~StageScene();

  void build(const Setup& setup);
  // Idempotent.
  void tearDown();
  // Adds `c` to the root just below the drag layer (on top when there is none).
  void addBelowLayer(const std::shared_ptr<framework::component::UIComponent>& c);

 private:
  int width_;
  int height_;
  bool dragHooks_ = false;
};

// Whether each colour channel of `actual` is within `tolerance` of `expected` (alpha ignored).
bool colorsNear(uint32_t actual, uint32_t expected, int tolerance);

std::string utf8(std::u16string_view s);

}  // namespace orvo::tests
