#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::manager::classroom {

// One time slot of a classroom: its start at the left half and its end at the right half,
// each a centred text that is "" or "HH:mm", with a divider between them and a line along
// the bottom. The value is the slot text "HH:mm-HH:mm".
//
// An editable row opens the hour and minute wheels when a half is tapped: across the bottom
// of the screen on the anchored pop-up layer, starting at the half's time or, for an empty
// half, at the time now; every turn of a wheel writes its "HH:mm" into the half, so a picker
// closed untouched leaves the half as it was. A row that is not editable ignores taps.
//
// Sizes are pixels; the row is laid out at refresh and at each size change.
class TimeItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.classroom.TimeItem";
  static constexpr uint32_t kLineColor = 0xE9E8E8;

  TimeItem();
  ~TimeItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  bool editable = true;
  uint32_t fontColor;
  int32_t fontSize;

  // The message a slot fails with, "" when it passes: both halves empty pass; then an empty
  // start, an empty end, equal halves, a start after the end (compared as texts, which for
  // two "HH:mm" is the time order).
  static std::u16string check(std::u16string_view start, std::u16string_view end);

  void refresh() override;
  bool sizeChange(double w, double h) override;
  // Splits a slot text at its first "-" into the two halves (a missing end shows as empty);
  // null or "" changes nothing.
  void setValue(const Value& obj, bool oneLevel = true) override;
  // Null when both halves are empty, else start + "-" + end (one side may be empty).
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // check() of the halves; a failure shows its message when `showtip`.
  bool validate(bool showtip = true) override;

  std::u16string start() const { return start_; }
  std::u16string end() const { return end_; }
  // Shows the wheels for the start (true) or the end half; nothing when not editable.
  void choose(bool startHalf);

  const std::shared_ptr<framework::component::Label>& startLabel() const { return startLabel_; }
  const std::shared_ptr<framework::component::Label>& endLabel() const { return endLabel_; }

 protected:
  void _drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) override;

 private:
  void show();
  void layout();
  void setHalf(bool startHalf, std::u16string text);

  std::u16string start_;
  std::u16string end_;
  std::shared_ptr<framework::component::Label> startLabel_;
  std::shared_ptr<framework::component::Label> endLabel_;
};

}  // namespace orvo::teacher::manager::classroom
