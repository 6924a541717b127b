/*
 * Runs one picker column: it turns the items of dataProivder into rows, scrolls them behind a
 * fixed mask and keeps selectedItem in step with the row in the band. refresh() builds the strip
 * and needs the mask fitted first, because row height and spacers come from the mask's edges. Item
 * rows sit at child indexes 1 to n between two spacers, and jumpTo, setSelectedItem and
 * myScrollComplete rely on that numbering. The default selection and a finished scroll both end in
 * jumpTo, but only the scroll reports a change.
 */
#include "framework/component/ChooserItem.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/ChoserMask.h"
#include "framework/component/Content.h"
#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/WheelProperties.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Instance.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

namespace {

// Snapping selects the 1-based row of this scroll position: the nearest row, a half going
// to the later one.
int nearestRow(double position, double rowH) {
  // The negated test also catches a NaN height, and a height of 0 would otherwise be divided by.
  if (!(rowH > 0) || !std::isfinite(position)) return 1;
  // Clamped before the conversion: a position far outside the rows must not overflow.
  const double k = std::clamp(std::floor(position / rowH + 0.5), -1.0, 1e9);
  // With rows 40 high, position 100 gives floor(2.5 + 0.5) = 3 and so row 4, although row 3 at 80
  // is just as near. The lower clamp can still give 0, so the caller limits the result to its
  // rows.
  return static_cast<int>(k) + 1;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

ChooserItem::ChooserItem() : mask_(std::make_shared<ChoserMask>()) {
  setVerticalScrollEnabled(true);
  setBorder(false);
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
  setTop(0);
  setBottom(0);
  setLeft(0);
  setRight(0);
  setHeight(7 * Theme::componentHeight);
  setScrollVisible(false);
  // The mask goes to the column's own child list, not the scrolled content, so numChildren() does
  // not count it and refresh() does not remove it.
  addChildToSuper(mask_);
  // The text must match the method name registered in classInfo().
  setScrollComplete(Value(u"myScrollComplete"));
}

ChooserItem::~ChooserItem() = default;

std::u16string ChooserItem::classPath() const { return std::u16string(kClassPath); }

std::u16string ChooserItem::textHorizontalAlign() const {
  return textHorizontalAlign_.value_or(u"center");
}

uint32_t ChooserItem::fontColor() const { return fontColor_.value_or(Theme::fontColor); }

int32_t ChooserItem::fontSize() const { return fontSize_.value_or(Theme::fontSize_big); }

double ChooserItem::rowHeight() const { return mask_->y2 - mask_->y1; }

// The two spacers are not items; a wheel without rows has no spacers either, and its -2 is raised
// to 0.
int ChooserItem::itemCount() const { return std::max(0, numChildren() - 2); }

std::u16string ChooserItem::labelOf(const Value& item) const {
  if (item.isString()) return item.asString();
  if (item.isNumber()) return item.toString();
  if (!itemLabelField || !(item.isRecord() || item.isInstance())) return u"";
  const Value label = item.get(*itemLabelField);
  return label.isNullish() ? u"" : label.toString();
}

std::u16string ChooserItem::shownText(const std::u16string& text) const {
  // A negative limit counts as 0; cast as it stands it would become a huge size and nothing would
  // be cut.
  const size_t most = static_cast<size_t>(std::max(0, maxCharNum()));
  if (text.size() <= most) return text;
  size_t cut = most;
  // Never half a character: a pair of surrogates is kept whole or dropped whole.
  if (cut > 0 && isHighSurrogate(text[cut - 1])) --cut;
  // With a limit of 3, "abcdef" becomes "abc…"; if the third unit opens a surrogate pair, only two
  // units stay before the ellipsis.
  return text.substr(0, cut) + std::u16string(kEllipsis);
}

std::shared_ptr<Label> ChooserItem::makeRow(const Value& item, double rowH) const {
  auto row = std::make_shared<Label>();
  row->sizeChange(width(), rowH);
  row->setFontSize(fontSize());
  row->setFontColor(fontColor());
  row->setHorizontalAlign(textHorizontalAlign());
  // Without a change: a row's text is no value change of the wheel.
  row->setValueWithOutChange(Value(shownText(labelOf(item))), false);
  row->setData(item);
  row->refresh();
  return row;
}

void ChooserItem::fitMask() {
  // An unchanged size draws nothing, so the mask is drawn by hand; the edges then follow the
  // present Theme::componentHeight.
  if (!mask_->sizeChange(width(), height())) mask_->drawSkin();
}

void ChooserItem::layout() {
  VGroup::layout();
  fitMask();
}

void ChooserItem::refresh() {
  // The rows leave together and the group measures once: row by row would be quadratic.
  if (const int n = numChildren(); n > 0) {
    std::vector<std::shared_ptr<UIComponent>> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
      rows.push_back(std::dynamic_pointer_cast<UIComponent>(getChildAt(i)));
    removeContentRange(0, n - 1);
    for (const auto& row : rows)
      if (row) row->destory();
  }
  // Cleared before the early return below, so an empty list leaves no old item selected.
  selectedItem = Value::null();
  VGroup::refresh();
  // Must come before rowHeight() and the spacers, which read the mask's edges.
  fitMask();
  const int count = dataProivder ? dataProivder->length() : 0;
  if (count <= 0) return;

  const double rowH = rowHeight();
  auto spacer = [this](double h) {
    auto s = std::make_shared<UIComponent>();
    s->setBackground(false);
    s->sizeChange(width(), h);
    return s;
  };
  // The spacer takes index 0, so item i becomes child i + 1 and a row number is also its child
  // index.
  insertChild(spacer(mask_->y1), 0);
  int selected = 1;
  for (int i = 0; i < count; ++i) {
    const Value item = dataProivder->getItemAt(i);
    // No break: with the texts a, b, b and the default b, the third row wins.
    if (defaultLabel && labelOf(item) == *defaultLabel) selected = i + 1;
    insertChild(makeRow(item, rowH), i + 1);
  }
  // With height 280 and a band from 120 to 160, three rows give 120 + 120 + 120 = 360 of content,
  // so the strip scrolls by at most 80, exactly two rows.
  insertChild(spacer(height() - mask_->y2), count + 1);
  // jumpTo needs the rows' final y and the new scroll range, so both are brought up to date first.
  refreshChildXY();
  calculateWHAndUpdateScroll();
  selectedItem = std::dynamic_pointer_cast<UIComponent>(getChildAt(selected))->data();
  jumpTo(selected);
}

void ChooserItem::jumpTo(int k) {
  // k must name an existing child. With y1 = 120 and rows 40 high, row 3 lies at y 200 and the
  // scroll position becomes 80.
  const auto row = getChildAt(k);
  positionChange(0, row->y() - mask_->y1);
}

void ChooserItem::setSelectedItem(const Value& item) {
  const int items = itemCount();
  for (int k = 1; k <= items; ++k) {
    auto row = std::dynamic_pointer_cast<UIComponent>(getChildAt(k));
    if (row && row->data().looseEquals(item)) {
      selectedItem = row->data();
      jumpTo(k);
      return;
    }
  }
}

void ChooserItem::myScrollComplete() {
  const int items = itemCount();
  if (items < 1) return;
  const int k = std::clamp(nearestRow(verticalScrollPosition(), rowHeight()), 1, items);
  // The strip is aligned even when the selection stays the same, so a small drag also ends with a
  // row exactly in the band.
  jumpTo(k);
  auto row = std::dynamic_pointer_cast<UIComponent>(getChildAt(k));
  if (!row || row->data().looseEquals(selectedItem)) return;
  // Stored before the report, so a change handler already reads the new item.
  selectedItem = row->data();
  valueChanged();
}

PropertyAccessors ChooserItem::buildProperties() {
  using P = WheelProperties;
  PropertyAccessors t = LinearGroup::buildProperties(u"horizontalAlign");
  // Unchecked casts: this table may only serve ChooserItem objects, which holds because
  // accessors() hands it out for this class.
  auto self = [](UIComponent& c) -> ChooserItem& { return static_cast<ChooserItem&>(c); };
  auto cself = [](const UIComponent& c) -> const ChooserItem& {
    return static_cast<const ChooserItem&>(c);
  };
  t.add(u"dataProivder", P::field(
                             [cself](const UIComponent& c) {
                               const auto& list = cself(c).dataProivder;
                               return list ? Value(list) : Value::null();
                             },
                             [self](UIComponent& c, const Value& v) {
                               if (v.isNullish())
                                 self(c).dataProivder = nullptr;
                               else if (auto list = v.as<ArrayList>())
                                 self(c).dataProivder = list;
                               else
                                 self(c).dataProivder = ArrayList::make(v);
                             },
                             Value::null()));
  // One helper serves the three optional texts through a member pointer. The stored lambdas
  // capture by value because they outlive this call.
  auto text = [&](std::u16string name, std::optional<std::u16string> ChooserItem::*field) {
    t.add(
        std::move(name),
        P::field(
            [cself, field](const UIComponent& c) { return P::optionalValue(cself(c).*field); },
            [self, field](UIComponent& c, const Value& v) { self(c).*field = P::optionalText(v); },
            Value::null()));
  };
  text(u"itemLabelField", &ChooserItem::itemLabelField);
  text(u"itemValueField", &ChooserItem::itemValueField);
  text(u"defaultLabel", &ChooserItem::defaultLabel);
  // The order is getter, setter, stored field, reset. The getter answers 30 while unset, whereas
  // the field answers null, so an unset limit can be told from one set to 30.
  t.add(u"maxCharNum",
        {[cself](const UIComponent& c) { return Value(cself(c).maxCharNum()); },
         [self](UIComponent& c, const Value& v) { self(c).setMaxCharNum(v.toInt32()); },
         [cself](const UIComponent& c) {
           const auto& f = cself(c).maxCharNum_;
           return f ? Value(*f) : Value::null();
         },
         [self](UIComponent& c) { self(c).maxCharNum_.reset(); }});
  t.add(u"textHorizontalAlign",
        {[cself](const UIComponent& c) { return Value(cself(c).textHorizontalAlign()); },
         [self](UIComponent& c, const Value& v) {
           self(c).textHorizontalAlign_ = P::optionalText(v);
         },
         [cself](const UIComponent& c) { return P::optionalValue(cself(c).textHorizontalAlign_); },
         [self](UIComponent& c) { self(c).textHorizontalAlign_.reset(); }});
  t.add(u"fontColor",
        {[cself](const UIComponent& c) { return Value(cself(c).fontColor()); },
         [self](UIComponent& c, const Value& v) { self(c).setFontColor(v.toUint32()); },
         [cself](const UIComponent& c) {
           const auto& f = cself(c).fontColor_;
           return f ? Value(*f) : Value::null();
         },
         [self](UIComponent& c) { self(c).fontColor_.reset(); }});
  t.add(u"fontSize", {[cself](const UIComponent& c) { return Value(cself(c).fontSize()); },
                      [self](UIComponent& c, const Value& v) { self(c).setFontSize(v.toInt32()); },
                      [cself](const UIComponent& c) {
                        const auto& f = cself(c).fontSize_;
                        return f ? Value(*f) : Value::null();
                      },
                      [self](UIComponent& c) { self(c).fontSize_.reset(); }});
  t.add(u"selectedItem",
        P::field([cself](const UIComponent& c) { return cself(c).selectedItem; },
                 [self](UIComponent& c, const Value& v) { self(c).selectedItem = v; },
                 Value::null()));
  return t;
}

const PropertyAccessors& ChooserItem::accessors() const {
  static const PropertyAccessors t = buildProperties();
  return t;
}

platform::value::ClassInfo ChooserItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  c.factory = [] { return std::make_shared<ChooserItem>(); };
  c.methods[u"myScrollComplete"] = {0, [](platform::value::Instance& self, std::span<const Value>) {
                                      if (auto* wheel = dynamic_cast<ChooserItem*>(&self))
                                        wheel->myScrollComplete();
                                      return Value();
                                    }};
  // A missing argument is searched for as an undefined value.
  c.methods[u"setSelectedItem"] = {1,
                                   [](platform::value::Instance& self, std::span<const Value> a) {
                                     if (auto* wheel = dynamic_cast<ChooserItem*>(&self))
                                       wheel->setSelectedItem(a.empty() ? Value() : a[0]);
                                     return Value();
                                   }};
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ChooserItem::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
