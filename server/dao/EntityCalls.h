#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/value/Value.h"
#include "server/dao/Condition.h"
#include "server/dao/EntityStore.h"
#include "server/rpc/CallAnswer.h"

namespace orvo::platform::value {
class Record;
}
namespace orvo::server::rpc {
class CallContext;
}

namespace orvo::server::dao {

struct EntityDescription;
struct FieldDescription;

// The data calls on one entity for one remote call, with their access checks: reads need an
// active membership of the record's institution, writes its manager; institutions and
// record ids named in maps and conditions are checked against the signed-in session, and
// ids in reference fields must name records (or members) of the same institution. Map keys
// naming no stored field are ignored, and so are the fields the server keeps itself (the
// creator and the times of creation and change). A failed check is an error answer; the
// call's transaction then rolls back, so no row changes.
class EntityCalls {
 public:
  EntityCalls(rpc::CallContext& call, const EntityDescription& entity);

  // Value problems the entity's own calls report as a refusal text (answered as data), such
  // as a lesson time that is no real date; off, they are errors.
  void refuseWithText(bool on) { refuseWithText_ = on; }

  // The record array of the record with that id, or null.
  rpc::CallAnswer get(const platform::value::Value& id);
  // One record array per id; a missing record is left out (removeNull) or null.
  rpc::CallAnswer gets(const platform::value::Value& ids, bool removeNull);
  // The record array of the record whose fields of the unique index hold `values`, or null.
  rpc::CallAnswer unique(const platform::value::Value& indexName,
                         const platform::value::Value& values);
  // The record arrays of the readable records that meet the condition and `extra`.
  rpc::CallAnswer query(const platform::value::Value& condition, const Where& extra = {});

  // Stores a new record from a field map and answers its record array.
  rpc::CallAnswer add(const platform::value::Value& map);
  // Adds every map of a list, all or none; answers the list of record arrays, or the first
  // refusal (headed by the entity's label of its map).
  rpc::CallAnswer adds(const platform::value::Value& maps);
  // Changes a record through the entity's own change call, its write rules kept: its record
  // array after the change, or null for an id without a record.
  rpc::CallAnswer update(const platform::value::Value& id, const platform::value::Value& map);
  // The generic change: only the fields the entity lets it change; answers the stored map,
  // or null for no record.
  rpc::CallAnswer genericUpdate(const platform::value::Value& id,
                                const platform::value::Value& map);
  // Changes each record named by the "auid" of its map (genericUpdate); answers a parallel
  // list of stored maps, null where no record has the id (and, for an entity with batch
  // fields, where the row was refused).
  rpc::CallAnswer updates(const platform::value::Value& maps);
  // Deletes the record, or each of a list: true, or false (nothing deleted) when one of them
  // does not exist or the entity keeps it.
  rpc::CallAnswer remove(const platform::value::Value& idOrIds);

  // The readable rows that meet `where`.
  std::vector<EntityStore::Row> readableRows(Where where) const;
  EntityStore& store() { return store_; }

 private:
  struct Write {
    EntityStore::Columns columns;
    int64_t institution = 0;
  };
  // Who changes a record: the entity's own calls, or the generic update.
  enum class Path { Own, Generic };
  // The checked columns of a map, for a new record or a change of `existing`; or the answer
  // that refuses it.
  std::variant<Write, rpc::CallAnswer> prepare(const platform::value::Value& map,
                                               const EntityStore::Row* existing,
                                               Path path = Path::Own);
  // The refusal of the entity's rules for the record just written, or nullopt.
  std::optional<rpc::CallAnswer> checkWritten(int64_t id);
  // Whether the caller may see the record's institution where foreign records count as none.
  bool hidden(const EntityStore::Row& row) const;
  std::optional<rpc::CallAnswer> checkReference(const FieldDescription& field,
                                                const platform::value::Value& v,
                                                int64_t institution) const;
  std::optional<rpc::CallAnswer> checkUnique(const Write& write,
                                             const EntityStore::Row* existing) const;
  // A problem with a written value: a refusal text or an error, as set.
  rpc::CallAnswer refuse(std::u16string text) const;
  // Whether a row of a change of several records names only the entity's batch fields.
  bool batchChange(const platform::value::Value& map) const;
  rpc::CallAnswer records(const std::vector<EntityStore::Row>& rows) const;

  rpc::CallContext& call_;
  const EntityDescription& entity_;
  EntityStore store_;
  bool refuseWithText_ = false;
};

}  // namespace orvo::server::dao
