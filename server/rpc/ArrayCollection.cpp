#include "server/rpc/ArrayCollection.h"

#include "platform/amf3/Amf3Input.h"
#include "platform/amf3/Amf3Output.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/DecodeError.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::server::rpc {

using platform::value::Value;

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::amf3::ClassAliases::global().registerClassAlias(ArrayCollection::kWireName,
                                                            ArrayCollection::kClassPath);
  platform::value::ClassInfo info;
  info.path = ArrayCollection::kClassPath;
  info.factory = [] { return std::make_shared<ArrayCollection>(); };
  return info;
}};

}  // namespace

void ArrayCollection::readExternal(platform::amf3::Amf3Input& in) {
  Value body = in.readValue();
  if (!body.isArray())
    throw platform::amf3::DecodeError("list body is not an array", in.position());
  source = body.asArray();
}

void ArrayCollection::writeExternal(platform::amf3::Amf3Output& out) const {
  out.writeValue(Value(source));
}

Value ArrayCollection::of(std::shared_ptr<platform::value::Array> items) {
  auto list = std::make_shared<ArrayCollection>();
  if (items) list->source = std::move(items);
  return Value(list);
}

std::shared_ptr<platform::value::Array> ArrayCollection::itemsOf(const Value& v) {
  if (v.isArray()) return v.asArray();
  if (auto list = v.as<ArrayCollection>()) return list->source;
  return nullptr;
}

}  // namespace orvo::server::rpc
