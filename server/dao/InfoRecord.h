#pragma once

#include <string_view>

#include "platform/value/Value.h"
#include "server/rpc/CallAnswer.h"

namespace orvo::server::dao {

struct EntityDescription;

// The metadata the app loads of each entity: Info's own fields, then the entity's Info
// record, both made from the entity descriptions. An Info record array is
// [name, daoAbleClassPath, indexs, properties, enabled, editable, loggerEnabled, id]: the
// entity's display name and class path, its unique indexes (IndexMaps) and its fields
// (PropertyMaps {type, name, chineseName, store}: the stored fields in store order, then
// the joined fields with "store" false).
class InfoRecord {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.Info";
  static constexpr std::u16string_view kIndex = u"daoAbleClassPath";
  // What a call on an entity that is not described (or not enabled) answers, followed by
  // its class path.
  static constexpr std::u16string_view kMissing = u"该类不存在或未启用：";

  // The PropertyMaps of Info's own fields, as a list.
  static platform::value::Value ownFields();
  // The PropertyMaps of an entity's fields, as a list.
  static platform::value::Value fieldsOf(const EntityDescription& entity);
  // The Info record array of an entity.
  static platform::value::Value recordOf(const EntityDescription& entity, int32_t id);
  // The answer to a unique read on Info: the record of the enabled entity whose class path
  // is the one value given for the index "daoAbleClassPath", or null.
  static rpc::CallAnswer byIndex(const platform::value::Value& index,
                                 const platform::value::Value& values);
};

}  // namespace orvo::server::dao
