#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "teacher/manager/ManagementList.h"

namespace orvo::framework::component {
class CheckBox;
class Label;
class PageTop;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::course {

class CourseItem;

// The manager's course catalogue "课程管理": the institution's courses newest first, searched
// by course type or name ("queryCourseByTypeNameOrName"), in batches of 9 rows (see
// ManagementList). "添加" opens an empty course editor, a row its course; a row's delete mark
// deletes a never-published course. "编辑" switches to edit mode: rows take ticks, and the
// bottom bar becomes the edit bar with "全选", "发布", "取消发布" and "删除", which act on the
// ticked rows after a confirmation.
class Courses : public ManagementList {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.Courses";
  static constexpr std::u16string_view kPlaceholder = u"课程分类/课程名";

  Courses();
  ~Courses() override;
  std::u16string classPath() const override;

  bool currentEditable = false;

  void destory() override;

  // A row for the course map (or a Course record), checkable in edit mode; appended, or put
  // first with `toFirst`. The course editor hands a new course here.
  std::shared_ptr<CourseItem> createItem(const Value& d, bool toFirst);
  // The bottom button: a new course editor, unless it shows the edit bar.
  void addCourse();
  // A row's tap.
  void viewInfo(const std::shared_ptr<CourseItem>& row, const Value& event);
  // The title bar's right text: "编辑" enters edit mode, "取消" leaves it.
  void editCourse(const std::u16string& label);
  // The bottom button's text; "" builds the edit bar on it, any other text removes it.
  void refreshPageBottom(const std::u16string& text);
  void setEditable(bool flag);
  // "全选": every checkable row takes the box's value.
  void selectAll(bool flag);
  // "删除" and "发布" / "取消发布" of the edit bar.
  void deleteCourses();
  void changeState(const std::u16string& operation);
  // The ticked rows in list order, once each passes the operation's rule; nullopt when the
  // operation ends here (no rows, a row breaking the rule, or none ticked), its alert shown.
  std::optional<std::vector<std::shared_ptr<CourseItem>>> getSelectedItem(
      const std::u16string& operation);
  // The single deletion of a row's course.
  void deleteClick(const std::shared_ptr<CourseItem>& row);

  // The course rows, top to bottom.
  std::vector<std::shared_ptr<CourseItem>> courseRows() const;
  const std::shared_ptr<framework::component::CheckBox>& selectAllCheck() const {
    return selectAllCheck_;
  }
  // The edit bar's buttons, left to right; empty out of edit mode.
  const std::vector<std::shared_ptr<framework::component::Label>>& editButtons() const {
    return editButtons_;
  }
  const std::shared_ptr<framework::component::Label>& bottomButton() const { return bottom_; }
  const std::shared_ptr<framework::component::PageTop>& top() const { return top_; }

 protected:
  void fetch(const std::u16string& filter, const Value& result, const Value& ioError) override;
  void sortFetched(framework::ArrayList& list) override;
  std::shared_ptr<framework::component::UIComponent> createRow(const Value& record) override;
  void buildParts() override;

 private:
  void openCourse(const std::shared_ptr<CourseItem>& row);
  // Sends the new state of the rows; `stored` tells which rows the server took.
  void stateChanged(const std::vector<std::shared_ptr<CourseItem>>& rows,
                    const std::u16string& operation, const std::u16string& state,
                    const Value& answer);
  void untickSelectAll();

  std::shared_ptr<framework::component::PageTop> top_;
  std::shared_ptr<framework::component::Label> bottom_;
  std::shared_ptr<framework::component::CheckBox> selectAllCheck_;
  std::vector<std::shared_ptr<framework::component::Label>> editButtons_;
};

}  // namespace orvo::teacher::manager::course
