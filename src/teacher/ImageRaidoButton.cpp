/*
 * Draws a check cell from three children, a ring, a mark and an icon tile, and turns taps into
 * value changes. The mark's visible flag is the one record of the state: getValue() reads it,
 * setValue() changes it, and beginClick() goes through setValue() before it reports. refresh()
 * carries the data and the field settings into the tile and ends in layout(), which drawCircle()
 * completes; a new size runs layout() without the rest.
 */
#include "teacher/ImageRaidoButton.h"

#include "framework/component/CheckPicture.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/Image.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/icon/Icon.h"
#include "framework/system/Theme.h"
#include "framework/tools/Qiniu.h"
#include "platform/display/Shape.h"
#include "platform/input/MouseEvent.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Registration.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher {

using framework::component::CheckPicture;
using framework::component::PropertyAccessors;
using framework::icon::Icon;
using framework::system::Theme;
using platform::value::Value;

namespace {
// A plain text or number is its own caption.
bool isPlain(const Value& d) { return d.isNullish() || d.isString() || d.isNumber(); }
}  // namespace

ImageRaidoButton::ImageRaidoButton()
    : boxSize(30 * Theme::ratio),
      check_(std::make_shared<platform::display::Shape>()),
      checkIcon_(CheckPicture::make(30 * Theme::ratio)),
      iconUI_(std::make_shared<Icon>()) {
  addChild(check_);
  // The ring is left visible too, so a new cell has the mark over the ring; setValue() hides the
  // ring only when the cell goes from off to on.
  checkIcon_->setVisible(true);
  checkIcon_->refresh();
  addChild(checkIcon_);
  // The handler goes in as a name, so it must match the entry classInfo() makes for beginClick.
  addOrRemoveEvent(platform::input::MouseEvent::CLICK, Value(u"beginClick"), u"begin");
  addChild(iconUI_);
}

ImageRaidoButton::~ImageRaidoButton() = default;

std::u16string ImageRaidoButton::classPath() const { return std::u16string(kClassPath); }

std::u16string ImageRaidoButton::label() const {
  const Value& d = data();
  // Tested first because isPlain() also accepts missing data, which would otherwise reach
  // toString().
  if (d.isNullish()) return u"";
  if (isPlain(d)) return d.toString();
  const Value caption = d.get(itemLabelField);
  return caption.isNullish() ? u"" : caption.toString();
}

Value ImageRaidoButton::icon() const {
  const Value& d = data();
  if (isPlain(d)) return Value::null();
  return portrait(d.get(itemIconField));
}

Value ImageRaidoButton::portrait(const Value& key) {
  const std::u16string& fallback = user::UserService::defaultBabyImage;
  if (key.isNullish() || key.toString().empty() || key.toString() == fallback)
    return Value(fallback);
  return framework::tools::Qiniu::createThumbUrl(key);
}

void ImageRaidoButton::refresh() {
  // This overwrites the field itself, so "none" holds for later refreshes too, until the caller
  // sets a direction again.
  if (isPlain(data())) iconDirection = u"none";
  iconUI_->setIcon(icon());
  iconUI_->setBackground(true);
  iconUI_->setBackgroundAlpha(0);
  iconUI_->setFontColor(kCaptionColor);
  iconUI_->setHorizontalAlign(u"center");
  iconUI_->setBorder(false);
  iconUI_->setDirection(iconDirection);
  iconUI_->refresh();
  // The caption is not the cell's value, which is the check state, so no change is reported.
  iconUI_->setValueWithOutChange(Value(label()));
  UIComponent::refresh();
  layout();
}

bool ImageRaidoButton::sizeChange(double w, double h) {
  if (!UIComponent::sizeChange(w, h)) return false;
  layout();
  return true;
}

void ImageRaidoButton::layout() {
  // The ring's box ends where the tile begins: with a width of 200 and boxSize 30 the box covers x
  // 2 to 32 and the tile 32 to 200, 168 wide.
  iconUI_->sizeChange(width() - boxSize - 2, height());
  iconUI_->moveTo(boxSize + 2, (height() - iconUI_->height()) / 2);
  drawCircle();
}

void ImageRaidoButton::drawCircle() {
  auto& g = check_->graphics();
  // Each refresh and each new size draws the ring again, and without clearing it would be drawn
  // over the last one.
  g.clear();
  const double ringWidth = CheckPicture::drawRing(g, boxSize, borderSize());
  checkIcon_->sizeChange(boxSize, boxSize);
  double x = 2;
  // For a width of 100 and a ring 30 wide this gives 36.
  if (label().empty()) x = (width() - ringWidth) / 2 + 1;
  const double y = (height() - boxSize) / 2;
  check_->setX(x);
  check_->setY(y);
  checkIcon_->moveTo(x, y);
}

Value ImageRaidoButton::getValue(const Value&, bool) const { return Value(checkIcon_->visible()); }

void ImageRaidoButton::setValue(const Value& v, bool) {
  const bool on = CheckPicture::isOn(v);
  if (on == checkIcon_->visible()) return;
  checkIcon_->setVisible(on);
  check_->setVisible(!on);
}

void ImageRaidoButton::beginClick(const Value&, const Value&) {
  // A change handler may take the cell away.
  const Value keep = selfValue();
  // The state changes first, so a change handler that calls getValue() sees the new one.
  setValue(Value(!checkIcon_->visible()));
  valueChanged(keep);
}

const PropertyAccessors& ImageRaidoButton::accessors() const {
  static const PropertyAccessors t = [] {
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"iconDirection", FieldAccessor::of(&ImageRaidoButton::iconDirection));
    table.add(u"itemLabelField", FieldAccessor::of(&ImageRaidoButton::itemLabelField));
    table.add(u"itemValueField", FieldAccessor::of(&ImageRaidoButton::itemValueField));
    table.add(u"itemIconField", FieldAccessor::of(&ImageRaidoButton::itemIconField));
    table.add(u"boxSize", FieldAccessor::of(&ImageRaidoButton::boxSize));
    return table;
  }();
  return t;
}

platform::value::ClassInfo ImageRaidoButton::classInfo() {
  using Args = Registration::Args;
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<ImageRaidoButton>(); };
  // Being inside a member function, the lambda may call the protected beginClick().
  c.methods[u"beginClick"] =
      Registration::method<ImageRaidoButton>(2, [](ImageRaidoButton& cell, Args a) {
        cell.beginClick(Registration::arg(a, 0), Registration::arg(a, 1));
        return Value();
      });
  c.methods[u"layout"] =
      Registration::method<ImageRaidoButton>(0, [](ImageRaidoButton& cell, Args) {
        cell.layout();
        return Value();
      });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ImageRaidoButton::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher
