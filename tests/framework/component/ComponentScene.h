#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/component/DragManager.h"
#include "framework/component/UIComponent.h"
#include "framework/system/OrvoSystem.h"
#include "platform/headless/HeadlessStage.h"

namespace orvo::framework::component::test {

// A headless stage with a root system component of the stage's size (white background), the
// drag layer on top of it, and the root's empty pointer handlers that let every pointer event
// pass the drag hooks. The theme and the drag service start from their initial state and are
// put back afterwards.
class ComponentScene {
 public:
  explicit ComponentScene(int width = 400, int height = 400);
  ~ComponentScene();
  ComponentScene(const ComponentScene&) = delete;
  ComponentScene& operator=(const ComponentScene&) = delete;

  // A component at (x, y) of the given size in `parent` (the root when null), filled with
  // `color`, refreshed; added below the drag layer when the parent is the root.
  template <class T = UIComponent>
  std::shared_ptr<T> add(double x, double y, double w, double h, uint32_t color,
                         UIComponent* parent = nullptr) {
    auto c = std::make_shared<T>();
    place(*c, x, y, w, h, color, parent);
    return c;
  }

  // Renders and answers the pixel as 0xAARRGGBB.
  uint32_t pixel(int x, int y) { return stage.getPixel(x, y); }

  platform::headless::HeadlessStage stage;
  std::shared_ptr<system::OrvoSystem> root;
  std::shared_ptr<DragManager> layer;

 private:
  void place(UIComponent& c, double x, double y, double w, double h, uint32_t color,
             UIComponent* parent);
};

// Records "who:what" lines in order.
struct EventLog {
  std::vector<std::string> lines;
  void add(const std::string& line) { lines.push_back(line); }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

std::string utf8(std::u16string_view s);

}  // namespace orvo::framework::component::test
