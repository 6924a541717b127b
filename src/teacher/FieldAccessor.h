#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/component/PropertyAccessors.h"
#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::teacher {

// Entries of a property table over the public fields of the app's widgets, so that property
// maps (setArgs) and dynamic code (getProperty, setProperty) reach those fields by name.
//
// A field reads as a value and takes a value converted to its type: flags by truthiness,
// numbers by ECMAScript conversion, texts by their text (null as ""), lists and lists of
// texts from an ArrayList or an array.
// setDefault puts back the value a newly made widget holds.
class FieldAccessor {
 public:
  using Value = platform::value::Value;
  using Accessor = framework::component::PropertyAccessors::Accessor;
  using UIComponent = framework::component::UIComponent;

  FieldAccessor() = delete;

  // The entry of field `member` of class C (a component class that can be made without
  // arguments). The table holding it must only be answered by instances of C.
  template <class C, class T>
  static Accessor of(T C::*member) {
    return of(member, [member] { return (*std::make_shared<C>()).*member; });
  }
  // The same for a class that cannot be made on its own: `fresh()` gives the default.
  template <class C, class T, class Fresh>
  static Accessor of(T C::*member, Fresh fresh) {
    auto get = [member](const UIComponent& c) { return toValue(static_cast<const C&>(c).*member); };
    return {get,
            [member](UIComponent& c, const Value& v) { fromValue(v, static_cast<C&>(c).*member); },
            get, [member, fresh](UIComponent& c) { static_cast<C&>(c).*member = fresh(); }};
  }
  // The entry of a property read and written through a getter and a setter; setDefault
  // gives the setter an empty value.
  template <class C, class T>
  static Accessor of(const T& (C::*getter)() const, void (C::*setter)(T)) {
    auto get = [getter](const UIComponent& c) {
      return toValue((static_cast<const C&>(c).*getter)());
    };
    return {get,
            [setter](UIComponent& c, const Value& v) {
              T t{};
              fromValue(v, t);
              (static_cast<C&>(c).*setter)(std::move(t));
            },
            get, [setter](UIComponent& c) { (static_cast<C&>(c).*setter)(T{}); }};
  }

  static Value toValue(bool b);
  static Value toValue(double d);
  static Value toValue(int32_t i);
  static Value toValue(uint32_t rgb);
  static Value toValue(const std::u16string& s);
  static Value toValue(const Value& v);
  static Value toValue(const std::optional<double>& d);
  static Value toValue(const std::vector<std::u16string>& texts);
  static Value toValue(const std::shared_ptr<framework::ArrayList>& list);

  static void fromValue(const Value& v, bool& out);
  static void fromValue(const Value& v, double& out);
  static void fromValue(const Value& v, int32_t& out);
  static void fromValue(const Value& v, uint32_t& out);
  static void fromValue(const Value& v, std::u16string& out);
  static void fromValue(const Value& v, Value& out);
  // Null, undefined and NaN unset it.
  static void fromValue(const Value& v, std::optional<double>& out);
  static void fromValue(const Value& v, std::vector<std::u16string>& out);
  // Anything but a list or an array gives no list.
  static void fromValue(const Value& v, std::shared_ptr<framework::ArrayList>& out);
};

}  // namespace orvo::teacher
