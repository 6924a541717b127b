#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::clazz {

// A count tile of a class: a picture, then a small grey caption over a number in the large
// font followed by its unit ("目前课程" 3 "个"). Made 100 design pixels high; the caller sets
// the width before the refresh.
class ClazzTile : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.clazz.ClazzTile";

  ClazzTile(std::u16string picture, std::u16string caption, std::u16string unit);
  ~ClazzTile() override;
  std::u16string classPath() const override;

  void refresh() override;
  void destory() override;
  // Shows the number (a whole number; anything else as 0).
  void setNumber(const Value& n);
  const std::shared_ptr<framework::component::Label>& number() const { return number_; }

 private:
  void layout();

  std::u16string picture_;
  std::u16string caption_;
  std::u16string unit_;
  Value shown_ = Value(0);
  std::shared_ptr<framework::component::Image> image_;
  std::shared_ptr<framework::component::Label> captionLabel_;
  std::shared_ptr<framework::component::Label> number_;
  std::shared_ptr<framework::component::Label> unitLabel_;
};

}  // namespace orvo::teacher::manager::clazz
