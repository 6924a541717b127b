#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
}
namespace orvo::framework::icon {
class Icon;
}

namespace orvo::teacher::course::detail {

// A pupil's tile in the lesson page's grid: the portrait (field itemIconField of `data`;
// the default portrait when it is missing or empty) with the name (itemLabelField) below it,
// and a tick box at the top-right corner that shows only while the tile is selectable. Data
// that is a text or a number shows as the caption alone.
//
// A tap on a selectable tile flips its tick ("images/selected2.png" unticked,
// "images/radioButtonCheck.png" ticked), reports the value change and runs clickComplete
// with the tile; on any other tile it runs clickFun with the tile. The tap is taken from the
// platform's click of the tile, in its own slot of the events table.
class StudentItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.detail.StudentItem";
  static constexpr std::u16string_view kUnticked = u"images/selected2.png";
  static constexpr std::u16string_view kTicked = u"images/radioButtonCheck.png";

  StudentItem();
  ~StudentItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  Value clickFun = Value::null();
  Value clickComplete = Value::null();
  std::u16string itemIconField = u"icon";
  std::u16string itemLabelField = u"label";
  // The key of the record's id, kept for the caller; the tile does not read it.
  std::u16string itemValueField = u"value";
  std::u16string iconDirection = u"bottom";
  uint32_t fontColor;
  int32_t fontSize;

  // Shows the tick box (unticked unless ticked before) or hides it.
  void setCanSelect(bool on);
  bool selectable() const { return canSelect_; }

  void refresh() override;
  bool sizeChange(double w, double h) override;
  // Whether the tick shows ticked.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Ticked for true, unticked for anything else; no change is reported.
  void setValue(const Value& v, bool oneLevel = true) override;

  const std::shared_ptr<framework::icon::Icon>& iconUI() const { return iconUI_; }
  const std::shared_ptr<framework::component::Image>& tick() const { return tick_; }

 protected:
  void beginClick(const Value& ui, const Value& event);

 private:
  void layout();

  bool canSelect_ = false;
  bool ticked_ = false;
  std::shared_ptr<framework::icon::Icon> iconUI_;
  std::shared_ptr<framework::component::Image> tick_;
};

}  // namespace orvo::teacher::course::detail
