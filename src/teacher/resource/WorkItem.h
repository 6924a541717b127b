#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::resource {

// One homework of the teacher's library (`data`, a LibraryTask), a full-width block: the name
// on one line, the brief in grey, word-wrapped in a box of fixed height that cuts off what
// does not fit, and a last line with the age range at the left and the creation time in
// orange at the right end. Set width and data, then refresh().
class WorkItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.resource.WorkItem";

  WorkItem();
  ~WorkItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;

  // "年龄段：" + the texts of `fitAge` and `endAge` (months; a missing or unreadable value
  // counts as 0) joined by "-".
  static std::u16string ageRange(const Value& task);

  const std::shared_ptr<framework::component::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<framework::component::Label>& briefLabel() const { return brief_; }
  const std::shared_ptr<framework::component::Label>& ageLabel() const { return age_; }
  const std::shared_ptr<framework::component::Label>& timeLabel() const { return time_; }

 private:
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<framework::component::Label> brief_;
  std::shared_ptr<framework::component::Label> age_;
  std::shared_ptr<framework::component::Label> time_;
};

}  // namespace orvo::teacher::resource
