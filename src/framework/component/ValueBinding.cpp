/*
 * Moves values between a component tree and a record, in two schemes. getValue1 and setValue1 join
 * the value fields on the way down into one dotted key and keep everything in a single flat
 * record; getValue2 and setValue2 take each field as a path and descend into nested records. These
 * walks visit children from last to first and hand complex children back to the component's own
 * methods. Lookup and validation use the same child lists, and change reports climb the parents
 * while bubble is on.
 */
#include "framework/component/ValueBinding.h"

#include <utility>

#include "framework/component/IDesign.h"
#include "framework/db/DaoAble.h"
#include "framework/system/Alert.h"
#include "framework/tools/RegExps.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::Record;
using platform::value::Value;
using Field = ValueBinding::Field;

namespace {

Value fieldValue(const Field& f) { return f ? Value(*f) : Value::null(); }

// Judged by the text form, so 0 and false count as filled.
bool isEmptyValue(const Value& v) { return v.isNullish() || v.toString().empty(); }

// Puts back what setValueWithOutChange changed, also when setValue raises an error.
class ChangeSuspension {
 public:
  // The handler and the bubble flag are copied in the initializer list, before the body overwrites
  // them. savedChange_ reads through change_, so change_ has to stay declared ahead of it.
  ChangeSuspension(UIComponent& c, Value& change, bool canBubble)
      : c_(c), change_(change), savedChange_(change), savedBubble_(c.bubble) {
    c_.bubble = canBubble;
    change_ = Value::null();
  }
  // A change handler assigned while setValue ran is overwritten here by the saved one.
  ~ChangeSuspension() {
    change_ = std::move(savedChange_);
    c_.bubble = savedBubble_;
  }
  // A copy would restore the same component a second time.
  ChangeSuspension(const ChangeSuspension&) = delete;
  ChangeSuspension& operator=(const ChangeSuspension&) = delete;

 private:
  UIComponent& c_;
  Value& change_;
  Value savedChange_;
  bool savedBubble_;
};

}  // namespace

// --- Paths and records ---

std::vector<std::u16string> ValueBinding::formatField(const Value& path) {
  // "a. b" gives a and b; "a..b" keeps an empty part in the middle. A null or empty path gives no
  // parts, which separateValue takes as the object itself and combineValue as nothing to write.
  std::vector<std::u16string> parts;
  if (path.isNullish()) return parts;
  const std::u16string text = path.toString();
  if (text.empty()) return parts;
  size_t begin = 0;
  for (;;) {
    const size_t dot = text.find(u'.', begin);
    const std::u16string part =
        text.substr(begin, dot == std::u16string::npos ? std::u16string::npos : dot - begin);
    parts.push_back(tools::StringUtil::trim(Value(part)));
    if (dot == std::u16string::npos) break;
    begin = dot + 1;
  }
  return parts;
}

std::optional<Value> ValueBinding::ownValue(const Value& obj, std::u16string_view key) {
  if (auto r = obj.asRecord()) {
    // A key that holds null is returned as a null value, distinct from nullopt; setValue1 relies
    // on this to pass the null on to the component.
    if (const Value* v = r->find(key)) return *v;
    return std::nullopt;
  }
  // Tested before the general instance case, so an entity record answers by its declared members
  // and never falls through to hasProperty.
  if (auto dao = obj.as<db::DaoAble>()) {
    if (dao->hasMember(key)) return dao->getMember(key);
    return std::nullopt;
  }
  if (auto inst = obj.asInstance()) {
    if (inst->hasProperty(key)) return inst->getProperty(key);
  }
  return std::nullopt;
}

Value ValueBinding::level(const Value& obj, std::u16string_view part) {
  if (auto own = ownValue(obj, part)) return *own;
  if (auto dao = obj.as<db::DaoAble>()) return dao->getProperty(part);
  return Value::null();
}

// Path a.b on {a: {b: 5}} steps to {b: 5}, then to 5; a missing level ends the walk with null. An
// empty path returns obj itself, so a complex child without a value field works on its parent's
// record.
Value ValueBinding::separateValue(const Value& obj, const Value& path) {
  if (obj.isNullish()) return Value::null();
  const std::vector<std::u16string> parts = formatField(path);
  Value at = obj;
  for (const std::u16string& part : parts) {
    at = level(at, part);
    if (at.isNullish()) return Value::null();
  }
  return at;
}

