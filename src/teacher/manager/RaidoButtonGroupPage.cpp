/*
 * Serves a page's value requests by passing them to the radio group that makeGroup supplies. Each
 * request fetches the group through radioGroup and falls back to a null value or empty text when
 * it isn't there. At load time the static registration at the end hands the registry a class
 * description with a factory and the scripted getLabelValue.
 */
#include "teacher/manager/RaidoButtonGroupPage.h"

#include "framework/component/RadioButtonGroup.h"
#include "platform/value/ClassRegistry.h"
#include "teacher/Registration.h"

namespace orvo::teacher::manager {

using framework::component::RadioButtonGroup;
using platform::value::Value;

RaidoButtonGroupPage::RaidoButtonGroupPage() = default;

RaidoButtonGroupPage::~RaidoButtonGroupPage() = default;

std::u16string RaidoButtonGroupPage::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<framework::component::ChoiceGroup> RaidoButtonGroupPage::makeGroup() const {
  return std::make_shared<RadioButtonGroup>();
}

std::shared_ptr<RadioButtonGroup> RaidoButtonGroupPage::radioGroup() const {
  // The cast gives null both while group_ is empty and when it holds another kind of ChoiceGroup,
  // so callers have one check to make.
  return std::dynamic_pointer_cast<RadioButtonGroup>(group_);
}

void RaidoButtonGroupPage::setValue(const Value& value, bool) {
  if (auto g = radioGroup()) g->setValue(value);
}

Value RaidoButtonGroupPage::getValue(const Value&, bool) const {
  auto g = radioGroup();
  return g ? g->getValue() : Value::null();
}

std::u16string RaidoButtonGroupPage::getLabelValue() const {
  auto g = radioGroup();
  if (!g) return u"";
  const Value item = g->selectedItem();
  // Only a record or an instance has fields to read; a plain text item or null ends here.
  if (!item.isRecord() && !item.isInstance()) return u"";
  const Value label = item.get(itemLabelField);
  return label.isNullish() ? u"" : label.toString();
}

platform::value::ClassInfo RaidoButtonGroupPage::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<RaidoButtonGroupPage>(); };
  // The 0 goes with a call that takes no arguments: the lambda ignores its Args.
  c.methods[u"getLabelValue"] = Registration::method<RaidoButtonGroupPage>(
      0,
      [](RaidoButtonGroupPage& page, Registration::Args) { return Value(page.getLabelValue()); });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return RaidoButtonGroupPage::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager
