/*
 * Builds one guide tile from the record in `data`. The constructor fixes what does not depend on
 * the record (size, colour, corners, shadow), while refresh() throws away the children and makes
 * the picture, the caption and, where hasCount() says so, the count line anew. The layout works
 * from measured widths, so each part is filled before it is placed.
 */
#include "teacher/help/HelpItem.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/NumberText.h"

namespace orvo::teacher::help {

using framework::component::Image;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Value;

namespace {

// The picture's side and the space between it and the caption, in design pixels.
constexpr double kPicture = 36;
constexpr double kSpace = 8;

// The offset follows the theme's ratio; the blur stays at 6 whatever the ratio.
platform::display::DropShadowFilter lightShadow() {
  platform::display::DropShadowFilter f;
  f.distance = 3 * Theme::ratio;
  f.angle = 90;
  f.alpha = 0.2;
  f.blurX = 6;
  f.blurY = 6;
  return f;
}

// The label comes back without a size or text: the caller sizes it, refreshes it and then gives it
// its value.
std::shared_ptr<Label> whiteLabel(int32_t size) {
  auto label = std::make_shared<Label>();
  label->setBackground(false);
  label->setFontColor(0xFFFFFF);
  label->setFontSize(size);
  label->setHorizontalAlign(u"center");
  return label;
}

}  // namespace

HelpItem::HelpItem() {
  setWidth(kWidth * Theme::ratio);
  setHeight(kHeight * Theme::ratio);
  setBackground(true);
  setBackgroundColor(kColor);
  setBackgroundAlpha(1);
  setCornerRadius(Value(2 * Theme::cornerRadius));
  setFilters({lightShadow()});
}

HelpItem::~HelpItem() = default;

std::u16string HelpItem::classPath() const { return std::u16string(kClassPath); }

// The kind of `data` is tested before the field is read. Only an undefined `num` means no count; a
// null one still counts and is drawn as "0个".
bool HelpItem::hasCount() const {
  return (data().isRecord() || data().isInstance()) && !data().get(u"num").isUndefined();
}

void HelpItem::refresh() {
  const double r = Theme::ratio;
  clearChildren();
  UIComponent::refresh();
  const Value record = data();
  // A null record, or a missing or null field, reads as "", so the parts below need no null
  // checks.
  const auto field = [&record](std::u16string_view key) {
    const Value v = record.isNullish() ? Value::null() : record.get(key);
    return v.isNullish() ? Value(u"") : v;
  };

  caption_ = whiteLabel(Theme::fontSize);
  caption_->setHeight(Theme::componentHeight);
  caption_->refresh();
  caption_->setValue(field(u"value"));
  // The box shrinks to the text just set; the centring below needs this real width.
  caption_->sizeChange(caption_->textWidth(), caption_->height());
  picture_ = std::make_shared<Image>();
  picture_->setWidth(kPicture * r);
  picture_->setHeight(kPicture * r);
  picture_->refresh();
  picture_->setValue(field(u"icon"));
  const bool counted = hasCount();
  const double middle = counted ? height() * 0.34 : height() / 2;
  // Centres picture, space and caption as one block. At ratio 1 with a caption 64 wide: (165 - 36
  // - 8 - 64) / 2 = 28.5, so the caption starts at 72.5 and ends at 136.5, again 28.5 from the
  // edge.
  const double x = (width() - picture_->width() - kSpace * r - caption_->width()) / 2;
  picture_->moveTo(x, middle - picture_->height() / 2);
  caption_->moveTo(picture_->x() + picture_->width() + kSpace * r, middle - caption_->height() / 2);
  addChild(picture_);
  addChild(caption_);

  // Cleared before the early return, so that count() is null once a record without a count
  // replaces one that had it.
  count_.reset();
  if (!counted) return;
  const Value num = record.get(u"num");
  const double n = num.isNullish() ? 0 : num.toNumber();
  count_ = whiteLabel(Theme::fontSize_small);
  count_->setWidth(width());
  count_->setHeight(height() / 2);
  count_->refresh();
  // A `num` that converts to NaN or infinity is shown as 0.
  count_->setValue(Value(platform::value::numberToString(std::isfinite(n) ? n : 0) + u"个"));
  count_->moveTo(0, height() / 2);
  addChild(count_);
}

platform::value::ClassInfo HelpItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<HelpItem>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return HelpItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::help
