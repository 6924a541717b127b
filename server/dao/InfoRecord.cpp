/*
 * Answers the app's questions about entity metadata from the registered descriptions. A property
 * list can be asked for by class path, and a whole Info record is found through its one index.
 * Info's own property list describes the positions of that record array, so the two must change
 * together.
 */
#include "server/dao/InfoRecord.h"

#include <string>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityRegistry.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::dao {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::CallAnswer;

namespace {

Value propertyMap(std::u16string_view type, std::u16string_view name, std::u16string_view caption,
                  bool store) {
  return Value(Record::make({{u"type", Value(type)},
                             {u"name", Value(name)},
                             {u"chineseName", Value(caption)},
                             {u"store", Value(store)}}));
}

// Puts the separator before each name but the first: {a, b} gives "a/b", and an empty list gives
// an empty text.
std::u16string joined(const std::vector<std::u16string>& names) {
  std::u16string out;
  for (const auto& n : names) out += (out.empty() ? u"" : u"/") + n;
  return out;
}

// getPropertiesByClassPathForFlash(class path): the PropertyMaps of Info's own fields, or of
// a described entity's; null for any other path.
CallAnswer propertiesByClassPath(rpc::CallContext&, const Array& args) {
  const std::u16string path = args.at(0).asString();
  // Info's path is tested before the registry, so its fields are answered without a description
  // being registered for it.
  if (path == InfoRecord::kClassPath) return CallAnswer::ok(InfoRecord::ownFields());
  if (auto entity = EntityRegistry::global().findEnabled(path))
    return CallAnswer::ok(InfoRecord::fieldsOf(*entity));
  return CallAnswer::ok();
}

const rpc::MethodRegistration kProperties{{std::u16string(InfoRecord::kClassPath),
                                           u"getPropertiesByClassPathForFlash",
                                           false,
                                           {{rpc::ArgKind::Text}},
                                           propertiesByClassPath}};

}  // namespace

// The order here is the order of the values in `recordOf`: the item at place 2 names the index
// list, which is value 2 there. The record id gets no item of its own.
Value InfoRecord::ownFields() {
  auto items = Array::make();
  items->push(propertyMap(u"字符串", u"name", u"名称", true));
  items->push(propertyMap(u"字符串", u"daoAbleClassPath", u"持久类路径", true));
  items->push(propertyMap(u"列表", u"indexs", u"索引", true));
  items->push(propertyMap(u"列表", u"properties", u"属性", true));
  items->push(propertyMap(u"布尔型", u"enabled", u"启用", true));
  items->push(propertyMap(u"布尔型", u"editable", u"可编辑", true));
  items->push(propertyMap(u"布尔型", u"loggerEnabled", u"记录日志", true));
  return rpc::ArrayCollection::of(items);
}

Value InfoRecord::fieldsOf(const EntityDescription& entity) {
  auto items = Array::make();
  for (const FieldDescription& f : entity.fields)
    items->push(propertyMap(f.type, f.name, f.caption, f.store));
  return rpc::ArrayCollection::of(items);
}

Value InfoRecord::recordOf(const EntityDescription& entity, int32_t id) {
  auto indexes = Array::make();
  for (const IndexDescription& i : entity.indexes)
    indexes->push(Value(Record::make({{u"chineseName", Value(i.caption)},
                                      {u"name", Value(i.name)},
                                      {u"unique", Value(i.unique)},
                                      {u"search", Value(i.search)},
                                      {u"properties", Value(joined(i.fields))}})));
  // Seven values in the order of `ownFields`, then the id as the eighth. The `true` and `false`
  // before the id are "editable" and "loggerEnabled", which are the same for every entity.
  return Value(Array::of({Value(entity.displayName), Value(entity.classPath),
                          rpc::ArrayCollection::of(indexes), fieldsOf(entity),
                          Value(entity.enabled), Value(true), Value(false), Value(id)}));
}

CallAnswer InfoRecord::byIndex(const Value& index, const Value& values) {
  // The name given is cut to 64 characters, so that a long value from the call does not come back
  // in full in the error text.
  if (!index.isString() || index.asString() != kIndex)
    return CallAnswer::fail(u"索引不存在：" + index.toString().substr(0, 64));
  const auto items = rpc::ArrayCollection::itemsOf(values);
  // The null test must come first, as a value that is no list has no size to ask for. An empty
  // list, two paths or one number all end here with an error.
  if (!items || items->size() != 1 || !items->at(0).isString())
    return CallAnswer::fail(u"索引值个数不符：" + std::u16string(kIndex));
  const std::u16string path = items->at(0).asString();
  const auto entity = EntityRegistry::global().findEnabled(path);
  // A well-formed question about an unknown or disabled class is no error: it answers null.
  if (!entity) return CallAnswer::ok();
  // The id comes from a second lookup under its own lock. It still fits the entity found above,
  // because a path gets its id in the same locked step as its description and keeps it when the
  // description is replaced.
  return CallAnswer::ok(recordOf(*entity, EntityRegistry::global().idOf(path)));
}

}  // namespace orvo::server::dao
