#pragma once

#include <memory>

#include "platform/display/InteractiveObject.h"
#include "platform/display/Point.h"
#include "platform/input/Event.h"

namespace orvo::platform::input {

// A pointer event of the mouse (or of the touch point that acts as the mouse). All kinds
// bubble. Coordinates: stageX/stageY in stage pixels, localX/localY in the target's local
// space at the moment of dispatch.
class MouseEvent : public Event {
 public:
  static constexpr std::u16string_view CLICK{u"click"};
  static constexpr std::u16string_view MOUSE_DOWN{u"mouseDown"};
  static constexpr std::u16string_view MOUSE_UP{u"mouseUp"};
  static constexpr std::u16string_view MOUSE_MOVE{u"mouseMove"};
  static constexpr std::u16string_view MOUSE_OVER{u"mouseOver"};
  static constexpr std::u16string_view MOUSE_OUT{u"mouseOut"};
  static constexpr std::u16string_view MOUSE_WHEEL{u"mouseWheel"};
  static constexpr std::u16string_view RIGHT_CLICK{u"rightClick"};
  // The press began on the target and was released outside it.
  static constexpr std::u16string_view RELEASE_OUTSIDE{u"releaseOutside"};

  MouseEvent(std::u16string_view type, display::Point stage, display::Point local,
             bool buttonDown = false, int delta = 0);
  std::u16string classPath() const override;

  double stageX() const { return stage_.x; }
  double stageY() const { return stage_.y; }
  double localX() const { return local_.x; }
  double localY() const { return local_.y; }
  bool buttonDown() const { return buttonDown_; }
  // Wheel steps (positive: away from the user).
  int delta() const { return delta_; }
  // For over/out: the object the pointer came from or goes to (null when none).
  std::shared_ptr<display::InteractiveObject> relatedObject() const { return related_.lock(); }
  void setRelatedObject(const std::shared_ptr<display::InteractiveObject>& o) { related_ = o; }

 private:
  display::Point stage_, local_;
  bool buttonDown_;
  int delta_;
  std::weak_ptr<display::InteractiveObject> related_;
};

}  // namespace orvo::platform::input
