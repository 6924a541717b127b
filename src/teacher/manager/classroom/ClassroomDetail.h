#pragma once

#include <memory>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class VGroup;
}

namespace orvo::teacher::manager::classroom {

// A classroom read-only: its name, "教室配置：", "使用教具：", the time slots (a table that
// takes no taps) and "教室说明：", drawn from the record in `data`. "编辑" opens the editor
// "编辑教室" on the same record; once a change is saved the detail closes the editor, draws
// itself again from the record and runs `updateComplete`.
class ClassroomDetail : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.manager.classroom.ClassroomDetail";
  static constexpr uint32_t kCaptionColor = 0x999999;

  explicit ClassroomDetail(Value record = Value::null());
  ~ClassroomDetail() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // Run without arguments after an edit saved from this page.
  Value updateComplete = Value::null();

  void refresh() override;
  void destory() override;
  // Clears the middle and builds it again from the record.
  void draw();
  // "编辑".
  void edit();

  const std::shared_ptr<framework::component::VGroup>& group() const { return group_; }

 private:
  std::shared_ptr<framework::component::VGroup> group_;
};

}  // namespace orvo::teacher::manager::classroom
