#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "teacher/BaseItem.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::courseplan {

// The row of one scheduled lesson: the clock, its times and its publication badge on the
// first line; the calendar and "{course}-{class}" on the second, wrapping over as many lines
// as it needs; the arrow at the right while the row is not editable. In edit mode the content
// moves right of the check ring that BaseItem draws.
//
// `data` is the lesson's field map; the row reads "attendAndFinishTime", "class_title",
// "clazz_name" and "is_release" ("1": published). The row's height follows its title.
class CoursePlanItem : public BaseItem {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.manager.courseplan.CoursePlanItem";
  static constexpr uint32_t kPublishedColor = 0xB0D754;
  static constexpr uint32_t kUnpublishedColor = 0xCCCCCC;
  static constexpr uint32_t kTextColor = 0x999999;

  CoursePlanItem();
  ~CoursePlanItem() override;
  std::u16string classPath() const override;

  // Builds the row from its map (width set before).
  void refresh() override;
  // Shows the map's times and title again and fits the row's height.
  void update();
  // Shows the badge of the map's "is_release" again.
  void updateState();
  void destory() override;

  // Whether the map's lesson is published.
  bool published() const;

  const std::shared_ptr<framework::component::Label>& timeLabel() const { return time_; }
  const std::shared_ptr<framework::component::Label>& badge() const { return badge_; }
  const std::shared_ptr<framework::component::Label>& titleLabel() const { return title_; }
  const std::shared_ptr<framework::component::Image>& arrow() const { return arrow_; }

 protected:
  // Places the parts for the editable state, then the base skin.
  void _drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) override;
  void layout() override;

 private:
  void build();
  std::u16string titleText() const;
  // The row's height for its title's height now.
  double fittedHeight() const;

  std::shared_ptr<framework::component::Image> clock_;
  std::shared_ptr<framework::component::Label> time_;
  std::shared_ptr<framework::component::Label> badge_;
  std::shared_ptr<framework::component::Image> calendar_;
  std::shared_ptr<framework::component::Label> title_;
  std::shared_ptr<framework::component::Image> arrow_;
};

}  // namespace orvo::teacher::manager::courseplan
