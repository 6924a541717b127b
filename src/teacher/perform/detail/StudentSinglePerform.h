#pragma once

#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::teacher::perform::detail {

// "学生表现": one pupil's recorded performance in a lesson (`data`, a PerformRecord the
// opener fetched), shown as a single card in a scrolling list. No server call of its own.
class StudentSinglePerform : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.perform.detail.StudentSinglePerform";

  StudentSinglePerform();
  ~StudentSinglePerform() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;

 private:
  bool built_ = false;
};

}  // namespace orvo::teacher::perform::detail
