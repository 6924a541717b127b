#pragma once

#include <memory>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::manager::clazz {

class ClazzTile;

// A class's row in the class list; its data is the class record (Clazz::getData2): the name
// in the large font, wrapping as it needs, over three tiles side by side: "目前课程"
// (courseNum, "个"), "最大容量" (num, "人") and "学生人数" (stuNum, "人"); a thin line along the
// bottom. Drawing it again first removes everything it showed.
class ClazzItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.clazz.ClazzItem";
  static constexpr std::u16string_view kCoursePicture = u"images/manager/clazz/course.png";
  static constexpr std::u16string_view kCapacityPicture = u"images/manager/clazz/maxstunum.png";
  static constexpr std::u16string_view kPupilsPicture = u"images/manager/clazz/stunum.png";

  ClazzItem();
  ~ClazzItem() override;
  std::u16string classPath() const override;

  void refresh() override;

  const std::shared_ptr<framework::component::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<ClazzTile>& courses() const { return courses_; }
  const std::shared_ptr<ClazzTile>& capacity() const { return capacity_; }
  const std::shared_ptr<ClazzTile>& pupils() const { return pupils_; }

 protected:
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;

 private:
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<ClazzTile> courses_;
  std::shared_ptr<ClazzTile> capacity_;
  std::shared_ptr<ClazzTile> pupils_;
};

}  // namespace orvo::teacher::manager::clazz
