#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::teacher::student {
class NoteWindow;
class TwoButtonBar;
}  // namespace orvo::teacher::student

namespace orvo::teacher::work {

class WorkPerformDetail;

// "作业表现": the attempts at one homework (`data`, the BabyTask the pupil page holds;
// `diarys`, at least one attempt) in a WorkPerformDetail, and the bottom halves "写评语" (the
// remark, written once: a second time only answers "作业已评！") and "作业详情" (the homework's
// detail page). A saved remark goes into the task record, which the pupil page shares.
class WorkPerform : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.work.WorkPerform";

  WorkPerform();
  ~WorkPerform() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  std::shared_ptr<framework::ArrayList> diarys;

  void refresh() override;
  void destory() override;

  // "写评语": the remark window, or "作业已评！" for a task remarked already.
  void writeRemark();
  // "作业详情".
  void openDetail();

  const std::shared_ptr<WorkPerformDetail>& detail() const { return detail_; }
  const std::shared_ptr<student::TwoButtonBar>& bar() const { return bar_; }
  // The remark window while it is open, else null.
  std::shared_ptr<student::NoteWindow> remarkWindow() const;

 private:
  void save(student::NoteWindow& window, const std::u16string& remark);

  std::shared_ptr<WorkPerformDetail> detail_;
  std::shared_ptr<student::TwoButtonBar> bar_;
  std::weak_ptr<student::NoteWindow> window_;
};

}  // namespace orvo::teacher::work
