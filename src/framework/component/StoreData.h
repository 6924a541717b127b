#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/component/UIComponent.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {
class Record;
}

namespace orvo::framework::component {

// Store data of components (UIComponent's getArgs, getStoreData, setStoreData and
// setAllDefault): a component tree saved as plain records and rebuilt from them.
//
// One record per component: "classPath" (the short class path of Reflect), "args" (property
// name to a deep copy of its value, for the properties of propertyList but value), "value"
// (a simple component's value, when not null) and "childComponents" (an ArrayList of the
// children's records in display order, for components that store their children).
class StoreData {
 public:
  using Value = platform::value::Value;

  StoreData() = delete;

  static std::shared_ptr<platform::value::Record> getArgs(const UIComponent& c, bool saveDefault);
  static std::shared_ptr<platform::value::Record> getStoreData(const UIComponent& c);
  static void setStoreData(UIComponent& c, const Value& o, bool needClearChildren, bool dm,
                           UIComponent* parentUI, bool needRefresh);
  static void _setStoreData(UIComponent& c, const Value& o, UIComponent* parentUI, bool needRefresh,
                            const Value& childComponents);
  static void setAllDefault(UIComponent& c);

  // The property names of c's propertyList (each descriptor's args.valueField), in order.
  static std::vector<std::u16string> listedProperties(const UIComponent& c);

 private:
  // Makes, adds and fills one child; raises what the child raises.
  static void buildChild(UIComponent& parent, const Value& record);
};

}  // namespace orvo::framework::component
