#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
class FormItem;
class PageTop;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::courseplan {

// "课程": the lesson editor. It adds a lesson on the opener's date, changes an unpublished
// lesson, shows a published one read-only, or (with needAddData off) changes a lesson of the
// week copy in place before the copy is sent.
//
// `data`, set before the push: {"weekStr", "attend_date"} for a new lesson, else the lesson's
// field map with "weekStr". Its mode, fixed at the build, is the title bar's right-hand text:
// "完成" without "auid" (add, or change in place), "修改" for an unpublished lesson, none for a
// published one (every tap on a row is then ignored).
//
// The rows, in this order: "上课时间" (attend_time), "下课时间" (finish_time), "班级"
// (clazz_name), "课程" (class_title), "授课老师" (teacher_name), "教室" (clazzroom_name). A
// picker row keeps the chosen record id in its data and shows the chosen name; the times show
// "HH:mm". The editor checks only that each is given (the classroom is optional); the
// server refuses what does not fit and its text is shown unchanged.
//
// After a successful save the page pops itself, then `complete` runs with (the new
// CoursePlan, true) for an add or (`data` with the new values, false) otherwise.
class CoursePlanAdd : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.manager.courseplan.CoursePlanAdd";

  CoursePlanAdd();
  ~CoursePlanAdd() override;
  std::u16string classPath() const override;
  const framework::component::PropertyAccessors& accessors() const override;

  // Run with (lesson, isNew) after a successful save.
  Value complete = Value::null();
  // Off: "完成" only writes the values into `data`.
  bool needAddData = true;

  void refresh() override;
  void destory() override;

  // The right-hand text's action: checks the rows and saves by the mode.
  void save();
  // The tap on a row, by its value field.
  void rowTapped(const std::u16string& field);

  // "完成", "修改" or "" (read-only).
  const std::u16string& mode() const { return mode_; }
  // The row of a value field, or null.
  std::shared_ptr<framework::component::FormItem> row(std::u16string_view field) const;
  // A row's text and kept id.
  std::u16string rowText(std::u16string_view field) const;
  Value rowId(std::u16string_view field) const;

 private:
  void build();
  std::shared_ptr<framework::component::FormItem> makeRow(std::u16string_view caption,
                                                          std::u16string_view field,
                                                          std::u16string_view picture,
                                                          const Value& text, const Value& id);
  void setRow(std::u16string_view field, const Value& id, const Value& text);
  void chooseTime(const std::u16string& field);
  void chooseClass();
  void chooseCourse();
  void chooseTeacher();
  void chooseClassroom();
  // Pushes a page over the editor.
  void push(const std::shared_ptr<framework::component::UIComponent>& page);
  // Pops the page on top of the editor's stack.
  void back();
  // Writes the sent values into `data`, then pops the editor and runs complete.
  void finish(const Value& sent, const Value& lesson, bool isNew);

  std::u16string mode_;
  std::shared_ptr<framework::component::PageTop> top_;
  std::shared_ptr<framework::component::Form> form_;
  std::vector<std::shared_ptr<framework::component::FormItem>> rows_;
};

}  // namespace orvo::teacher::manager::courseplan
