#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {

// The value binding of components (UIComponent's getValue, setValue, getComponent,
// validate and the rest): the walks over the component tree and the reads and writes of
// records along value-field paths.
//
// Records are plain records, class instances that hold keys of their own (an entity
// record's declared members, another instance's properties) and entity records of the data
// access layer (DaoAble), whose other fields are read through getProperty. A text, number
// or any other value holds no keys: a path through it reads null and writes nothing.
class ValueBinding {
 public:
  using Value = platform::value::Value;
  using Field = std::optional<std::u16string>;

  ValueBinding() = delete;

  static std::vector<std::u16string> formatField(const Value& path);
  static Value separateValue(const Value& obj, const Value& path);
  static void combineValue(const Value& obj, const Value& path, const Value& value);
  // The value obj holds under key as a key of its own (a record's key, an entity record's
  // declared member, an instance's property); nullopt when it holds none.
  static std::optional<Value> ownValue(const Value& obj, std::u16string_view key);

  static Value getValue1(const UIComponent& c, Value obj, const Field& vf);
  static void setValue1(UIComponent& c, const Value& obj, const Field& vf);
  static Value getValue2(const UIComponent& c, Value obj);
  static void setValue2(UIComponent& c, const Value& obj);
  static void valueChanged(UIComponent& c, const Value& target, bool valueType);
  static void setValueWithOutChange(UIComponent& c, const Value& obj, bool canBubble,
                                    bool oneLevel);
  static std::shared_ptr<UIComponent> getComponent(const UIComponent& c, std::u16string_view path);
  static std::u16string relativeValueField(const UIComponent& c, const UIComponent* relativeUI);
  // Files the simple children of c under keys prefixed by vf, the complex ones' below them.
  static void collect(const UIComponent& c, UIComponent::ValueFieldComponents& out,
                      const Field& vf);
  static bool validate(UIComponent& c, bool showtip);

  // The component children (a container's: those of its content layer) in display order.
  static std::vector<std::shared_ptr<UIComponent>> children(const UIComponent& c);

 private:
  static bool hasField(const Field& f) { return f && !f->empty(); }
  // The prefix extended by a value field: the field alone without a prefix.
  static Field extend(const Field& prefix, const Field& field);
  static std::shared_ptr<UIComponent> search(const UIComponent& c,
                                             const std::vector<std::u16string>& parts, size_t from);
  // The value of one level of a path (own key, else an entity record's field); null when
  // none.
  static Value level(const Value& obj, std::u16string_view part);
};

}  // namespace orvo::framework::component
