#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/Container.h"

namespace orvo::teacher::course::table {

class CourseItem;
class Top;
class WeekItem;

// "课程表", the middle of a plain page: the header (Top) fixed above the published lessons of
// the selected day as rows on a time line (CoursePlan.queryAll with "queryCurrentCourse",
// sorted by their start); a row opens the lesson page. A pull down reloads the week of the
// day shown and that day. A day reply that comes after a newer day was asked for is dropped.
class CourseTable : public framework::component::Container {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.table.CourseTable";
  static constexpr uint32_t kBackground = 0xF8F9FB;

  CourseTable();
  ~CourseTable() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The day whose lessons are shown, "yyyy-MM-dd"; today when made.
  std::u16string currentTime;

  void refresh() override;
  void destory() override;

  // Loads the lessons of the chosen day.
  void dayChosen(const std::shared_ptr<WeekItem>& item);
  // A released pull down: the week and the lessons of the day shown, again.
  void reload();

  const std::shared_ptr<Top>& top() const { return top_; }
  std::vector<std::shared_ptr<CourseItem>> rows() const;

 private:
  void lessonsCame(const Value& lessons);

  int request_ = 0;
  std::shared_ptr<Top> top_;
};

}  // namespace orvo::teacher::course::table
