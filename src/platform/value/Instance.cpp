/*
 * Implements default property access over a Record created by the first setProperty call; until
 * then reads give undefined and hasProperty is false. This default setter accepts every name and
 * returns true.
 */
#include "platform/value/Instance.h"

#include "platform/value/Record.h"

namespace orvo::platform::value {

Instance::~Instance() = default;

Value Instance::getProperty(std::u16string_view name) const {
  return dynamic_ ? dynamic_->get(name) : Value();
}

bool Instance::setProperty(std::u16string_view name, Value v) {
  if (!dynamic_) dynamic_ = Record::make();
  dynamic_->set(name, std::move(v));
  return true;
}

bool Instance::hasProperty(std::u16string_view name) const {
  return dynamic_ && dynamic_->has(name);
}

}  // namespace orvo::platform::value
