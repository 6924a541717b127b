/*
 * Specialises the shared picker page for multiple choice: makeGroup() supplies the check box group
 * that the base's refresh() sizes, fills and shows. The value methods keep nothing themselves but
 * pass through checkGroup() to that group, so they work only between the first refresh and
 * destory().
 */
#include "teacher/manager/CheckBoxGroupPage.h"

#include "framework/component/CheckBoxGroup.h"
#include "framework/component/PropertyAccessors.h"
#include "platform/value/ClassRegistry.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Registration.h"

namespace orvo::teacher::manager {

using framework::component::CheckBoxGroup;
using framework::component::PropertyAccessors;
using platform::value::Value;

CheckBoxGroupPage::CheckBoxGroupPage() = default;

CheckBoxGroupPage::~CheckBoxGroupPage() = default;

std::u16string CheckBoxGroupPage::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<framework::component::ChoiceGroup> CheckBoxGroupPage::makeGroup() const {
  auto group = std::make_shared<CheckBoxGroup>();
  group->setShapeType(u"circle");
  // valueType and bottomLine are handed over only here, so a change after the page is built waits
  // for the next build.
  group->setValueType(valueType);
  group->setBottomLine(bottomLine);
  return group;
}

// group_ is held as the base type; the cast gives null while there is no group, which the callers
// test for.
std::shared_ptr<CheckBoxGroup> CheckBoxGroupPage::checkGroup() const {
  return std::dynamic_pointer_cast<CheckBoxGroup>(group_);
}

void CheckBoxGroupPage::setValue(const Value& value, bool) {
  if (auto g = checkGroup()) g->setValue(value);
}

Value CheckBoxGroupPage::getValue(const Value&, bool) const {
  auto g = checkGroup();
  return g ? g->getValue() : Value::null();
}

Value CheckBoxGroupPage::getLabelValue() const {
  auto g = checkGroup();
  return g ? g->getLabelValue() : Value(u"");
}

// Copies the base's table and adds this class's two fields. It is built once for all instances:
// `this` serves only to reach the base's table, and the entries hold member pointers.
const PropertyAccessors& CheckBoxGroupPage::accessors() const {
  static const PropertyAccessors t = [this] {
    PropertyAccessors table = ChoiceGroupPage::accessors();
    table.add(u"valueType", FieldAccessor::of(&CheckBoxGroupPage::valueType));
    table.add(u"bottomLine", FieldAccessor::of(&CheckBoxGroupPage::bottomLine));
    return table;
  }();
  return t;
}

platform::value::ClassInfo CheckBoxGroupPage::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  // ChoiceGroupPage declares no class path of its own, so the registered base is Page.
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<CheckBoxGroupPage>(); };
  c.methods[u"getLabelValue"] = Registration::method<CheckBoxGroupPage>(
      0, [](CheckBoxGroupPage& page, Registration::Args) { return page.getLabelValue(); });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return CheckBoxGroupPage::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager
