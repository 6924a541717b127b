#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::teacher::perform {

// The pupil column of the performance register: one portrait toggle (ImageRaidoButton, as
// wide as the column, 120 design pixels high) per pupil the server offers for rating in the
// lesson (`data`, a CoursePlan), every one ticked at first. Scrolls vertically.
class StudentSelect : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.StudentSelect";
  static constexpr double kWidth = 145;  // design pixels
  static constexpr uint32_t kBackground = 0xF8F9FB;

  StudentSelect();
  ~StudentSelect() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The pupils shown (LessonPupil records), in order; null before the first reply.
  std::shared_ptr<framework::ArrayList> students;

  // Removes every toggle and asks the server for the lesson's pupils; the reply goes to
  // myRefresh. A network failure leaves the column empty without a message.
  void refresh() override;
  // Shows `list` (kept as `students`): one ticked toggle per record, in list order.
  void myRefresh(const Value& list);
  // Null while the column shows no toggle; else a new list of the ticked pupils' records,
  // top to bottom (possibly empty).
  Value selectedItems() const;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Ticks the toggles whose pupil record is in `list` (the very objects) and unticks the
  // others; null unticks all.
  void setValue(const Value& list, bool oneLevel = true) override;
};

}  // namespace orvo::teacher::perform
