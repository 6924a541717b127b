#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher {
class ContentImageViewer;
}

namespace orvo::teacher::work {

class BehaviorItem;

// The attempts at one homework (`data`, the BabyTask; `diarys`, its attempts oldest first),
// one at a time under a header "第N次" whose left and right zones step to the previous and the
// next attempt: the behaviour panel, the pupil's text and pictures and, once the teacher has
// remarked on the homework, "老师评语" and the remark. It opens on the last attempt. A
// pull-down asks for the attempts again and jumps to the last one of a non-empty answer.
class WorkPerformDetail : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.work.WorkPerformDetail";
  static constexpr std::u16string_view kPreviousImage = u"images/work/more2.png";
  static constexpr std::u16string_view kNextImage = u"images/work/more.png";

  WorkPerformDetail();
  ~WorkPerformDetail() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  std::shared_ptr<framework::ArrayList> diarys;
  // The number of the attempt shown, from 1; 0 before the first is shown.
  int32_t currentSid = 0;
  int32_t maxSid = 0;

  // Builds the header and shows the last attempt.
  void refresh() override;
  void destory() override;

  // Writes the remark into the homework's record and shows it.
  void updateRemark(const Value& content);
  // Steps by one; nothing past the first or the last attempt.
  void previous();
  void next();
  // Asks for the attempts again (the pull-down).
  void reload();

  const std::shared_ptr<framework::component::Label>& header() const { return header_; }
  const std::shared_ptr<UIComponent>& previousZone() const { return previous_; }
  const std::shared_ptr<UIComponent>& nextZone() const { return next_; }
  const std::shared_ptr<BehaviorItem>& behavior() const { return behavior_; }
  const std::shared_ptr<ContentImageViewer>& viewer() const { return viewer_; }
  // The remark's caption and text; both empty while the homework has no remark.
  const std::shared_ptr<framework::component::Label>& remarkCaption() const {
    return remarkCaption_;
  }
  const std::shared_ptr<framework::component::Label>& remarkLabel() const { return remark_; }

 private:
  // Takes the attempts and shows the last; nothing for none.
  void openLast();
  // Rebuilds everything under the header for attempt currentSid.
  void showCurrent();
  // Fills the remark part from the record.
  void showRemark();

  std::shared_ptr<UIComponent> head_;
  std::shared_ptr<framework::component::Label> header_;
  std::shared_ptr<UIComponent> previous_;
  std::shared_ptr<UIComponent> next_;
  std::shared_ptr<BehaviorItem> behavior_;
  std::shared_ptr<ContentImageViewer> viewer_;
  std::shared_ptr<UIComponent> remarkBox_;
  std::shared_ptr<framework::component::Label> remarkCaption_;
  std::shared_ptr<framework::component::Label> remark_;
};

}  // namespace orvo::teacher::work
