/*
 * Makes the picture that marks a chosen button, draws the ring it replaces, and reads on/off
 * values. Whether the packaged file can be read decides which source make uses; the vector drawing
 * is the main source without the file and the fallback with it.
 */
#include "framework/component/CheckPicture.h"

#include <cmath>

#include "framework/component/Image.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/file/AtomicFile.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component {

using platform::value::Value;

namespace {
// A packaged picture larger than this is no check mark.
constexpr size_t kMaxBytes = size_t(1) << 20;
}  // namespace

// The static local runs its read on the first call and keeps the answer, so a file that turns up
// later goes unnoticed. Any status but Ok counts as absent.
bool CheckPicture::packaged() {
  static const bool found = [] {
    const auto read = platform::file::AtomicFile::read(platform::value::toUtf8(kPath), kMaxBytes);
    const bool ok = read.status == platform::file::AtomicFile::Status::Ok;
    if (!ok)
      platform::debug::Trace::write(u"没有打包的图片 " + std::u16string(kPath) +
                                    u"，改用绘制的对号");
    return ok;
  }();
  return found;
}

std::shared_ptr<Image> CheckPicture::make(double side) {
  auto picture = std::make_shared<Image>();
  picture->sizeChange(side, side);
  picture->setVisible(false);
  if (packaged()) {
    // A file that fails to decode still ends in the drawing.
    picture->setDefaultImage(Value(drawn()));
    picture->setValue(Value(kPath));
  } else {
    picture->setValue(Value(drawn()));
  }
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

double CheckPicture::drawRing(platform::display::Graphics& g, double boxSize, double borderSize) {
  // With boxSize 25 and borderSize 1, r is floor(13.0) = 13; the 2-wide stroke follows radius 12
  // and covers 11 to 13, within the answered width of 26.
  const double r = std::floor(boxSize / 2 + 0.5);
  g.lineStyle(2 * borderSize, kRingColor, 1);
  g.drawCircle(r, r, r - borderSize);
  return 2 * r;
}

bool CheckPicture::isOn(const Value& v) {
  if (v.isBool()) return v.asBool();
  // Texts match exactly, so "TRUE" is off, as is the number 1.
  if (v.isString()) return v.asString() == u"true" || v.asString() == u"是";
  return false;
}

}  // namespace orvo::framework::component
