#pragma once

#include <memory>
#include <string>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher {

// The panel a list shows in place of its content when there is nothing to show: a picture,
// a grey note below it and, when `buttonLab` is set, a button under the note. Callers set
// the public fields and the size, call refresh() once and add the panel to their list.
class Failure : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.Failure";

  Failure() = default;
  std::u16string classPath() const override;

  // Address of the picture, drawn 126 by 100 design pixels.
  std::u16string imgPath = u"images/failure.png";
  // The note; a line break starts a new line.
  std::u16string notes = u"暂无网络\n请检查您的网络设置";
  // Caption of the button; "" shows none.
  std::u16string buttonLab = u"刷新一下";
  // Run with the button as the tap handler convention gives it; null makes the tap do
  // nothing.
  Value buttonClick = Value::null();

  // Builds the picture, the note and the button, draws the background and lays them out.
  void refresh() override;
  // Places the parts for the current size: the picture centred, its bottom half a picture
  // height above the middle; the note 20 design pixels below it, as wide as the panel; the
  // button as wide as its caption, centred, right under the note.
  void layout();
  // Lays the parts out again when the size changed; answers whether it did.
  bool sizeChange(double w, double h) override;
  void destory() override;

  const std::shared_ptr<framework::component::Image>& img() const { return img_; }
  const std::shared_ptr<framework::component::Label>& label() const { return label_; }
  const std::shared_ptr<framework::component::Label>& buttonLabel() const { return buttonLabel_; }

 private:
  std::shared_ptr<framework::component::Image> img_;
  std::shared_ptr<framework::component::Label> label_;
  std::shared_ptr<framework::component::Label> buttonLabel_;
};

}  // namespace orvo::teacher