// Path a.b.c with value 7 on an empty record creates a and b on the way and gives {a: {b: {c:
// 7}}}. Levels that already hold a value are entered, not replaced.
void ValueBinding::combineValue(const Value& obj, const Value& path, const Value& value) {
  const std::vector<std::u16string> parts = formatField(path);
  if (parts.empty()) return;
  Value at = obj;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (!at.isRecord() && !at.isInstance()) return;
    std::optional<Value> next = ownValue(at, parts[i]);
    if (!next || next->isNullish()) {
      if (auto dao = at.as<db::DaoAble>()) next = dao->getPropertyNoCopy(parts[i]);
    }
    if (!next || next->isNullish()) {
      next = Value(Record::make());
      // The new record is hung into its parent before the walk goes on. If the parent refuses it,
      // the write ends here, since nothing would hold the result.
      if (!at.set(parts[i], *next)) return;
    }
    at = *next;
  }
  // With {a: "x"} and path a.b, at is now the text "x", so nothing is written and the text stays.
  if (at.isRecord() || at.isInstance()) at.set(parts.back(), value);
}

// Prefix a.b and field c give a.b.c. A container without a field passes its prefix on unchanged.
Field ValueBinding::extend(const Field& prefix, const Field& field) {
  if (!hasField(field)) return prefix;
  if (!prefix) return field;
  return *prefix + u"." + *field;
}

// Returns strong references in a list of its own, so a walk keeps its children and their order
// even when a handler changes the tree meanwhile. Children that are not UIComponents are left out,
// so positions can differ from getChildAt's.
std::vector<std::shared_ptr<UIComponent>> ValueBinding::children(const UIComponent& c) {
  std::vector<std::shared_ptr<UIComponent>> out;
  const int n = c.numChildren();
  out.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i)
    if (auto child = std::dynamic_pointer_cast<UIComponent>(c.getChildAt(i)))
      out.push_back(std::move(child));
  return out;
}

// --- The walks ---

Value ValueBinding::getValue1(const UIComponent& c, Value obj, const Field& vf) {
  if (!c.complex()) return Value::null();
  if (obj.isNullish()) obj = Value(Record::make());
  const Field prefix = extend(vf, c.valueField());
  const auto kids = children(c);
  // Going backwards, the sibling that comes first in display order writes last and wins when two
  // share a key.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const UIComponent& child = **it;
    if (child.complex()) {
      // The result is not needed: the child writes into the same record.
      child.getValue1(obj, prefix);
    } else if (hasField(child.valueField())) {
      // The whole path is one key: field name inside a container with field user is stored under
      // "user.name", not in a nested record.
      obj.set(*extend(prefix, child.valueField()), child.getValue(Value::null(), true));
    }
  }
  return obj;
}

void ValueBinding::setValue1(UIComponent& c, const Value& obj, const Field& vf) {
  if (!c.complex()) return;
  const Field prefix = extend(vf, c.valueField());
  const auto kids = children(c);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    UIComponent& child = **it;
    if (child.complex()) {
      child.setValue1(obj, prefix);
      continue;
    }
    if (!hasField(child.valueField())) continue;
    const std::u16string key = *extend(prefix, child.valueField());
    // A null obj passes null to the named simple children. A key of obj's own is passed on even
    // when its value is null, whereas an entity record's other fields count only when they have a
    // value. With none of these the child keeps what it has.
    if (obj.isNullish()) {
      child.setValue(Value::null(), true);
    } else if (std::optional<Value> own = ownValue(obj, key)) {
      child.setValue(*own, true);
    } else if (auto dao = obj.as<db::DaoAble>()) {
      const Value v = dao->getProperty(key);
      if (!v.isNullish()) child.setValue(v, true);
    }
  }
}

Value ValueBinding::getValue2(const UIComponent& c, Value obj) {
  if (!c.complex()) return Value::null();
  if (obj.isNullish()) obj = Value(Record::make());
  const auto kids = children(c);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const UIComponent& child = **it;
    const Value field = fieldValue(child.valueField());
    if (child.complex()) {
      // A complex child is visited only when its field already leads to a value in obj.
      const Value sub = separateValue(obj, field);
      if (!sub.isNullish()) child.getValue2(sub);
    } else {
      combineValue(obj, field, child.getValue(Value::null(), true));
    }
  }
  return obj;
}

void ValueBinding::setValue2(UIComponent& c, const Value& obj) {
  if (!c.complex()) return;
  const auto kids = children(c);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    UIComponent& child = **it;
    // Without this check a simple child with no value field would receive the whole object,
    // because an empty path yields obj itself.
    if (!child.complex() && !child.valueField()) continue;
    const Value v = separateValue(obj, fieldValue(child.valueField()));
    if (v.isNullish()) continue;
    if (child.complex())
      child.setValue2(v);
    else
      child.setValue(v, true);
  }
}

// --- Changes ---

void ValueBinding::valueChanged(UIComponent& c, const Value& target, bool valueType) {
  // A handler may take the component out of its tree and drop the last reference to it.
  const Value keep = c.selfValue();
  if (auto host = c.design(); host && c.designMode() >= 3)
    host->changePropertyBox(Record::make({{u"value", c.getValue(Value::null(), valueType)}}));
  // target is passed up unchanged, so an ancestor's handler gets the value the report began with,
  // not the ancestor itself.
  c.executeEvent(c.change_, target);
  // bubble and the parent are read after the handler has run, so a handler can stop the report by
  // clearing bubble, and a component it moved reports to its new parent.
  if (!c.bubble) return;
  if (auto parent = std::dynamic_pointer_cast<UIComponent>(c.parentRef()))
    parent->valueChanged(target, valueType);
}

