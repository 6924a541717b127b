#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
}

namespace orvo::teacher {

// A rating shown as a row of thumb pictures, as many as its level: each 30 design pixels
// square, 10 apart, the first at x 0, vertically centred. Five fill 190 design pixels. (The
// framework's five-star row is another class.)
class Stars : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.Stars";
  static constexpr std::u16string_view kThumbPath = u"images/course/thumb.png";

  Stars();
  ~Stars() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // The number of thumbs; a fraction given by name is cut off, below 1 shows none.
  int32_t level = 0;

  // Draws the background, then replaces the thumbs by `level` new ones.
  void refresh() override;
  // One thumb at x = xx, vertically centred, refreshed and added.
  std::shared_ptr<framework::component::Image> createImg(double xx);

 private:
  double imgWidth_;
};

}  // namespace orvo::teacher
