#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {

class Record;

// Base of every class instance a Value can refer to (components, lists, entity records).
// Each concrete class names its dotted class path and is registered under it in the
// ClassRegistry, which holds its factory, statics and methods.
class Instance : public std::enable_shared_from_this<Instance> {
 public:
  virtual ~Instance();

  // The dotted qualified name of the instance's class ("orvo.framework.ArrayList").
  virtual std::u16string classPath() const = 0;

  // Named property access for dynamic code (handlers, reflection, deep copy). The default
  // serves the instance's dynamic keys only.
  virtual Value getProperty(std::u16string_view name) const;
  virtual bool setProperty(std::u16string_view name, Value v);
  virtual bool hasProperty(std::u16string_view name) const;

  // Keys added at run time, not declared by the class; null until the first is set.
  const std::shared_ptr<Record>& dynamicProperties() const { return dynamic_; }

 private:
  std::shared_ptr<Record> dynamic_;
};

}  // namespace orvo::platform::value
