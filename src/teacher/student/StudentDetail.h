#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class VGroup;
}

namespace orvo::teacher::student {

class NoteWindow;
class StudentItem;
class TwoButtonBar;

// "学生详情": one pupil (`data`, the PupilRow the students tab holds; the page writes the note
// into that very record, the row the attention mark): the pupil's row with the attention
// toggle and the note line, then the pupil's homework from the teacher, newest first, under a
// header for each month, a page at a time (a pull-down loads the first page again, a pull-up
// the page older than the last row). A homework opens its attempts ("作业表现") or, without
// any, its detail ("作业详情"). The title bar's "备注" opens the note window; the bottom
// halves open the performance history ("表现") and the parent's profile ("联系家长").
class StudentDetail : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.student.StudentDetail";
  static constexpr std::u16string_view kMonthPattern = u"yyyy年MM月";
  static constexpr std::u16string_view kWorkImage = u"images/student/work.png";
  // The display name of a month header in the list.
  static constexpr std::u16string_view kMonthHeader = u"month";

  StudentDetail();
  ~StudentDetail() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;
  void destory() override;

  // The first page of homework, in place of what the list shows under the pupil.
  void firstPage();
  // The page older than the last homework; nothing while the list shows none.
  void nextPage();
  // A tap on a homework: its attempts, or its detail.
  void openTask(const Value& task);
  // "备注", "确定" in the note window, "表现", "联系家长".
  void openNote();
  void saveNote(NoteWindow& window, const std::u16string& text);
  void openPerforms();
  void contactParent();

  const std::shared_ptr<framework::component::VGroup>& list() const { return list_; }
  const std::shared_ptr<StudentItem>& item() const { return item_; }
  const std::shared_ptr<TwoButtonBar>& bar() const { return bar_; }
  // The note window while it is open, else null.
  std::shared_ptr<NoteWindow> noteWindow() const;

 private:
  // Appends the tasks of a reply, a month header before each task whose month differs from
  // the task shown above it.
  void append(const Value& tasks);
  Value lastTask() const;
  void push(const std::shared_ptr<UIComponent>& page);

  std::shared_ptr<framework::component::VGroup> list_;
  std::shared_ptr<StudentItem> item_;
  std::shared_ptr<TwoButtonBar> bar_;
  std::weak_ptr<NoteWindow> window_;
};

}  // namespace orvo::teacher::student
