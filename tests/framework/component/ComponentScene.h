#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/component/UIComponent.h"
#include "support/scene/StageScene.h"

namespace orvo::framework::component::test {

// A headless stage with a root system component of the stage's size (white background), the
// drag layer on top of it, and the root's empty pointer handlers that let every pointer event
// pass the drag hooks. The theme and the drag service start from their initial state and are
// put back afterwards.
class ComponentScene : public orvo::tests::StageScene {
 public:
  explicit ComponentScene(int width = 400, int height = 400);

  // A component at (x, y) of the given size in `parent` (the root when null), filled with
  // `color`, refreshed; added below the drag layer when the parent is the root.
  template <class T = UIComponent>
  std::shared_ptr<T> add(double x, double y, double w, double h, uint32_t color,
                         UIComponent* parent = nullptr) {
    auto c = std::make_shared<T>();
    place(*c, x, y, w, h, color, parent);
    return c;
  }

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

using orvo::tests::utf8;

}  // namespace orvo::framework::component::test
