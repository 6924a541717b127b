/*
 * Builds the frame and the choice group that the picker pages share. The first refresh() makes the
 * title bar and the scrolling middle, lets Page draw them, then asks the subclass for its group
 * through makeGroup(), applies the shared settings and shows the items. Items set earlier wait in
 * dataProvider_; later ones go straight to the group.
 */
#include "teacher/manager/ChoiceGroupPage.h"

#include "framework/ArrayList.h"
#include "framework/component/ChoiceGroup.h"
#include "framework/component/PageTop.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "teacher/FieldAccessor.h"

namespace orvo::teacher::manager {

using framework::ArrayList;
using framework::component::PageTop;
using framework::component::PropertyAccessors;
using framework::component::VGroup;
using framework::system::Theme;
using platform::value::Value;

// The default height is read from the theme when the page is constructed, not when it is shown.
ChoiceGroupPage::ChoiceGroupPage() : gridHeight(Theme::componentHeight) {}

ChoiceGroupPage::~ChoiceGroupPage() = default;

void ChoiceGroupPage::setDataProvider(std::shared_ptr<ArrayList> list) {
  dataProvider_ = std::move(list);
  if (group_) showItems();
}

// Callers make sure that group_ exists. A null list changes nothing in the group, and the height
// is fitted after the items are in, as it depends on them.
void ChoiceGroupPage::showItems() {
  if (!dataProvider_) return;
  group_->setDataProvider(dataProvider_);
  group_->toRealHealHeight();
}

void ChoiceGroupPage::refresh() {
  const double r = Theme::ratio;
  // middle_ marks the frame as built and group_ the group, so a repeated refresh() runs only
  // Page::refresh().
  if (!middle_) {
    auto top = std::make_shared<PageTop>();
    top->setRightTextField(std::u16string(u"选择完成"));
    // Passed on once: a clickRight set after this point does not reach the title bar.
    top->setClickRight(clickRight);
    setPageTop(Value(top));
    middle_ = std::make_shared<VGroup>();
    middle_->setTop(10 * r);
    middle_->setVerticalScrollEnabled(true);
    setPageMiddle(Value(middle_));
  }
  Page::refresh();
  if (group_) return;
  group_ = makeGroup();
  group_->setWidth(width());
  group_->setBackground(true);
  group_->setBackgroundColor(0xFFFFFF);
  group_->setBackgroundAlpha(1);
  group_->setLeft(20 * r);
  group_->setRight(20 * r);
  group_->setTop(20 * r);
  group_->setBottom(20 * r);
  group_->setOrientation(u"horizontal");
  // The insets of 20 on both sides come off first: at ratio 1, a page 640 wide with gridNum 3 gets
  // cells of (640 - 40) / 3 = 200. A gridNum of 0 or less counts as 1, which avoids a division by
  // zero.
  group_->setGridWidth((width() - 40 * r) / std::max(gridNum, 1));
  group_->setGridHeight(gridHeight);
  group_->setGridVGap(gridVGap);
  group_->setGridHGap(0);
  group_->setItemLabelField(itemLabelField);
  group_->setItemValueField(itemValueField);
  group_->setMultiline(true);
  group_->setWordWrap(true);
  middle_->addChild(group_);
  group_->refresh();
  showItems();
}

// Dropping both pointers lets a later refresh() build everything again; dataProvider_ stays and
// fills the new group.
void ChoiceGroupPage::destory() {
  Page::destory();
  group_.reset();
  middle_.reset();
}

const PropertyAccessors& ChoiceGroupPage::accessors() const {
  // One table for both pages: the entries only cast to this class.
  static const PropertyAccessors t = [this] {
    using P = ChoiceGroupPage;
    PropertyAccessors table = Page::accessors();
    table.add(u"itemLabelField",
              FieldAccessor::of(&P::itemLabelField, [] { return std::u16string(u"label"); }));
    table.add(u"itemValueField",
              FieldAccessor::of(&P::itemValueField, [] { return std::u16string(u"value"); }));
    table.add(u"gridNum", FieldAccessor::of(&P::gridNum, [] { return int32_t{1}; }));
    table.add(u"gridHeight",
              FieldAccessor::of(&P::gridHeight, [] { return Theme::componentHeight; }));
    table.add(u"gridVGap", FieldAccessor::of(&P::gridVGap, [] { return 0.0; }));
    table.add(u"gridHGap", FieldAccessor::of(&P::gridHGap, [] { return 0.0; }));
    table.add(u"clickRight", FieldAccessor::of(&P::clickRight, [] { return Value::null(); }));
    // Writes go through the setter, so that a list set by name also reaches a group already built.
    table.add(u"dataProvider", FieldAccessor::of(&P::dataProvider, &P::setDataProvider));
    return table;
  }();
  return t;
}

}  // namespace orvo::teacher::manager
