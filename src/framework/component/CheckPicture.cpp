#include "framework/component/CheckPicture.h"

#include "framework/component/Image.h"
#include "framework/system/Theme.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"

namespace orvo::framework::component {

using platform::value::Value;

std::shared_ptr<Image> CheckPicture::make(double side) {
  auto picture = std::make_shared<Image>();
  picture->setDefaultImage(Value(drawn()));
  picture->sizeChange(side, side);
  picture->setVisible(false);
  picture->setValue(Value(kPath));
  return picture;
}

std::shared_ptr<platform::display::DisplayObject> CheckPicture::drawn() {
  auto shape = std::make_shared<platform::display::Shape>();
  auto& g = shape->graphics();
  g.beginFill(system::Theme::systemColor, 1);
  g.drawCircle(50, 50, 50);
  g.endFill();
  platform::display::LineStyle tick;
  tick.thickness = 10;
  tick.color = 0xFFFFFF;
  tick.caps = platform::display::CapsStyle::Round;
  tick.joints = platform::display::JointStyle::Round;
  g.lineStyle(tick);
  g.moveTo(27, 52);
  g.lineTo(44, 68);
  g.lineTo(74, 35);
  return shape;
}

}  // namespace orvo::framework::component
