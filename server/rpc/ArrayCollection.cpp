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
  // Another list class may have taken the wire name (the app's, when app and server share
  // one process): the list is made of that class, which goes out under the name.
  const std::u16string path = platform::amf3::ClassAliases::global().classPathFor(kWireName);
  if (!path.empty() && path != kClassPath) {
    const auto info = platform::value::ClassRegistry::global().find(path);
    if (auto other = info && info->factory ? info->factory() : nullptr;
        other &&
        other->setProperty(u"source", Value(items ? items : platform::value::Array::make())))
      return Value(other);
  }
  auto list = std::make_shared<ArrayCollection>();
  if (items) list->source = std::move(items);
  return Value(list);
}

std::shared_ptr<platform::value::Array> ArrayCollection::itemsOf(const Value& v) {
  if (v.isArray()) return v.asArray();
  if (auto list = v.as<ArrayCollection>()) return list->source;
  // Another class read under the collection's wire name (the app's list type, when app and
  // server share one process) holds its items as its "source".
  if (auto other = v.asInstance(); other && other->getProperty(u"source").isArray())
    return other->getProperty(u"source").asArray();
  return nullptr;
}

}  // namespace orvo::server::rpc
