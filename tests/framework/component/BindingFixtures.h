#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"
#include "framework/db/DaoAble.h"
#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace orvo::framework::component::test {

using platform::value::Value;

// A simple component that holds any value, as the value component of a form row does: it
// counts the values it is given and reports the edits a user would make.
class Field : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.test.Field";

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  Value getValue(const Value& = Value::null(), bool = true) const override { return value_; }
  void setValue(const Value& v, bool = true) override {
    value_ = v;
    ++sets;
  }
  // A user's edit: the value changes and the change is reported with this field as origin.
  void edit(const Value& v) {
    value_ = v;
    valueChanged(selfValue());
  }
  Value getValidateValue() const override {
    ++validated;
    return value_;
  }

  int sets = 0;
  mutable int validated = 0;

 private:
  Value value_ = Value::null();
};

// A complex component that keeps its children in store data, as containers do.
class Box : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.test.Box";

  Box() { setComplex(true); }
  std::u16string classPath() const override { return std::u16string(kClassPath); }
  bool storeChildren() const override { return true; }
};

// A plain complex component bound to `valueField` (none when nullopt).
std::shared_ptr<UIComponent> group(std::optional<std::u16string> valueField = std::nullopt);
// A field bound to `valueField` (none when nullopt) holding `value`.
std::shared_ptr<Field> field(std::optional<std::u16string> valueField,
                             const Value& value = Value::null());
// Adds the children in order and answers the parent.
template <class P>
std::shared_ptr<P> with(std::shared_ptr<P> parent,
                        std::initializer_list<std::shared_ptr<UIComponent>> children) {
  for (const auto& c : children) parent->addChild(c);
  return parent;
}

// An entity record of the data access layer: stored fields by name, and the class name the
// server joins to a record as a declared member.
class PupilRecord : public db::DaoAble {
 public:
  std::u16string classPath() const override { return u"orvo.test.PupilRecord"; }
  Value getPropertyNoCopy(std::u16string_view field) const override;
  bool hasMember(std::u16string_view name) const override { return name == u"className"; }
  Value getMember(std::u16string_view name) const override;

  std::shared_ptr<platform::value::Record> fields = platform::value::Record::make();
  Value className = Value::null();
};

}  // namespace orvo::framework::component::test
