#pragma once

#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::platform::value {
class ClassInfo;
}

namespace orvo::framework::component {

// A plain component (not a container) that makes every child component exactly as large as
// itself: panels that lie on top of each other and are switched by visibility. Children are
// added and removed with the display tree's own operations; adding one does not size it,
// and a child's own size change does not lay the group out again.
class Group : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Group";

  Group();
  ~Group() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The base refresh (skin), then layout().
  void refresh() override;
  // The base's; when the size changed, layout(). Answers whether it changed.
  bool sizeChange(double w, double h) override;

 protected:
  // Every child component, first to last, gets sizeChange(width, height); nothing without
  // children.
  virtual void layout();
};

}  // namespace orvo::framework::component
