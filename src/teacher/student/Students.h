#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class TextInput;
}

namespace orvo::teacher::student {

class StudentItem;

// The home page's tab "学生": every pupil of the signed-in teacher's classes, one StudentItem
// each, ordered by `baby_name`, under a search bar that filters the rows of the last load by
// name on the device. A tap on a row opens the pupil page on the row's record (the same
// object the tab holds, so the page's changes show here).
//
// The home page builds the tab hidden and lays it out with superRefresh(); each showing runs
// refresh(): the search bar is made again (replacing the one before) and the list reloads,
// a network failure showing the no-network placeholder. A pull-down empties the search text
// and reloads (a network failure then ends in the bus's alert and the rows stay); a pull-up
// does nothing. No pupils: the no-content placeholder and "没有学生！", at each load.
class Students : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.student.Students";
  static constexpr std::u16string_view kPlaceholder = u"搜学生";

  Students();
  ~Students() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The last answer of the server, sorted; null before the first.
  std::shared_ptr<framework::ArrayList> dataProvider;

  // Shows the tab: layout, a new search bar, the first load.
  void refresh() override;
  // The layout alone.
  void superRefresh();
  // Makes the search bar anew over the rows; the bar of the last showing goes.
  void buildSearchBar();
  void destory() override;

  // Loads the pupils again; `ioErrorHander` runs on a network failure (null: the bus's
  // alert).
  void refreshData(const Value& ioErrorHander);
  // Shows the held rows whose `bname` holds the search text, as typed; the placeholder counts
  // as "". No server call.
  void query();
  // Takes a reply of queryAllStudents: the rows are emptied, the reply held and, sorted, shown
  // one row per record; none shows the no-content placeholder and "没有学生！".
  void dataLoaded(const Value& reply);
  // Adds a row for the record.
  std::shared_ptr<StudentItem> createItem(const Value& row);
  // Opens the pupil page for the record.
  void viewStudentDetail(const Value& row);

  // Whether `name` holds `text` as a plain substring ("" is in every name).
  static bool matches(const std::u16string& name, const std::u16string& text);

  const std::shared_ptr<framework::component::TextInput>& input() const { return input_; }

 private:
  std::shared_ptr<framework::component::TextInput> input_;
};

}  // namespace orvo::teacher::student
