#pragma once

#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::system {

// A component that only stands in for something else while it is dragged: the pop-up
// window's drag strip over the window's top edge. It has no behaviour beyond the base
// component's.
class DragProxy : public component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.DragProxy";

  DragProxy() = default;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
};

}  // namespace orvo::framework::system
