#pragma once

#include <memory>

#include "platform/display/InteractiveObject.h"
#include "platform/display/Point.h"
#include "platform/input/Event.h"

namespace orvo::platform::input {

// An event of one touch point (touch-point input mode: no gesture recognition). All kinds
// bubble. Coordinates as for MouseEvent.
class TouchEvent : public Event {
 public:
  static constexpr std::u16string_view TOUCH_BEGIN{u"touchBegin"};
  static constexpr std::u16string_view TOUCH_MOVE{u"touchMove"};
  static constexpr std::u16string_view TOUCH_END{u"touchEnd"};
  // The point was lifted over the object on which it began.
  static constexpr std::u16string_view TOUCH_TAP{u"touchTap"};
  static constexpr std::u16string_view TOUCH_OVER{u"touchOver"};
  static constexpr std::u16string_view TOUCH_OUT{u"touchOut"};

  TouchEvent(std::u16string_view type, int touchPointID, bool isPrimaryTouchPoint,
             display::Point stage, display::Point local);
  std::u16string classPath() const override;

  // Identifies the touch point from its begin to its end (as the backend numbers them).
  int touchPointID() const { return id_; }
  // The first point down while no other is: it also acts as the mouse.
  bool isPrimaryTouchPoint() const { return primary_; }
  double stageX() const { return stage_.x; }
  double stageY() const { return stage_.y; }
  double localX() const { return local_.x; }
  double localY() const { return local_.y; }
  std::shared_ptr<display::InteractiveObject> relatedObject() const { return related_.lock(); }
  void setRelatedObject(const std::shared_ptr<display::InteractiveObject>& o) { related_ = o; }

 private:
  int id_;
  bool primary_;
  display::Point stage_, local_;
  std::weak_ptr<display::InteractiveObject> related_;
};

}  // namespace orvo::platform::input
