/*
 * Saves a component tree as nested records and builds it again from them. Saving walks down:
 * getStoreData writes one component's class path, properties and value and asks its children for
 * their own records. Loading takes two steps: setStoreData applies the properties and picks the
 * child list, then _setStoreData adds the component to its parent, builds the children, refreshes
 * and sets the value last. buildChild calls setStoreData on the new child, so the recursion runs
 * through the components' own methods. A child that fails is logged and left out while its
 * siblings go on.
 */
#include "framework/component/StoreData.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/ValueBinding.h"
#include "framework/reflect/Reflect.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component {

using platform::value::Record;
using platform::value::Value;

namespace {

// Saved whether set or not: the sizes a rebuilt component needs.
constexpr std::u16string_view kAlwaysSaved[] = {
    u"height",     u"width",           u"fontSize",     u"borderSize",     u"rowHeight",
    u"headHeight", u"pageGroupHeight", u"headFontSize", u"popupWindowMode"};

bool alwaysSaved(std::u16string_view name) {
  return std::find(std::begin(kAlwaysSaved), std::end(kAlwaysSaved), name) !=
         std::end(kAlwaysSaved);
}

// The items of a list given as an ArrayList or an array.
std::vector<Value> items(const Value& list) {
  // Both list forms are copied out, so building children cannot upset the caller's loop by
  // changing the source list. Null or another kind of value gives no children.
  if (auto l = list.as<ArrayList>()) {
    std::vector<Value> out;
    for (int32_t i = 0; i < l->length(); ++i) out.push_back(l->getItemAt(i));
    return out;
  }
  if (auto a = list.asArray()) return a->items;
  return {};
}

std::u16string errorText(const std::exception& e) {
  if (auto* illegal = dynamic_cast<const platform::value::IllegalOperationError*>(&e))
    return illegal->message();
  return platform::value::fromUtf8(e.what());
}

}  // namespace

std::vector<std::u16string> StoreData::listedProperties(const UIComponent& c) {
  std::vector<std::u16string> names;
  const std::shared_ptr<ArrayList> list = c.propertyList();
  if (!list) return names;
  for (int32_t i = 0; i < list->length(); ++i) {
    const Value name = list->getItemAt(i).get(u"args").get(u"valueField");
    if (name.isString() && !name.asString().empty()) names.push_back(name.asString());
  }
  return names;
}

std::shared_ptr<Record> StoreData::getArgs(const UIComponent& c, bool saveDefault) {
  auto args = Record::make();
  for (const std::u16string& name : listedProperties(c)) {
    if (name == u"value" || !c.accessors().find(name)) continue;
    // With saveDefault false, a fontSize still at its default is saved because alwaysSaved lists
    // it, while an untouched borderColor would be dropped. The deep copy keeps later changes to
    // the component's values out of the record.
    if (saveDefault || !c.isDefault(name) || alwaysSaved(name))
      args->set(name, tools::ObjectUtil::deepCopy(c.getProperty(name)));
  }
  return args;
}

std::shared_ptr<Record> StoreData::getStoreData(const UIComponent& c) {
  auto o = Record::make();
  o->set(u"classPath", Value(reflect::Reflect::unformatClassPath(c.classPath())));
  o->set(u"args", Value(getArgs(c, true)));
  if (!c.complex()) {
    const Value v = c.getValue();
    if (!v.isNullish()) o->set(u"value", v);
  }
  if (c.storeChildren()) {
    const auto kids = ValueBinding::children(c);
    if (!kids.empty()) {
      auto list = ArrayList::make();
      for (const auto& child : kids) list->addItem(Value(child->getStoreData()));
      o->set(u"childComponents", Value(list));
    }
  }
  return o;
}

void StoreData::setStoreData(UIComponent& c, const Value& o, bool needClearChildren, bool dm,
                             UIComponent* parentUI, bool needRefresh) {
  // Comes before the record check, so design mode is switched on even when o is no record and
  // nothing else happens.
  if (dm) c.setDesignMode(1);
  const std::shared_ptr<Record> record = o.asRecord();
  if (!record) return;
  if (const Value* args = record->find(u"args")) c.setArgs(*args);
  Value childComponents = Value::null();
  // Without a childComponents key the present children stay, even with needClearChildren; an empty
  // list does clear them.
  if (c.complex() && c.storeChildren()) {
    if (const Value* list = record->find(u"childComponents")) {
      childComponents = *list;
      if (needClearChildren) c.clearChildren();
    }
  }
  c._setStoreData(o, parentUI, needRefresh, childComponents);
}

void StoreData::_setStoreData(UIComponent& c, const Value& o, UIComponent* parentUI,
                              bool needRefresh, const Value& childComponents) {
  // The component joins its parent before its own children are made, so the tree grows from the
  // top down. One without a shared pointer is logged and still filled below.
  if (parentUI) {
    auto self = std::dynamic_pointer_cast<UIComponent>(c.selfValue().asInstance());
    if (self)
      parentUI->addChild(self);
    else
      platform::debug::Trace::write(
          u"setStoreData: a component not held by a shared pointer "
          u"cannot be added to its parent");
  }
  for (const Value& child : items(childComponents)) {
    // Caught per child: a grandchild that fails is dropped inside its own parent's call and does
    // not cost the whole branch.
    try {
      buildChild(c, child);
    } catch (const std::exception& e) {
      platform::debug::Trace::write(u"setStoreData: child " + child.get(u"classPath").toString() +
                                    u" is left out: " + errorText(e));
    } catch (...) {
      platform::debug::Trace::write(u"setStoreData: child " + child.get(u"classPath").toString() +
                                    u" is left out");
    }
  }
  if (needRefresh) c.refresh();
  // The value follows the refresh because a refresh may rebuild what setValue marks: Stars, for
  // example, makes five new stars then and would lose the colours.
  if (auto record = o.asRecord()) {
    if (const Value* v = record->find(u"value")) c.setValue(*v);
  }
}

void StoreData::buildChild(UIComponent& parent, const Value& record) {
  const Value classPath = record.get(u"classPath");
  const Value made = reflect::Reflect::reflect(classPath.isString() ? classPath : Value::null());
  auto child = std::dynamic_pointer_cast<UIComponent>(made.asInstance());
  if (!child)
    throw platform::value::IllegalOperationError(u"no component class " + classPath.toString());
  try {
    // dm only says on or off: under a parent in mode 3 the child is given mode 1. Passing the
    // parent makes _setStoreData add the child early, so a later failure finds it already in the
    // tree.
    child->setStoreData(record, false, parent.designMode() > 0, &parent, true);
  } catch (...) {
    // A half-built child does not stay in the tree.
    if (child->parent()) {
      // If the parent raises an error on removal, the child's current holder is asked instead, so
      // that the cleanup can go on and the first error is the one passed on.
      try {
        parent.removeChild(child.get());
      } catch (const std::exception&) {
        if (auto* holder = child->parent()) holder->removeChild(child.get());
      }
    }
    child->destory();
    throw;
  }
}

// Value and position are kept, so resetting the other properties neither empties the component nor
// moves it.
void StoreData::setAllDefault(UIComponent& c) {
  for (const std::u16string& name : listedProperties(c))
    if (name != u"value" && name != u"x" && name != u"y") c.setDefault(name);
}

}  // namespace orvo::framework::component
