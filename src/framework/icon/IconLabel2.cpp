/*
 * Sets up, sizes and paints the small ellipse badge on top of the general label. The constructor
 * fixes the look, textWidth tells the owner how wide the badge has to be, layout centres the field
 * in whatever size was given, and _drawSkin paints the ellipse in the same inset.
 */
#include "framework/icon/IconLabel2.h"

#include <algorithm>

#include "platform/display/GraphicsStyle.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::icon {

using platform::display::CapsStyle;
using platform::display::JointStyle;
using platform::display::LineStyle;

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr double kOutline = 2;
// Room added to the measured text: both margins, the field's own gutter and the curve.
constexpr double kTextRoom = 2 + 2 + 5;

}  // namespace

IconLabel2::IconLabel2() {
  setWidth(50);
  setHeight(20);
  setFontSize(12);
  setFontColor(kWhite);
  setHorizontalAlign(u"center");
  setVerticalAlign(u"center");
  setLeftMargin(2);
  setRightMargin(2);
  setSelectable(false);
  setBackground(true);
  setBorder(true);
  setBorderSize(kInset);
  setBorderColor(kRed);
  setBackgroundColor(kRed);
  // During construction this call reaches the layout of this class, even when a subclass overrides
  // it.
  layout();
}

std::u16string IconLabel2::classPath() const { return std::u16string(kClassPath); }

double IconLabel2::textWidth() const {
  // A text 30 wide gives 30 + 9 + 8 = 47; one 5 wide gives 22 and is raised to 24.
  return std::max(kMinWidth, textField()->textWidth() + kTextRoom + 2 * kInset);
}

void IconLabel2::layout() {
  TextField& f = *textField();
  // The clamp keeps a badge narrower than 8 from giving a negative width. At the default width of
  // 50 the field is 42 wide and starts at x 4.
  const double fieldWidth = std::max(0.0, width() - 2 * kInset);
  const double fieldHeight = Text::textHeight();
  f.setWidth(fieldWidth);
  f.setHeight(fieldHeight);
  f.setScrollV(1);
  f.setX((width() - fieldWidth) / 2);
  f.setY((height() - fieldHeight) / 2);
}

void IconLabel2::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  auto& g = graphics();
  g.clear();
  const double inset = borderSize();
  LineStyle line;
  line.thickness = kOutline;
  line.color = lc;
  line.alpha = la;
  line.caps = CapsStyle::None;
  line.joints = JointStyle::Round;
  g.lineStyle(line);
  g.beginFill(fc, fa);
  // With border 4, a 50 by 20 badge gets an ellipse of 42 by 12 at (4, 4).
  g.drawEllipse(inset, inset, std::max(0.0, width() - 2 * inset),
                std::max(0.0, height() - 2 * inset));
  g.endFill();
}

platform::value::ClassInfo IconLabel2::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(component::Label::kClassPath);
  c.factory = [] { return std::make_shared<IconLabel2>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return IconLabel2::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::icon
