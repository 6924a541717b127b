#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class ChoiceGroup;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager {

// What the two choice picker pages share: the title bar's "选择完成" running clickRight (with
// the title bar and the right-hand label, as it declares; the page is the title bar's
// parent), and a scrolling middle (top inset 10 design pixels) holding one choice group as
// wide as the page: white, insets of 20 design pixels, cells (width - 40 design pixels) /
// gridNum wide and gridHeight high filled row by row, captions wrapping, its height
// following its content. The page calls no server and does not pop itself.
//
// Fields are set before the page is pushed; the items and the value also later (the value
// only once the page is built).
class ChoiceGroupPage : public framework::component::Page {
 public:
  ~ChoiceGroupPage() override;
  const framework::component::PropertyAccessors& accessors() const override;

  std::u16string itemLabelField = u"label";
  std::u16string itemValueField = u"value";
  // Cells per row; their height and the gap between rows, in pixels.
  int32_t gridNum = 1;
  double gridHeight;
  double gridVGap = 0;
  // Accepted; the gap between cells across is always 0.
  double gridHGap = 0;
  // Run at a tap on "选择完成".
  Value clickRight = Value::null();

  // Kept; the group shows the items once the page is built (at once when it is).
  void setDataProvider(std::shared_ptr<framework::ArrayList> list);
  const std::shared_ptr<framework::ArrayList>& dataProvider() const { return dataProvider_; }

  // The first refresh builds the title bar, the middle and the group.
  void refresh() override;
  void destory() override;

  // The group once built, else null.
  const std::shared_ptr<framework::component::ChoiceGroup>& group() const { return group_; }

 protected:
  ChoiceGroupPage();
  // A new group of the page's kind, before the shared settings.
  virtual std::shared_ptr<framework::component::ChoiceGroup> makeGroup() const = 0;
  // Gives the group the items and fits its height.
  void showItems();

  std::shared_ptr<framework::component::ChoiceGroup> group_;

 private:
  std::shared_ptr<framework::ArrayList> dataProvider_;
  std::shared_ptr<framework::component::VGroup> middle_;
};

}  // namespace orvo::teacher::manager
