/*
 * Wraps a pick list in a page whose value and items may arrive at any time. Both are kept in the
 * page and also passed to the list once refresh() has built it; a tap travels from the list
 * through a callback to clickComplete. destory() drops the list but keeps value and items for
 * another build.
 */
#include "teacher/manager/ListPage.h"

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/List.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/FieldAccessor.h"

namespace orvo::teacher::manager {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::List;
using framework::component::PropertyAccessors;
using framework::system::Theme;
using platform::value::Value;

ListPage::ListPage() : itemHeight(80 * Theme::ratio) {}

ListPage::~ListPage() = default;

std::u16string ListPage::classPath() const { return std::u16string(kClassPath); }

void ListPage::setDataProvider(std::shared_ptr<ArrayList> list) {
  dataProvider_ = std::move(list);
  if (list_) list_->setDataProvider(dataProvider_);
}

// value_ is stored first, so a value given before the build is not lost: refresh() seeds the new
// list with it.
void ListPage::setValue(const Value& value, bool) {
  value_ = value;
  if (!list_) return;
  list_->setValue(value);
  // The highlight follows the value at a rebuild of the rows.
  list_->setDataProvider(list_->dataProvider());
}

// The list answers once it exists. value_ changes only in setValue(), so before the build and
// after destory() the result is the last value set there.
Value ListPage::getValue(const Value&, bool) const { return list_ ? list_->getValue() : value_; }

void ListPage::refresh() {
  if (!list_) {
    list_ = std::make_shared<List>();
    list_->setVerticalScrollEnabled(true);
    list_->setTop(10 * Theme::ratio);
    // The height and the two field names are read only at the build; later changes to them do not
    // reach this list.
    list_->setItemHeight(itemHeight);
    list_->setItemLabelField(itemLabelField);
    list_->setItemValueField(itemValueField);
    list_->setNeedToRealHeight(false);
    list_->setValue(value_);
    // The page owns the list and the list owns the callback, so a strong pointer here would form a
    // cycle and keep the page alive. shared_from_this() also requires the page to be held by a
    // shared_ptr.
    const std::weak_ptr<ListPage> weak = std::dynamic_pointer_cast<ListPage>(shared_from_this());
    list_->setClickComplete(Value(platform::value::makeFunction([weak](const Value& row) {
      auto self = weak.lock();
      auto tapped = row.as<FormItem>();
      if (!self || !tapped) return;
      // clickComplete is looked up at the tap, so it may be set or replaced after the build.
      // `self` keeps the page alive while the function runs, even if it pops the page.
      if (auto f = self->clickComplete.asFunction()) f->call({tapped->data()});
    })));
    setPageMiddle(Value(list_));
  }
  Page::refresh();
  // Pointers are compared so that a repeated refresh() does not rebuild the rows of a list already
  // shown.
  if (dataProvider_ && list_->dataProvider() != dataProvider_)
    list_->setDataProvider(dataProvider_);
}

void ListPage::destory() {
  Page::destory();
  list_.reset();
}

const PropertyAccessors& ListPage::accessors() const {
  static const PropertyAccessors t = [this] {
    PropertyAccessors table = Page::accessors();
    table.add(u"clickComplete", FieldAccessor::of(&ListPage::clickComplete));
    table.add(u"itemLabelField", FieldAccessor::of(&ListPage::itemLabelField));
    table.add(u"itemValueField", FieldAccessor::of(&ListPage::itemValueField));
    table.add(u"itemHeight", FieldAccessor::of(&ListPage::itemHeight));
    // Uses the setter, so that assigning the property also updates a list already built.
    table.add(u"dataProvider",
              FieldAccessor::of(&ListPage::dataProvider, &ListPage::setDataProvider));
    return table;
  }();
  return t;
}

platform::value::ClassInfo ListPage::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<ListPage>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ListPage::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager
