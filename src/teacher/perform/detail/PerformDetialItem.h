#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::perform::detail {

// The card of one recorded performance (`data`, a PerformRecord): the date badge (month and
// day), then a framed box with the lesson's title, the ratings with thumbs, the teacher's
// comment with its pictures (a tap opens the gallery), the teacher's portrait with the
// teacher's name and the lesson's title, weekday and times, and the institution with its
// address. Set width and data, then refresh(); the card's height becomes its bottom.
class PerformDetialItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.perform.detail.PerformDetialItem";

  PerformDetialItem();
  ~PerformDetialItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Builds the card anew from `data`.
  void refresh() override;

  // The lesson line under the teacher's name: the title, and when the start reads as a
  // "yyyy-MM-dd HH:mm" time, "周" + the weekday and "HH:mm-HH:mm", two blanks apart.
  static std::u16string lessonLine(const Value& record);
  // The badge text: the month and day of `dateline`, "MM月dd日"; "" for no date.
  static std::u16string badgeText(const Value& dateline);
  // The teacher's portrait: the thumbnail of `teacher_portrait`, or the default portrait when
  // it is missing, empty or the default portrait's own path.
  static Value portraitOf(const Value& record);

  const std::shared_ptr<framework::component::Label>& badge() const { return badge_; }
  const std::shared_ptr<UIComponent>& box() const { return box_; }
  const std::shared_ptr<framework::component::Label>& lessonLabel() const { return lessonLabel_; }

 private:
  std::shared_ptr<framework::component::Label> badge_;
  std::shared_ptr<UIComponent> box_;
  std::shared_ptr<framework::component::Label> lessonLabel_;
};

}  // namespace orvo::teacher::perform::detail
