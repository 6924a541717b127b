#pragma once

#include <memory>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::help {

// One tile of the getting-started guide, 165 by 75 design pixels, filled in the guide's colour
// with rounded corners and a light shadow, drawn from the tile record in `data`: {valueField
// (the tile's key), value (the caption), num (the count, on tiles that show one), classPath
// (the screen it opens), icon}. The picture and the caption sit in white at the centre, just
// above the middle on a tile with a count, whose line "N个" in the small font sits below it.
class HelpItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.help.HelpItem";
  // In design pixels.
  static constexpr double kWidth = 165;
  static constexpr double kHeight = 75;
  static constexpr uint32_t kColor = 0x62CCF3;

  HelpItem();
  ~HelpItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Whether the record shows a count.
  bool hasCount() const;
  void refresh() override;

  const std::shared_ptr<framework::component::Image>& picture() const { return picture_; }
  const std::shared_ptr<framework::component::Label>& caption() const { return caption_; }
  // Null on a tile without a count.
  const std::shared_ptr<framework::component::Label>& count() const { return count_; }

 private:
  std::shared_ptr<framework::component::Image> picture_;
  std::shared_ptr<framework::component::Label> caption_;
  std::shared_ptr<framework::component::Label> count_;
};

}  // namespace orvo::teacher::help
