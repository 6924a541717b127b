#pragma once

#include <memory>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher {

// The value at the right end of a form row: a right-aligned text followed by a small arrow,
// telling that a tap on the row opens a choice. Its value is whatever setValue was given,
// shown as text; setting it reports no change. The arrow is 36 by 24 design pixels at the
// right edge; the text fills the rest and ends `rightMargin` before the arrow.
//
// The background follows the component defaults (on, Theme::backgroundColor); rows usually
// set backgroundAlpha 0.
class MoreLabel : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.MoreLabel";
  static constexpr std::u16string_view kArrowPath = u"images/more.png";

  MoreLabel();
  ~MoreLabel() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // The text's colour, and the space between the text and the arrow in pixels.
  uint32_t fontColor;
  double rightMargin;

  // The text takes rightMargin, fontColor and the value, is refreshed and added; the own
  // background is drawn; then layout().
  void refresh() override;
  // Keeps obj and shows it (also before the first refresh).
  void setValue(const Value& obj, bool oneLevel = true) override;
  // The value as given.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // The arrow at x = width - 36 design pixels, vertically centred; the text from x 0 to the
  // arrow's left edge, at the full height.
  void layout();

  const std::shared_ptr<framework::component::Image>& moreImg() const { return moreImg_; }
  const std::shared_ptr<framework::component::Label>& lab() const { return lab_; }

 private:
  std::shared_ptr<framework::component::Image> moreImg_;
  std::shared_ptr<framework::component::Label> lab_;
  Value v_ = Value::null();
};

}  // namespace orvo::teacher
