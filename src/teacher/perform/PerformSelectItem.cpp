/*
 * Turns a list of options into wrapped rows of tappable tiles and remembers which option is
 * chosen. refresh builds the tiles, colours them and then lays them out; a tap goes through
 * itemClick, which stores the tile's option, recolours every tile and then reports the change. The
 * choice is held as the option itself, not as an index or a tile, so a rebuild of the tiles does
 * not lose it. The item properties are read while the tiles are built, so they must be set before
 * refresh.
 */
#include "teacher/perform/PerformSelectItem.h"

#include <algorithm>

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/icon/Icon.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::teacher::perform {

using framework::component::Label;
using framework::component::Text;
using framework::component::UIComponent;
using framework::icon::Icon;
using framework::system::Theme;
using platform::value::Value;

namespace {

// Design pixels between an option's picture and its text.
constexpr double kPictureGap = 5;

}  // namespace

// Theme::ratio is read once here, so a later change of it does not reach these sizes, while layout
// reads it anew for the gap. A ratio of 2 gives tiles of 300 by 100.
PerformSelectItem::PerformSelectItem()
    : fontSize(Theme::fontSize),
      itemBorderSize(1 * Theme::ratio),
      itemWidth(150 * Theme::ratio),
      itemHeight(50 * Theme::ratio) {
  setComplex(true);
}

PerformSelectItem::~PerformSelectItem() = default;

std::u16string PerformSelectItem::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<UIComponent> PerformSelectItem::makeTile(const Value& option) {
  const double r = Theme::ratio;
  // An option may also be a plain value, which has no fields to ask for an icon and serves as its
  // own label.
  const Value icon = option.isRecord() ? option.get(u"icon") : Value();
  std::shared_ptr<Text> tile;
  if (!icon.isNullish()) {
    auto picture = std::make_shared<Icon>();
    picture->setDirection(u"right");
    picture->setLeftMargin(kPictureGap * r);
    picture->setMultiline(false);
    picture->setIcon(icon);
    tile = picture;
  } else {
    tile = std::make_shared<Label>();
  }
  tile->setBackground(true);
  tile->setBackgroundColor(0xFFFFFF);
  tile->setBackgroundAlpha(1);
  tile->setBorder(itemBorder);
  tile->setBorderColor(itemBorderColor);
  tile->setBorderSize(itemBorderSize);
  tile->setCornerRadius(Value(Theme::cornerRadius));
  tile->setMouseOverrideEffect(true);
  tile->setMouseOverColor(Theme::systemColor);
  tile->setMouseOverAlpha(0.3);
  tile->setFontColor(fontColor);
  tile->setFontSize(fontSize);
  tile->setHorizontalAlign(horizontalAlign);
  tile->setWidth(itemWidth);
  tile->setHeight(itemHeight);
  tile->setArgs(itemArgs);
  tile->setData(option);
  // The item holds the tile and the tile holds this handler, so a strong pointer here would close
  // a cycle. shared_from_this also requires that a shared_ptr already owns the item.
  const std::weak_ptr<PerformSelectItem> weak =
      std::dynamic_pointer_cast<PerformSelectItem>(shared_from_this());
  tile->setClick(Value(platform::value::makeFunction([weak](Value ui) {
    if (auto self = weak.lock()) self->itemClick(ui.as<UIComponent>());
  })));
  tile->refresh();
  const Value label = option.isRecord() ? option.get(itemLabelField) : option;
  tile->setValueWithOutChange(label.isNullish() ? Value(u"") : Value(label.toString()));
  // Tiles with a picture keep itemWidth. The others are measured now that the text is set: with a
  // width of 150, a text of 180 and no margins, the tile grows to 184.
  if (!icon.isNullish()) return tile;
  // A long text widens its own tile.
  const double wanted = tile->textWidth() + tile->leftMargin() + tile->rightMargin() + 4;
  if (wanted > tile->width()) tile->sizeChange(wanted, tile->height());
  return tile;
}

void PerformSelectItem::refresh() {
  if (!dataProvider || dataProvider->length() == 0) return;
  clearChildren();
  tiles_.clear();
  UIComponent::refresh();
  for (int32_t i = 0; i < dataProvider->length(); ++i) {
    auto tile = makeTile(dataProvider->getItemAt(i));
    tiles_.push_back(tile);
    addChild(tile);
  }
  // drawTiles refreshes each tile, so layout follows it and reads the sizes left by that refresh.
  drawTiles();
  layout();
}

void PerformSelectItem::layout() {
  if (tiles_.empty()) return;
  const double gap = kGap * Theme::ratio;
  double x = 0, y = 0, rowHeight = 0;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    auto& tile = tiles_[i];
    // At ratio 1 and width 500, tiles of 150 stand at x 0, 170 and 340; the fourth would reach
    // 660, so it starts a row at y 70. The test on i keeps an overwide first tile in the top row.
    if (i > 0 && x + tile->width() > width()) {
      x = 0;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    tile->moveTo(x, y);
    x += tile->width() + gap;
    rowHeight = std::max(rowHeight, tile->height());
  }
  setHeight(tiles_.back()->y() + tiles_.back()->height());
}

bool PerformSelectItem::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  // The base class has taken the new size by now, which matters because layout wraps against
  // width().
  if (changed) layout();
  return changed;
}

void PerformSelectItem::destory() {
  tiles_.clear();
  selectedValue_ = Value::null();
  UIComponent::destory();
}

void PerformSelectItem::itemClick(const std::shared_ptr<UIComponent>& tile) {
  // A null pointer or a tile left from an earlier refresh is ignored.
  if (!tile || std::find(tiles_.begin(), tiles_.end(), tile) == tiles_.end()) return;
  selectedValue_ = tile->data();
  drawTiles();
  // Listeners run last, so one that calls getValue already gets the new choice. setValue does not
  // report a change.
  valueChanged(Value(tile));
}

void PerformSelectItem::drawTiles() {
  for (const auto& ui : tiles_) {
    auto tile = std::dynamic_pointer_cast<Text>(ui);
    if (!tile) continue;
    // Without the null test, a tile whose own data is null could look chosen while nothing is.
    const bool chosen = !selectedValue_.isNullish() && tile->data().strictEquals(selectedValue_);
    tile->setBackgroundColor(chosen ? Theme::systemColor : 0xFFFFFF);
    tile->setFontColor(chosen ? 0xFFFFFF : fontColor);
    tile->refresh();
  }
}

Value PerformSelectItem::getValue(const Value&, bool) const {
  if (selectedValue_.isNullish()) return Value::null();
  if (!selectedValue_.isRecord()) return selectedValue_;
  return selectedValue_.get(itemValueField);
}

void PerformSelectItem::setValue(const Value& v, bool) {
  // This takes the option, whereas getValue answers its value field. With record options, passing
  // 3 here lights no tile, although getValue then answers 3.
  selectedValue_ = v.isNullish() ? Value::null() : v;
  drawTiles();
}

platform::value::ClassInfo PerformSelectItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  // refresh calls shared_from_this, so the object has to be made as a shared_ptr.
  c.factory = [] { return std::make_shared<PerformSelectItem>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return PerformSelectItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform
