#pragma once

#include <memory>
#include <string_view>

#include "teacher/manager/ManagementList.h"

namespace orvo::teacher::manager::student {

class StudentItem;

// The institution's pupils "学生列表": every child signed up there, by name, filtered by a
// plain part of the name, in batches of 7 rows (see ManagementList); the filter starts unset,
// so the first search always loads. A row opens the pupil's read-only detail.
class Students : public ManagementList {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.student.Students";
  static constexpr std::u16string_view kPlaceholder = u"请输入姓名";

  Students();
  ~Students() override;
  std::u16string classPath() const override;

  // A row's tap: the detail "学生详情" of the row's own record, to which the institution's
  // name, the class names joined by ",", the pet name and the relation's label are written.
  void openStudent(const std::shared_ptr<StudentItem>& row);

 protected:
  void fetch(const std::u16string& filter, const Value& result, const Value& ioError) override;
  void sortFetched(framework::ArrayList& list) override;
  std::shared_ptr<framework::component::UIComponent> createRow(const Value& record) override;
};

}  // namespace orvo::teacher::manager::student
