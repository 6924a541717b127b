#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::course::detail {

// The header of the lesson page, built from `data` (the lesson's CoursePlan) at the first
// refresh: the course title with the state badge, the rows "上课老师", "上课时间",
// "下课时间" and "上课地点", and the row "培训模式" listing the dictionary's training modes,
// the lesson's own in brackets in the system colour. The header is as high as its rows.
class Detail : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.detail.Detail";
  static constexpr uint32_t kCaptionColor = 0x999999;

  Detail();
  ~Detail() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;
  void destory() override;

  // The badge colour of a lesson state ("已上完", "上课中", "未上课"); the finished colour
  // for any other text.
  static uint32_t stateColor(std::u16string_view state);
  // Whether the dictionary id is one of the ids `trainIds` joins with ",".
  static bool isMarked(const Value& trainIds, int32_t id);
  // The row "培训模式" as HTML: the caption, then each training mode of the dictionary.
  static std::u16string trainingModes(const Value& trainIds);

  const std::shared_ptr<framework::component::Label>& titleLabel() const { return title_; }
  const std::shared_ptr<framework::component::Label>& badge() const { return badge_; }
  // The four rows and the training modes, top to bottom.
  const std::vector<std::shared_ptr<framework::component::Label>>& rows() const { return rows_; }

 private:
  std::shared_ptr<framework::component::Label> title_;
  std::shared_ptr<framework::component::Label> badge_;
  std::vector<std::shared_ptr<framework::component::Label>> rows_;
};

}  // namespace orvo::teacher::course::detail
