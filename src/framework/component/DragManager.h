#pragma once

#include <memory>
#include <string>

#include "framework/component/UIComponent.h"
#include "platform/display/Point.h"

namespace orvo::framework::component {

// The drag service: moves one component at a time with the mouse or a touch point, confined
// to the component's dragBounds, finds drop targets under the pointer, and after a drag that
// moved more than 2 pixels makes every component's dispatch drop input for 100 ms, so that
// the end of a drag is not taken for a tap.
//
// It is at once the drag layer (the one instance: a transparent component, background and
// border off, that the root system component makes as its topmost layer; a component without
// a parent is put on it while dragged) and a set of static operations. It registers no
// listener of its own: moves and ends arrive through the drag hooks of the components'
// dispatch (UIComponent::eventHander), which the root passes for every pointer event.
//
// The drag follows the pointer events: each move of the dragging pointer places the
// component so that it keeps its offset to the pointer, clamped into dragBounds. A touch drag
// follows only the touch point that started it and ends only with that point's end; a mouse
// drag takes only mouse events. Times come from the main loop's monotonic clock, so setting
// the wall clock back never freezes input.
class DragManager : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.DragManager";

  static constexpr int NO_DRAG = 0;
  static constexpr int MOUSE_DRAGING = 1;
  static constexpr int TOUCH_DRAGING = 2;
  // Input stays dropped this long after a drag that moved (milliseconds).
  static constexpr double kQuietTimeMs = 100;
  // A drag that ends within this distance of its start (pixels, in x and in y) suppresses
  // nothing.
  static constexpr double kStillDistance = 2;

  // The drag layer. A second one raises IllegalOperationError "DragManager不可重复初始化".
  DragManager();
  ~DragManager() override;

  std::u16string classPath() const override;

  // The drag layer, or null while none exists.
  static DragManager* layer();

  // Starts dragging target from a mouse or touch event (other values start nothing). Nothing
  // for null or for the component already dragged; a drag of another component is ended
  // first. A target without a parent is put on the drag layer; without a drag layer such a
  // target is not dragged (a trace line says so). The event goes no further.
  static void startDrag(const std::shared_ptr<UIComponent>& target, const Value& event);
  // Ends the drag on an event of its own kind (mouse for a mouse drag, the same touch point
  // for a touch drag): runs the drop target's dragDrop (when the dragged component is drop
  // enabled) and the component's dragEnd, takes it off the drag layer and starts the quiet
  // time when it moved. The event goes no further.
  static void stopDrag(const Value& event);

  static int dragState();
  // The component being dragged, null when none (or when it is gone).
  static std::shared_ptr<UIComponent> currentDragTarget();
  // Until when input is dropped, in milliseconds of the monotonic clock; 0 when no drag has
  // moved since the last still one.
  static double dragEndTime();
  // Whether a component's dispatch drops the event now: no drag is running and the clock is
  // at or before dragEndTime.
  static bool inputSuppressed();

  // Forgets every drag and the quiet time (tests and the root's tear-down: the state is
  // process-wide).
  static void reset();

 private:
  friend class UIComponent;

  // One move (the hook of mouse and touch moves): places the dragged component, runs its
  // draging and, for a drop-enabled one, the dragOver of the drop target under the pointer.
  static void draging(const Value& event);
  // The hook of a release outside the root system component (a mouse event of the primary
  // pointer): ends a mouse drag, and also a touch drag of the primary touch point, which is
  // the same finger and whose touch end reached no component.
  static void releasedOutside(const Value& event);
  // Ends the running drag with `event` whatever its kind: drop, dragEnd, layer, quiet time.
  static void endDrag(const Value& event, platform::display::Point end);
  // The nearest component at or above `from` whose handler `kind` is set; null at the root
  // system component or the top of the tree.
  static std::shared_ptr<UIComponent> dropTarget(const platform::display::DisplayObject* from,
                                                 std::u16string_view kind);
  static void follow(UIComponent& target, platform::display::Point stage);
};

}  // namespace orvo::framework::component
