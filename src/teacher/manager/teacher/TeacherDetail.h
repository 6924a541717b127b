#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class VGroup;
}

namespace orvo::teacher::manager::teacher {

class TeacherItem;

// The review of one teacher ("教师详情"; the TeacherRow in `data`): the teacher's row, then
// "所授课程：" with the courses in full and "老师介绍：" with the introduction. "审核" offers
// the moves of the teacher's membership on a sheet at the bottom of the screen: "离职" for an
// active teacher, "通过" and "不通过" for any other, always "取消". A move is sent at once;
// when the server made it the alert says so (the button's text + "成功！"), the record takes
// the new state, the sheet closes and, when `complete` is set, the page goes back and
// `complete` runs with the record. A refused move ("失败！"), a server error or a network
// failure keeps the sheet and the record as they were.
class TeacherDetail : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.teacher.TeacherDetail";
  static constexpr uint32_t kCaptionColor = 0x999999;

  TeacherDetail();
  ~TeacherDetail() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // Run with the record after a move the server made.
  Value complete = Value::null();

  void refresh() override;
  void destory() override;
  // "审核": shows the sheet.
  void review();
  // A button of the sheet: sends the move to `state`.
  void move(const std::u16string& label, const std::u16string& state);

  const std::shared_ptr<TeacherItem>& item() const { return item_; }
  const std::shared_ptr<framework::component::VGroup>& group() const { return group_; }
  // The sheet while it is shown (null before the first "审核").
  const std::shared_ptr<framework::component::UIComponent>& sheet() const { return sheet_; }

 private:
  std::shared_ptr<framework::component::UIComponent> makeSheet();

  std::shared_ptr<framework::component::VGroup> group_;
  std::shared_ptr<TeacherItem> item_;
  std::shared_ptr<framework::component::UIComponent> sheet_;
};

}  // namespace orvo::teacher::manager::teacher
