#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::teacher::resource {

class WorkItem;

// The teacher's homework library ("我的微资源"), the middle of a plain page: one WorkItem per
// homework in the order the server sends them, a gap above each batch and between rows, a
// page at a time. refresh() loads the first page (a network failure shows the no-network
// placeholder); a pull-down loads it again (a network failure ends in the bus's alert over an
// emptied panel); a pull-up appends the page older than the last row, unless the panel shows
// no row. No homework: the no-content placeholder. A tap on a row opens its "作业详情".
class MyTask : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.resource.MyTask";

  MyTask();
  ~MyTask() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The homework shown: replaced by a first page, extended by each next page.
  std::shared_ptr<framework::ArrayList> dataProvider;

  void refresh() override;
  // The first page again, without a network-failure handler.
  void reload();
  // The page older than the last row's; nothing while the last child is no row.
  void nextPage();
  // Appends a gap and a row for each record of `records`, a gap between rows.
  void refreshTaskList(const Value& records);
  // Adds the row of `d`, and a gap under it with `needGap`.
  std::shared_ptr<WorkItem> createTaskItem(const Value& d, bool needGap);
  void destory() override;

 private:
  void firstPage(const Value& ioErrorHander);
  void opened(const Value& task);
};

}  // namespace orvo::teacher::resource