void ValueBinding::setValueWithOutChange(UIComponent& c, const Value& obj, bool canBubble,
                                         bool oneLevel) {
  // Declared before suspended and so released after it: the restoring destructor still has a live
  // component to write to.
  const Value keep = c.selfValue();
  // With canBubble true only this component's own handler is silenced; a change reported by
  // setValue still reaches the parents.
  ChangeSuspension suspended(c, c.change_, canBubble);
  c.setValue(obj, oneLevel);
}

// --- Lookups ---

std::shared_ptr<UIComponent> ValueBinding::getComponent(const UIComponent& c,
                                                        std::u16string_view path) {
  const std::vector<std::u16string> parts = formatField(Value(path));
  if (parts.empty()) return nullptr;
  return search(c, parts, 0);
}

// from is the index of the first part not matched yet. For path a.b.c a child with field a.b uses
// up two parts, and the search goes on inside it from 2, looking for c.
std::shared_ptr<UIComponent> ValueBinding::search(const UIComponent& c,
                                                  const std::vector<std::u16string>& parts,
                                                  size_t from) {
  if (!c.complex()) return nullptr;
  const auto kids = children(c);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const std::shared_ptr<UIComponent>& child = *it;
    const std::vector<std::u16string> own = formatField(fieldValue(child->valueField()));
    // A component without a field is transparent: it is searched with the same parts, and a miss
    // moves on to the next sibling.
    if (own.empty()) {
      if (auto found = search(*child, parts, from)) return found;
      continue;
    }
    // from is below parts.size() on each call, so the unsigned subtraction cannot wrap.
    if (own.size() > parts.size() - from) continue;
    bool prefix = true;
    for (size_t i = 0; i < own.size() && prefix; ++i) prefix = own[i] == parts[from + i];
    if (!prefix) continue;
    if (from + own.size() == parts.size()) return child;
    // The first matching child decides: when the rest is not found inside it, its siblings are not
    // tried.
    return search(*child, parts, from + own.size());
  }
  return nullptr;
}

std::u16string ValueBinding::relativeValueField(const UIComponent& c,
                                                const UIComponent* relativeUI) {
  std::u16string own;
  const std::vector<std::u16string> parts = formatField(fieldValue(c.valueField()));
  for (size_t i = 0; i < parts.size(); ++i) own += (i ? u"." : u"") + parts[i];
  auto parent = std::dynamic_pointer_cast<UIComponent>(c.parentRef());
  // The path ends below relativeUI, whose own field is left out, and also below a parent that does
  // not bubble.
  if (!parent || !parent->bubble || parent.get() == relativeUI) return own;
  return parent->relativeValueField(relativeUI) + u"." + own;
}

void ValueBinding::collect(const UIComponent& c, UIComponent::ValueFieldComponents& out,
                           const Field& vf) {
  if (!c.complex()) return;
  const auto kids = children(c);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const std::shared_ptr<UIComponent>& child = *it;
    if (child->complex()) {
      // A complex child starts again from its own value field.
      child->_getAllHasValueFieldComponent(
          out, hasField(child->valueField()) ? child->valueField() : std::nullopt);
      continue;
    }
    // Simple children without a field are filed together under nullopt.
    const Field key =
        hasField(child->valueField()) ? extend(vf, child->valueField()) : std::nullopt;
    out[key].push_back(child);
  }
}

// --- Validation ---

bool ValueBinding::validate(UIComponent& c, bool showtip) {
  if (c.complex()) {
    // The first child that fails ends the check, so later ones are neither tested nor reported.
    for (const auto& child : children(c))
      if (!child->validate(showtip)) return false;
    return true;
  }
  const Value v = c.getValidateValue();
  if (isEmptyValue(v)) {
    // An empty optional value passes without its pattern being tried.
    if (!c.required()) return true;
    if (showtip) {
      const std::u16string tip = c.validateTip();
      if (!tip.empty())
        system::Alert::show(Value(tip));
      else if (hasField(c.valueField()))
        system::Alert::show(Value(*c.valueField() + u"不允许为空！"));
      else
        system::Alert::show(Value(u"不允许为空！"));
    }
    return false;
  }
  const Field& reg = c.reg();
  if (!hasField(reg)) return true;
  if (!tools::RegExps::validateByName(Value(*reg), Value(v.toString()))) {
    if (showtip) system::Alert::show(Value(c.validateTip()));
    return false;
  }
  return true;
}

}  // namespace orvo::framework::component
