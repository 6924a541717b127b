#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"
#include "platform/input/EventDispatcher.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

// A horizontal swipe carousel: one item of `dataProvider` at a time in three recycled slots
// (left, centre, right), each a new instance of `classPath` as large as the viewer and centred
// vertically. Only the centre slot's x moves; the left slot sits `gap` pixels left of it, the
// right slot `gap` pixels right of it.
//
// Dragging: a press takes the app-wide scroll flag (Container::canScroll) so that no scroll
// area under the finger starts scrolling; the centre follows the finger (a third of the way
// past either end of the list); a release moves to the next or previous item when the finger
// moved faster than 0.05 mm per ms (Theme::dpi) or the centre passed half the width, and the
// centre then snaps to 0 in five equal per-frame steps. Once the finger moved more than 10
// pixels (at once on iOS) the slots take no input until the snap ends, so a drag never taps.
//
// The press, move and release behaviour sits in the "begin" slots of the events table, so a
// user's handlers of those kinds run after it.
class SlipViewer : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.SlipViewer";

  SlipViewer();
  ~SlipViewer() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // What each slot is: a class path or a class (made through Reflect::reflect). Dynamic
  // code reaches it as "classPath" (the name of the class's own path accessor in C++).
  Value slotClassPath = Value::null();
  // Properties applied to every new slot (setArgs).
  Value args = Value::null();
  std::shared_ptr<ArrayList> dataProvider;
  int32_t selectedIndex = 0;
  double gap = 0;
  // Run as (value of the centre slot, index) when a release leaves the first or the last
  // item in the centre.
  Value loadMoreData = Value::null();

  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  // Builds the three slots for selectedIndex (clamped into the list).
  void refresh() override;
  // Stops the snap, then the base's destruction.
  void destory() override;
  // Creates the list when there is none and inserts the item at `index` (-1: appends).
  // Nothing is shown until the next refresh.
  void addDataItem(const Value& item, int32_t index = -1);
  // Puts item `index` into `ui` (for subclasses): the carousel sets the slot's data to the
  // item when the index lies in the list and its value to null in every case.
  virtual void setItemValue(UIComponent& ui, int32_t index);
  // Runs after building and after every snap (for subclasses); nothing in the carousel.
  virtual void displayCurrent() {}

  const std::shared_ptr<UIComponent>& leftUI() const { return left_; }
  const std::shared_ptr<UIComponent>& centerUI() const { return center_; }
  const std::shared_ptr<UIComponent>& rightUI() const { return right_; }
  // The snap step in pixels per frame; 0 while no snap runs.
  double speed() const { return speed_; }
  bool snapping() const { return tick_ != 0; }

 protected:
  // Number of items (0 without a list).
  int32_t count() const;
  // Puts the left and right slots beside the centre.
  void placeSides();
  // Turns the slots one step towards the next item (the new right gets item index + 1) or the
  // previous one (the new left gets index - 1).
  void turnNext();
  void turnPrevious();
  // Starts the per-frame snap of the centre from its present x.
  void startSnap();
  void stopSnap();

 private:
  std::shared_ptr<UIComponent> makeSlot(int32_t index);
  void press(const Value& event);
  void drag(const Value& event);
  void release(const Value& event);
  void frame();
  double pointerX(const Value& event) const;

  std::shared_ptr<UIComponent> left_;
  std::shared_ptr<UIComponent> center_;
  std::shared_ptr<UIComponent> right_;
  bool dragging_ = false;
  double pressX_ = 0;
  double pressTime_ = 0;
  double speed_ = 0;
  platform::input::EventDispatcher::ListenerId tick_ = 0;
};

}  // namespace orvo::framework::component
