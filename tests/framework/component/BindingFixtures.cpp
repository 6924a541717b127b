/*
 * Implements the helpers that build bound components for tests and registers Field and Box under
 * their class paths, so that code which makes components by path can make them too.
 */
#include "BindingFixtures.h"

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component::test {

std::shared_ptr<UIComponent> group(std::optional<std::u16string> valueField) {
  auto g = std::make_shared<UIComponent>();
  g->setComplex(true);
  g->setValueField(std::move(valueField));
  return g;
}

std::shared_ptr<Field> field(std::optional<std::u16string> valueField, const Value& value) {
  auto f = std::make_shared<Field>();
  f->setValueField(std::move(valueField));
  f->setValue(value);
  // Giving the initial value went through setValue and was counted, so the count starts again from
  // 0 for the test.
  f->sets = 0;
  return f;
}

// A stored field wins over the declared member of the same name; a name that is neither gives
// null.
Value PupilRecord::getPropertyNoCopy(std::u16string_view field) const {
  if (const Value* v = fields->find(field)) return *v;
  if (hasMember(field)) return getMember(field);
  return Value::null();
}

Value PupilRecord::getMember(std::u16string_view name) const {
  return name == u"className" ? className : Value::null();
}

namespace {

template <class T>
platform::value::ClassInfo info() {
  platform::value::ClassInfo c;
  c.path = std::u16string(T::kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<T>(); };
  return c;
}

// These objects register the two classes while the program starts, so no test has to call anything
// first.
const platform::value::ClassRegistration fieldClass{[] { return info<Field>(); }};
const platform::value::ClassRegistration boxClass{[] { return info<Box>(); }};

}  // namespace

}  // namespace orvo::framework::component::test
