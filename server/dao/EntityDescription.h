#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"
#include "server/rpc/CallAnswer.h"

namespace orvo::platform::value {
class Array;
class Record;
}  // namespace orvo::platform::value
namespace orvo::server::db {
class Connection;
}

namespace orvo::server::dao {

class RowView;
class EntityStore;
struct EntityRow;

// A write as an entity's own check sees it, before its fields are checked and converted.
struct WriteCheck {
  db::Connection& db;
  const EntityStore& store;
  // The incoming field map in the entity's normal form; the check may change it.
  platform::value::Record& fields;
  // The record being changed; null for a new one.
  const EntityRow* existing;
  int64_t institution;
};

// What a written value must be beyond its type. DateTime, Date and Required hold a new
// record to the rule also when the map leaves the field out.
enum class FieldCheck {
  None,
  DateTime,     // a real date and time "yyyy-MM-dd HH:mm"
  Date,         // a real date "yyyy-MM-dd"
  Required,     // a text that is not empty
  NonNegative,  // a number of 0 or more, or none ("", null)
};

// One field of an entity. A stored field is a column of the entity's table under its own
// name; a joined field is a display value the server derives on every read, either by an
// SQL expression over the row (the table is aliased "t") or by a function of the row's
// stored values. `type` is one of the client's nineteen field type names; it fixes how the
// column keeps values and how they travel.
struct FieldDescription {
  std::u16string name = {};
  std::u16string type = {};
  std::u16string caption = {};
  bool store = true;
  FieldCheck check = FieldCheck::None;
  // Joined fields only: one of the two.
  std::string sql = {};
  platform::value::Value (*derive)(const RowView&) = nullptr;

  static FieldDescription stored(std::u16string name, std::u16string type, std::u16string caption,
                                 FieldCheck check = FieldCheck::None) {
    return {std::move(name), std::move(type), std::move(caption), true, check};
  }
  static FieldDescription joined(std::u16string name, std::u16string type, std::u16string caption,
                                 std::string sql) {
    return {std::move(name), std::move(type),  std::move(caption),
            false,           FieldCheck::None, std::move(sql)};
  }
  static FieldDescription derived(std::u16string name, std::u16string type, std::u16string caption,
                                  platform::value::Value (*derive)(const RowView&)) {
    return {std::move(name), std::move(type), std::move(caption), false, FieldCheck::None, {},
            derive};
  }
};

// A unique index: the fields it spans ("org_id/name") and what a second row with the same
// values is refused with (followed by the last field's value).
struct IndexDescription {
  std::u16string name = {};
  std::u16string caption = {};
  std::vector<std::u16string> fields = {};
  bool unique = true;
  bool search = false;
  std::u16string duplicateText = {};
};

// A field whose values name other records of the same institution (0 or "" for none).
struct ReferenceDescription {
  std::u16string field = {};
  // The class path of the entity whose records the values name; empty for users who are
  // members of the institution.
  std::u16string entity = {};
  // The field holds a list of ids (or a text of ids joined by ","), not one id.
  bool many = false;
};

// Rules an entity keeps on its records beyond the checks of each field, in the add and change
// calls (the generic add, the entity's own add, change and batch add). Empty ones keep none.
struct WriteRules {
  // Refuses every change of a stored record with the text answered (a published lesson);
  // nullopt lets the change go on. Asked after the access check.
  std::function<std::optional<std::u16string>(const RowView& stored)> frozen;
  // Checks a record as just added or changed, inside the call's transaction, where the
  // records written before it in the same call are visible; answers the refusal text (the
  // write is then undone), or nullopt.
  std::function<std::optional<std::u16string>(db::Connection& db, int64_t id)> written;
  // Names one map of a batch add at the head of its refusal; empty: the refusal alone.
  std::function<std::u16string(const platform::value::Record& map)> label;
  // The entity's own check of every add and change, the generic update's too, once the
  // caller may write the institution and before the fields' checks: an answer ends the write
  // with it (an error, or data the call answers instead, such as null).
  std::function<std::optional<rpc::CallAnswer>(WriteCheck&)> check;

  bool any() const { return frozen || written; }
};

// How the generic update and delete calls treat the entity's records.
struct GenericWrites {
  // The stored fields the generic update changes; the others in its maps are ignored. Empty:
  // every field. It runs no write rules, so an entity with rules names fields they do not
  // depend on here.
  std::vector<std::u16string> updateFields;
  // A record of an institution the caller is no member of counts as no record (an update
  // answers null for it, a delete false) instead of refusing the call.
  bool foreignAsMissing = false;
  // When not empty, the fields a change of several records at once may name besides
  // "auid": a row that names any other, or is refused for any reason, answers null and stays
  // as it was, while the other rows are stored.
  std::vector<std::u16string> batchFields;
  // Whether a delete may remove the record (its id and stored fields); one naming a record it
  // may not answers false and removes nothing. Empty: every record.
  std::function<bool(db::Connection& db, int64_t id, const RowView& stored)> removable;
  // Runs after a record was deleted, in the same transaction. May be empty.
  std::function<void(db::Connection& db, int64_t id, int64_t institution)> removed;

  bool updates(std::u16string_view field) const;
};

// Everything the server knows of one entity class: it drives the metadata the app loads
// (the entity's Info record), the SQL of every generic call and the record arrays. Every
// name that reaches SQL comes from here, never from a call.
struct EntityDescription {
  std::u16string classPath;
  std::u16string displayName;
  std::string table;
  // The wire name of the institution a record belongs to; a stored field, or a joined one
  // read from `institutionColumn`.
  std::u16string institutionField;
  std::string institutionColumn;
  // Stored fields in store order, then joined fields in wire order (the order they follow
  // the record id in a record array).
  std::vector<FieldDescription> fields;
  std::vector<IndexDescription> indexes;
  // The fields a query condition may name.
  std::vector<std::u16string> conditionFields;
  std::vector<ReferenceDescription> references;
  // Fields the server keeps itself: the creator (the signed-in user's id, as text) and the
  // times of creation and last change ("yyyy-MM-dd HH:mm:ss", local time); empty for none.
  std::u16string creatorField;
  std::u16string createTimeField;
  std::u16string updateTimeField;
  // Brings an incoming field map to the stored form before it is checked (may be empty).
  std::function<void(platform::value::Record&)> normalize;
  WriteRules rules;
  GenericWrites generic;
  bool enabled = true;

  const FieldDescription* field(std::u16string_view name) const;
  // The stored field of that name, or null.
  const FieldDescription* storedField(std::u16string_view name) const;
  std::vector<const FieldDescription*> storedFields() const;
  std::vector<const FieldDescription*> joinedFields() const;
  const IndexDescription* index(std::u16string_view name) const;
  bool allowsCondition(std::u16string_view name) const;
  // Whether the server sets the field itself.
  bool serverKept(std::u16string_view name) const;

  // Throws std::invalid_argument for names that are no plain SQL identifiers, a joined
  // field without its derivation, an index over unknown fields, or write rules that the
  // generic update would pass by on every field.
  void validate() const;
};

// The stored values of one row by field name, as the derivations of joined fields see them.
class RowView {
 public:
  RowView(const EntityDescription& entity, const platform::value::Array& values)
      : entity_(entity), values_(values) {}
  // The stored field's value; undefined for any other name.
  platform::value::Value get(std::u16string_view name) const;

 private:
  const EntityDescription& entity_;
  const platform::value::Array& values_;
};

}  // namespace orvo::server::dao
