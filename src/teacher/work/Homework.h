#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Form;
class FormItem;
class Label;
class TextInput;
}  // namespace orvo::framework::component

namespace orvo::teacher::work {

// "选择作业": the teacher picks homework of the own library and gives it to the pupils chosen
// on a finished lesson's page. The library comes page by page (CourseService.queryTask,
// searched by name); a tap on a row chooses or unchooses its task; the bottom button gives
// the chosen tasks to the pupils (addTasks) and, after "布置成功！", the page leaves and
// `completeFun` runs with the pupils. "新增" opens the new-homework editor, whose saved task
// comes in at the top of the list.
//
// The choice lives as long as the page; a task listed again comes up ticked and is chosen
// once, by its id. Set before the push: `course_plan_id`, `selectedStudents` (the LessonPupil
// list, sent as it is) and `completeFun` (may be null).
class Homework : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.work.Homework";
  static constexpr std::u16string_view kPlaceholder = u"输入作业名";

  Homework();
  ~Homework() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  Value course_plan_id = Value::null();
  Value selectedStudents = Value::null();
  Value completeFun = Value::null();
  // The chosen tasks (LibraryTask), in the order they were chosen.
  const std::shared_ptr<framework::ArrayList>& selectedItems() const { return selectedItems_; }

  // The chooser that exists now, or null.
  static std::shared_ptr<Homework> current();
  // Puts a row for the task at the top of the current chooser's list; nothing without one.
  static void addWorkItem(const Value& d);

  void refresh() override;
  void destory() override;

  // The first page of the library for the search text, in place of the rows.
  void loadFirstPage();
  // The page after the last row; nothing while there is no row.
  void loadNextPage();
  // A tap on a row: its task is chosen or no longer.
  void rowClick(const std::shared_ptr<framework::component::FormItem>& row);
  // The bottom button.
  void assignWork();

  const std::shared_ptr<framework::component::Form>& list() const { return list_; }
  const std::shared_ptr<framework::component::TextInput>& input() const { return input_; }
  const std::shared_ptr<framework::component::Label>& button() const { return button_; }
  static bool ticked(const framework::component::FormItem& row);

 private:
  std::shared_ptr<framework::component::FormItem> row(const Value& task);
  void append(const Value& tasks);
  std::u16string searchText() const;
  void recount();

  std::shared_ptr<framework::ArrayList> selectedItems_;
  std::shared_ptr<framework::component::Form> list_;
  std::shared_ptr<framework::component::TextInput> input_;
  std::shared_ptr<framework::component::Label> button_;
};

}  // namespace orvo::teacher::work
