#pragma once

#include <memory>
#include <string_view>

#include "teacher/BaseItem.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::course {

// A course's row in the catalogue and on a class's course list; its data is the course map
// (Course::getData2): the title "type-name" in the big font with the state badge ("已发布" on
// 0xB0D754 when `is_release` is "1", else "未发布" on 0xCCCCCC) following a one-line title or
// at the right end of a longer one; below it the lesson count with the age range, then the
// first and last day. With `showDeleteButton` the delete picture stands at the right edge,
// level with the lower lines; the row's owner tells a tap there apart (RowTools). The row is
// as high as its last line plus the bottom margin; in edit mode everything moves right of
// the tick.
class CourseItem : public BaseItem {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.CourseItem";
  static constexpr uint32_t kReleasedColor = 0xB0D754;
  static constexpr uint32_t kUnreleasedColor = 0xCCCCCC;

  CourseItem();
  ~CourseItem() override;
  std::u16string classPath() const override;

  bool showDeleteButton = false;

  // Builds the row from data, replacing whatever it showed before.
  void refresh() override;
  // Redraws the badge (and the row) from data's `is_release`.
  void updateState();

  const std::shared_ptr<framework::component::Label>& titleLabel() const { return title_; }
  const std::shared_ptr<framework::component::Label>& badge() const { return badge_; }
  const std::shared_ptr<framework::component::Label>& countLine() const { return counts_; }
  const std::shared_ptr<framework::component::Label>& dateLine() const { return dates_; }
  // Null without the delete mark.
  const std::shared_ptr<framework::component::Image>& deleteIcon() const { return deleteIcon_; }

 protected:
  void _drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) override;
  void layout() override;

 private:
  void showState();
  void removeContent();

  std::shared_ptr<framework::component::Label> title_;
  std::shared_ptr<framework::component::Label> badge_;
  std::shared_ptr<framework::component::Label> counts_;
  std::shared_ptr<framework::component::Label> dates_;
  std::shared_ptr<framework::component::Image> deleteIcon_;
};

}  // namespace orvo::teacher::manager::course
