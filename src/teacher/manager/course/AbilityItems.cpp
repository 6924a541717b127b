/*
 * Builds one list of ability groups from a server answer and gathers the ticks back as a list. The
 * first refresh creates the heading and sends the request; showGroups, run by the reply, makes one
 * item per group and ticks it from the stored course map. The data, value field and server names
 * therefore have to be set before that first refresh.
 */
#include "teacher/manager/course/AbilityItems.h"

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/esb/ESB.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/manager/course/AbilityItem.h"

namespace orvo::teacher::manager::course {

using framework::ArrayList;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Value;

AbilityItems::AbilityItems() {
  setBackgroundColor(Theme::systemBackgroundColor);
  setBackgroundAlpha(1);
}

AbilityItems::~AbilityItems() = default;

std::u16string AbilityItems::classPath() const { return std::u16string(kClassPath); }

void AbilityItems::refresh() {
  const double r = Theme::ratio;
  if (!heading_) {
    heading_ = std::make_shared<Label>();
    heading_->setLeftMargin(20 * r);
    heading_->setFontColor(0x666666);
    addChild(heading_);
  }
  heading_->sizeChange(width(), 70 * r);
  heading_->refresh();
  heading_->setValue(Value(label));
  UIComponent::refresh();
  layout();
  if (asked_) return;
  asked_ = true;
  // The reply holds only a weak pointer, so an answer that arrives after the list is gone is
  // dropped.
  const std::weak_ptr<AbilityItems> weak =
      std::dynamic_pointer_cast<AbilityItems>(shared_from_this());
  framework::esb::ESB::send(Value(0), serverPath, methodName, platform::value::Array::make(),
                            Value(platform::value::makeFunction([weak](Value groups) {
                              if (auto self = weak.lock()) self->showGroups(groups);
                            })));
}

// Earlier groups are removed first, so another answer replaces them instead of adding to them.
void AbilityItems::showGroups(const Value& answer) {
  for (const auto& g : groups_) {
    removeChild(g.get());
    g->destory();
  }
  groups_.clear();
  arrived_ = true;
  auto list = answer.as<ArrayList>();
  const auto stored = valueField() ? data().get(*valueField()).as<ArrayList>() : nullptr;
  const int32_t n = list ? list->length() : 0;
  for (int32_t i = 0; i < n; ++i) {
    const Value group = list->getItemAt(i);
    auto item = std::make_shared<AbilityItem>();
    item->label = group.get(u"name").toString();
    item->dataProvider = group.get(u"children").as<ArrayList>();
    // With three groups the first two get the line and the last, where i + 1 equals n, does not.
    item->bottomLine = i + 1 < n;
    item->setWidth(width());
    addChild(item);
    item->refresh();
    if (stored && stored->length() > 0) item->setValue(stored->getItemAt(i));
    groups_.push_back(item);
  }
  layout();
}

void AbilityItems::layout() {
  if (!heading_) return;
  heading_->moveTo(0, 0);
  // With a heading 70 high and two groups of 80, the groups land at 71 and 151 and the list
  // becomes 231 high.
  double y = heading_->height() + 1;
  for (const auto& g : groups_) {
    g->moveTo(0, y);
    y += g->height();
  }
  if (y != height()) sizeChange(width(), y);
}

Value AbilityItems::getValue(const Value&, bool) const {
  auto values = ArrayList::make();
  // A group without ticks still adds its null, which keeps entry i belonging to group i when
  // showGroups reads the stored list.
  for (const auto& g : groups_) values->addItem(g->getValue());
  return Value(values);
}

void AbilityItems::destory() {
  UIComponent::destory();
  heading_.reset();
  groups_.clear();
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(AbilityItems::kClassPath);
  c.basePath = std::u16string(framework::component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<AbilityItems>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
