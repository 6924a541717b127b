#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class List;
}

namespace orvo::teacher::manager {

// A plain picker page: a scrolling pick list of the items filling the middle, the row whose
// item value equals the page's value highlighted; a tap highlights the tapped row alone and
// hands its item to clickComplete. The page calls no server and does not pop itself; the
// caller pushes it (its title set), fills it, takes the choice in clickComplete and pops it.
// The title bar has no right-hand control.
//
// The value and the items may come before or after the push: callers set the value before
// and give the items after, mostly from a server reply.
class ListPage : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.ListPage";

  ListPage();
  ~ListPage() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // A function called with the tapped row's item.
  Value clickComplete = Value::null();
  // The item field shown as a row's label, and the one compared with the value.
  std::u16string itemLabelField = u"name";
  std::u16string itemValueField = u"auid";
  // The row height in pixels (80 design pixels).
  double itemHeight;

  // Replaces the rows (kept until the page is built).
  void setDataProvider(std::shared_ptr<framework::ArrayList> list);
  const std::shared_ptr<framework::ArrayList>& dataProvider() const { return dataProvider_; }
  // The value whose row is highlighted.
  void setValue(const Value& value, bool oneLevel = true) override;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;

  // The first refresh builds the list (vertical scrolling, top inset 10 design pixels, rows of
  // itemHeight, the page's height kept) with the value and the items given so far.
  void refresh() override;
  void destory() override;

  const std::shared_ptr<framework::component::List>& list() const { return list_; }

 private:
  std::shared_ptr<framework::ArrayList> dataProvider_;
  Value value_ = Value::null();
  std::shared_ptr<framework::component::List> list_;
};

}  // namespace orvo::teacher::manager
