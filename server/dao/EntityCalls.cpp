/*
 * Answers remote reads and writes on one entity, checking the caller's access before a record is
 * shown or changed. Adds and changes go through prepare, which turns the caller's map into checked
 * columns, and then to the store; the answer is built from the row read back afterwards. Reads
 * either check the institution of the row they found or put the caller's institutions into the
 * WHERE clause. A refusal may come as an error or, when so set, as text in a successful answer, so
 * the batch calls also look at the kind of data a single call returned.
 */
#include "server/dao/EntityCalls.h"

#include <algorithm>

#include "platform/value/Array.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/Access.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityRegistry.h"
#include "server/db/Database.h"
#include "server/db/Savepoint.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"

namespace orvo::server::dao {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::CallAnswer;

namespace {

// Counted in UTF-16 units; a longer value is cut to 64 units plus the ellipsis, which keeps error
// messages short whatever the caller sent.
constexpr size_t kMaxEcho = 64;

std::u16string echo(const Value& v) {
  std::u16string text = v.toString();
  if (text.size() > kMaxEcho) text = text.substr(0, kMaxEcho) + u"…";
  return text;
}

// Text of a column value for the duplicate message in checkUnique; a value that is neither text
// nor a number gives an empty text.
std::u16string sqlText(const SqlValue& v) {
  if (const auto* t = std::get_if<std::string>(&v)) return platform::value::fromUtf8(*t);
  if (const auto* i = std::get_if<int64_t>(&v))
    return platform::value::numberToString(static_cast<double>(*i));
  if (const auto* d = std::get_if<double>(&v)) return platform::value::numberToString(*d);
  return {};
}

CallAnswer badId() { return CallAnswer::fail(u"记录id无效"); }

// Only a missing value, null or undefined, and the empty text count as not filled in; 0 and false
// are real values and satisfy a required field.
bool absent(const Value* v) {
  return !v || v->isNullish() || (v->isString() && v->asString().empty());
}

// Why a written value breaks its field's check before conversion, or nothing; `v` is null
// when the map leaves the field out.
std::optional<std::u16string> broken(const FieldDescription& field, const Value* v, bool adding) {
  switch (field.check) {
    case FieldCheck::DateTime:
    case FieldCheck::Date: {
      // A change may leave the date out and keep the old one. A new record may not, and a date
      // that is given but null or malformed is refused in both cases.
      if (!v && !adding) return std::nullopt;
      const bool dateOnly = field.check == FieldCheck::Date;
      if (v && v->isString() && ColumnValue::isDateTime(v->asString(), dateOnly))
        return std::nullopt;
      return (dateOnly ? u"日期无效（" : u"日期时间无效（") + field.name + u"）：" +
             (v ? echo(*v) : u"");
    }
    case FieldCheck::Required:
      // On a change an omitted field passes, but one sent as null or "" is refused, so a required
      // field cannot be cleared. On an add both cases are refused.
      if ((!v && !adding) || !absent(v)) return std::nullopt;
      return u"请填写" + field.caption;
    case FieldCheck::None:
    // The sign can only be judged on the converted number, so prepare tests it with negative()
    // after toColumn.
    case FieldCheck::NonNegative:
      return std::nullopt;
  }
  return std::nullopt;
}

bool negative(const SqlValue& column) {
  if (const auto* i = std::get_if<int64_t>(&column)) return *i < 0;
  if (const auto* d = std::get_if<double>(&column)) return *d < 0;
  return false;
}

// The ids a reference field's value names: one id, a list of ids or a text of ids joined by
// ","; 0 and "" name nothing. Nullopt when the value names no ids at all.
std::optional<std::vector<int64_t>> referencedIds(const Value& v, bool many) {
  std::vector<int64_t> out;
  // Returns false only for a value that cannot be read as an id. Blanks and 0 return true without
  // adding anything, which lets a caller clear a reference.
  auto one = [&out](const Value& item) {
    if (item.isNullish() || (item.isString() && item.asString().empty())) return true;
    const auto id = ColumnValue::institutionId(item);
    if (!id) return false;
    if (*id != 0) out.push_back(*id);
    return true;
  };
  if (!many) {
    if (!one(v)) return std::nullopt;
    return out;
  }
  if (auto items = rpc::ArrayCollection::itemsOf(v)) {
    for (const Value& item : items->items)
      if (!one(item)) return std::nullopt;
    return out;
  }
  if (v.isString()) {
    const std::u16string& text = v.asString();
    size_t begin = 0;
    // With "3,,5" the pieces are "3", "" and "5", giving the ids 3 and 5. The last piece has no
    // comma, so its end is the text's size, and begin then moves past the size and ends the loop.
    // An empty text makes one pass over an empty piece and yields no ids.
    while (begin <= text.size()) {
      const size_t comma = std::min(text.find(u',', begin), text.size());
      if (!one(Value(text.substr(begin, comma - begin)))) return std::nullopt;
      begin = comma + 1;
    }
    return out;
  }
  // Neither a list nor a text, so the value is tried as one id even though the field may hold
  // several.
  if (!one(v)) return std::nullopt;
  return out;
}

}  // namespace

EntityCalls::EntityCalls(rpc::CallContext& call, const EntityDescription& entity)
    : call_(call), entity_(entity), store_(call.db(), entity) {}

// In text mode the answer counts as successful, so nothing rolls back because of it. Code that has
// already written must undo its savepoint before returning such an answer.
CallAnswer EntityCalls::refuse(std::u16string text) const {
  return refuseWithText_ ? CallAnswer::ok(Value(std::move(text)))
                         : CallAnswer::fail(std::move(text));
}

CallAnswer EntityCalls::records(const std::vector<EntityStore::Row>& rows) const {
  auto items = Array::make();
  for (const auto& row : rows) items->push(Value(row.values));
  return CallAnswer::ok(rpc::ArrayCollection::of(items));
}

// Narrows any WHERE clause to the institutions the session may read, so rows of other institutions
// are silently left out rather than causing an error.
std::vector<EntityStore::Row> EntityCalls::readableRows(Where where) const {
  const auto institutions = Access::readable(call_.session());
  // Without a readable institution no row can match, so the database is not asked.
  if (institutions.empty()) return {};
  std::string in;
  std::vector<SqlValue> values;
  // Builds one placeholder per institution, "?, ?" for two of them, and collects the ids in the
  // same order. The term is appended last, so its values follow those the clause already holds.
  for (int64_t id : institutions) {
    in += in.empty() ? "?" : ", ?";
    values.emplace_back(id);
  }
  where.andAlso("t.\"" + entity_.institutionColumn + "\" IN (" + in + ")", std::move(values));
  return store_.select(where);
}

// The institution is known only from the row, so the access check comes after the read: an unknown
// id answers null, a record the session may not read answers an error.
CallAnswer EntityCalls::get(const Value& id) {
  const auto auid = ColumnValue::recordId(id);
  if (!auid) return badId();
  const auto row = store_.byId(*auid);
  if (!row) return CallAnswer::ok();
  if (!Access::canRead(call_.session(), row->institution))
    return CallAnswer::fail(Access::kNotAllowed);
  return CallAnswer::ok(Value(row->values));
}

CallAnswer EntityCalls::gets(const Value& ids, bool removeNull) {
  const auto items = rpc::ArrayCollection::itemsOf(ids);
  if (!items) return badId();
  auto out = Array::make();
  // Results keep the order of the ids, and an id given twice is answered twice. Only a missing
  // record is tolerated; one invalid id or one unreadable record fails the whole call.
  for (const Value& id : items->items) {
    const auto auid = ColumnValue::recordId(id);
    if (!auid) return badId();
    const auto row = store_.byId(*auid);
    if (!row) {
      if (!removeNull) out->push(Value::null());
      continue;
    }
    if (!Access::canRead(call_.session(), row->institution))
      return CallAnswer::fail(Access::kNotAllowed);
    out->push(Value(row->values));
  }
  return CallAnswer::ok(rpc::ArrayCollection::of(out));
}

CallAnswer EntityCalls::unique(const Value& indexName, const Value& values) {
  const IndexDescription* index =
      indexName.isString() ? entity_.index(indexName.asString()) : nullptr;
  if (!index || !index->unique) return CallAnswer::fail(u"索引不存在：" + echo(indexName));
  const auto items = rpc::ArrayCollection::itemsOf(values);
  // Values are matched to the index's fields by position, so their number must be equal before the
  // loop reads items by the same subscript.
  if (!items || items->size() != index->fields.size())
    return CallAnswer::fail(u"索引值个数不符：" + index->name);
  Where where;
  for (size_t i = 0; i < index->fields.size(); ++i) {
    const std::u16string& name = index->fields[i];
    // The dereference relies on EntityDescription::validate(), which rejects an index over a field
    // that is not stored.
    const FieldDescription& field = *entity_.storedField(name);
    std::optional<SqlValue> v;
    if (name == entity_.institutionField) {
      const auto institution = ColumnValue::institutionId(items->items[i]);
      if (!institution) return CallAnswer::fail(u"查询条件的值无效：" + name);
      // Checked before the query runs, so naming a foreign institution gives the same error
      // whether or not a matching record exists there.
      if (!Access::canRead(call_.session(), *institution))
        return CallAnswer::fail(Access::kNotAllowed);
      v = SqlValue(*institution);
    } else {
      v = ColumnValue::toColumn(field, items->items[i]);
      if (!v) return CallAnswer::fail(u"查询条件的值无效：" + name);
    }
    where.andAlso(Condition::columnOf(entity_, name) + " = ?", {std::move(*v)});
  }
  const auto rows = store_.select(where);
  if (rows.empty()) return CallAnswer::ok();
  // The index need not contain the institution field, in which case the loop above has checked no
  // access; the row's own institution decides.
  if (!Access::canRead(call_.session(), rows.front().institution))
    return CallAnswer::fail(Access::kNotAllowed);
  return CallAnswer::ok(Value(rows.front().values));
}

CallAnswer EntityCalls::query(const Value& condition, const Where& extra) {
  Condition::Parsed parsed = Condition::parse(entity_, condition);
  if (parsed.error) return CallAnswer::fail(*parsed.error);
  // An institution named outright with "=" must be readable or the query fails. Without such a
  // term the query succeeds and readableRows limits the rows.
  for (int64_t institution : parsed.institutions)
    if (!Access::canRead(call_.session(), institution))
      return CallAnswer::fail(Access::kNotAllowed);
  Where where = std::move(parsed.where);
  if (!extra.empty()) where.andAlso(extra.sql, extra.values);
  return records(readableRows(std::move(where)));
}

// Nothing is written here. The order matters: the institution is settled first, since the access
// check, the entity's rule, the references and the unique indexes all depend on it. The path
// decides two things: only Own asks the frozen rule, and only Generic is limited to the fields
// open to generic updates.
std::variant<EntityCalls::Write, CallAnswer> EntityCalls::prepare(const Value& map,
                                                                  const EntityStore::Row* existing,
                                                                  Path path) {
  const auto given = map.asRecord();
  if (!given) return CallAnswer::fail(u"记录格式错误");
  // The entity's normal form is applied to a copy: the caller's map stays as it came.
  Record fields = *given;
  if (entity_.normalize) entity_.normalize(fields);

  Write write;
  // Read after normalize, so an institution that the normal form sets or rewrites is the one that
  // gets checked.
  const Value named = fields.get(entity_.institutionField);
  if (existing) {
    write.institution = existing->institution;
    // A record cannot move to another institution. A map may leave the field out or repeat the
    // present value; anything else, an unreadable value included, is refused.
    if (!named.isUndefined()) {
      const auto institution = ColumnValue::institutionId(named);
      if (!institution || *institution != existing->institution)
        return CallAnswer::fail(Access::kNotAllowed);
    }
  } else {
    const auto institution = ColumnValue::institutionId(named);
    if (!institution) return CallAnswer::fail(u"缺少机构：" + entity_.institutionField);
    write.institution = *institution;
  }
  if (!Access::canWrite(call_.session(), write.institution))
    return CallAnswer::fail(Access::kNotAllowed);
  // The entity's rule runs only once the caller is known to have write access. It sees the
  // normalized map, and its answer is returned as it is, without passing through refuse().
  if (entity_.rules.check) {
    WriteCheck check{call_.db(), store_, fields, existing, write.institution};
    if (auto answer = entity_.rules.check(check)) return *answer;
  }
  if (existing && path == Path::Own && entity_.rules.frozen)
    if (auto text = entity_.rules.frozen(RowView(entity_, *existing->values)))
      return refuse(std::move(*text));

  // The loop follows the description and not the map, so keys that name no stored field never
  // reach a column.
  for (const FieldDescription* field : entity_.storedFields()) {
    if (field->name == entity_.institutionField || entity_.serverKept(field->name)) continue;
    // A field closed to the generic update is passed over before its checks, so even an invalid
    // value for it causes no refusal.
    if (path == Path::Generic && !entity_.generic.updates(field->name)) continue;
    const Value* v = fields.find(field->name);
    // Must come before the skip of missing values below: on an add, a required or date field that
    // the map leaves out is a problem too.
    if (auto problem = broken(*field, v, existing == nullptr)) return refuse(std::move(*problem));
    if (!v) continue;
    auto column = ColumnValue::toColumn(*field, *v);
    if (!column) return refuse(u"字段的值无效：" + field->name);
    if (field->check == FieldCheck::NonNegative && negative(*column))
      return refuse(u"字段的值不能为负数：" + field->name);
    // Tested against the institution being written to, and reported as an error even when value
    // problems are answered as text.
    if (auto problem = checkReference(*field, *v, write.institution)) return *problem;
    write.columns.emplace_back(field, std::move(*column));
  }
  // Taken once, so a new record gets exactly the same creation and change time.
  const std::string now = ColumnValue::now();
  // An empty name means the entity keeps no such field. For a set name validate() ensures that the
  // field is stored, so the pointer is not null.
  auto keep = [&](const std::u16string& name, SqlValue v) {
    if (!name.empty()) write.columns.emplace_back(entity_.storedField(name), std::move(v));
  };
  if (!existing) {
    // The creator is stored as text, "0" when the call has no session.
    keep(entity_.creatorField,
         SqlValue(std::to_string(call_.session() ? call_.session()->userId : 0)));
    keep(entity_.createTimeField, SqlValue(now));
  }
  keep(entity_.updateTimeField, SqlValue(now));

  // Comes last because it compares the finished columns, with the server-kept ones included.
  if (auto problem = checkUnique(write, existing)) return *problem;
  return write;
}

std::optional<CallAnswer> EntityCalls::checkReference(const FieldDescription& field, const Value& v,
                                                      int64_t institution) const {
  // Each id must be found within the given institution. A missing record and one of another
  // institution get the same message, so the caller cannot tell them apart. A cleared reference
  // names no ids and passes without a query.
  for (const ReferenceDescription& ref : entity_.references) {
    if (ref.field != field.name) continue;
    const std::u16string refused = u"引用的记录不存在或不属于本机构：" + ref.field;
    const auto ids = referencedIds(v, ref.many);
    if (!ids) return CallAnswer::fail(refused);
    // An empty entity name means that the ids are users, looked up among the institution's
    // memberships; otherwise the registry supplies the table to search.
    const auto target = ref.entity.empty() ? nullptr : EntityRegistry::global().find(ref.entity);
    if (!ref.entity.empty() && !target) return CallAnswer::fail(refused);
    for (int64_t id : *ids) {
      auto q = target ? call_.db().prepare("SELECT 1 FROM \"" + target->table +
                                           "\" WHERE auid = ? AND \"" + target->institutionColumn +
                                           "\" = ?")
                      : call_.db().prepare(
                            "SELECT 1 FROM memberships WHERE user_id = ? AND institution_id = ?"
                            " AND state = '正常'");
      if (!q.bind(1, id).bind(2, institution).step()) return CallAnswer::fail(refused);
    }
  }
  return std::nullopt;
}

// Puts together the values each unique index would hold after the write, taking the institution
// from the write, other fields from the new columns, and fields not written from the existing row.
std::optional<CallAnswer> EntityCalls::checkUnique(const Write& write,
                                                   const EntityStore::Row* existing) const {
  for (const IndexDescription& index : entity_.indexes) {
    if (!index.unique) continue;
    std::vector<SqlValue> values;
    // A new record is always checked. A change is checked only if it writes one of the index's
    // fields; the institution does not count, as it cannot change.
    bool touched = existing == nullptr;
    for (const std::u16string& name : index.fields) {
      if (name == entity_.institutionField) {
        values.emplace_back(write.institution);
        continue;
      }
      const auto written = std::find_if(write.columns.begin(), write.columns.end(),
                                        [&](const auto& c) { return c.first->name == name; });
      if (written != write.columns.end()) {
        touched = true;
        values.push_back(written->second);
        continue;
      }
      const FieldDescription& field = *entity_.storedField(name);
      Value held;
      if (existing) {
        // A row's values stand in the order of storedFields(), so the field's position in that
        // list is its subscript. Both pointers refer to the same description, which makes
        // comparing addresses enough.
        size_t i = 0;
        for (const FieldDescription* f : entity_.storedFields()) {
          if (f == &field) held = existing->values->at(i);
          ++i;
        }
      }
      auto column = ColumnValue::toColumn(field, held);
      values.push_back(column ? *column : SqlValue());
    }
    if (!touched) continue;
    // The record's own id is passed along so that saving an unchanged value does not collide with
    // itself. The message ends with the value of the index's last field.
    if (store_.taken(index, values, existing ? std::optional<int64_t>(existing->id) : std::nullopt))
      return CallAnswer::fail(index.duplicateText + sqlText(values.back()));
  }
  return std::nullopt;
}

// This rule judges the database as it stands after the write, so callers run it with a savepoint
// open and undo the write when it refuses.
std::optional<CallAnswer> EntityCalls::checkWritten(int64_t id) {
  if (!entity_.rules.written) return std::nullopt;
  if (auto text = entity_.rules.written(call_.db(), id)) return refuse(std::move(*text));
  return std::nullopt;
}

// Where this is off, a foreign record is not hidden, and the later write check answers with an
// error instead of "no record".
bool EntityCalls::hidden(const EntityStore::Row& row) const {
  return entity_.generic.foreignAsMissing && !Access::canRead(call_.session(), row.institution);
}

CallAnswer EntityCalls::add(const Value& map) {
  auto prepared = prepare(map, nullptr);
  if (auto* answer = std::get_if<CallAnswer>(&prepared)) return *answer;
  const Write& write = std::get<Write>(prepared);
  db::Savepoint step(call_.db());
  const int64_t id = store_.insert(write.institution, write.columns);
  // The undo is needed because the refusal may be a successful answer carrying text, which would
  // otherwise leave the new row stored.
  if (auto refused = checkWritten(id)) {
    step.undo();
    return *refused;
  }
  step.keep();
  return CallAnswer::ok(Value(store_.byId(id)->values));
}

CallAnswer EntityCalls::adds(const Value& maps) {
  const auto items = rpc::ArrayCollection::itemsOf(maps);
  if (!items) return CallAnswer::fail(u"记录格式错误");
  // Each row is checked against those stored before it; a refusal of one stores none.
  db::Savepoint batch(call_.db());
  auto out = Array::make();
  for (const Value& map : items->items) {
    CallAnswer one = add(map);
    // An error answer rolls back the call's whole transaction, so only a refusal given as data
    // needs the explicit undo below.
    if (one.failed()) return one;
    // A stored row is answered as an array, so other data means a refusal. Undoing the batch also
    // removes rows whose own savepoint was kept: if the third map is refused, the first two
    // disappear as well.
    if (!one.data.isArray()) {
      batch.undo();
      if (one.data.isString() && entity_.rules.label && map.isRecord())
        one.data = Value(entity_.rules.label(*map.asRecord()) + one.data.asString());
      return one;
    }
    out->push(one.data);
  }
  batch.keep();
  return CallAnswer::ok(rpc::ArrayCollection::of(out));
}

CallAnswer EntityCalls::update(const Value& id, const Value& map) {
  const auto auid = ColumnValue::recordId(id);
  if (!auid) return badId();
  const auto row = store_.byId(*auid);
  if (!row) return CallAnswer::ok();
  // Passing the row makes prepare treat the map as a change: omitted fields stay as they are, and
  // the access check uses the row's own institution.
  auto prepared = prepare(map, &*row);
  if (auto* answer = std::get_if<CallAnswer>(&prepared)) return *answer;
  db::Savepoint step(call_.db());
  store_.update(*auid, std::get<Write>(prepared).columns);
  if (auto refused = checkWritten(*auid)) {
    step.undo();
    return *refused;
  }
  step.keep();
  return CallAnswer::ok(Value(store_.byId(*auid)->values));
}

// Differs from update in that the frozen and written rules are not asked; the entity's list of
// generic fields limits the change instead. The answer is a map of stored fields, not a record
// array, and updates() relies on that.
CallAnswer EntityCalls::genericUpdate(const Value& id, const Value& map) {
  const auto auid = ColumnValue::recordId(id);
  if (!auid) return badId();
  const auto row = store_.byId(*auid);
  if (!row || hidden(*row)) return CallAnswer::ok();
  auto prepared = prepare(map, &*row, Path::Generic);
  if (auto* answer = std::get_if<CallAnswer>(&prepared)) return *answer;
  store_.update(*auid, std::get<Write>(prepared).columns);
  return CallAnswer::ok(Value(store_.storedMap(*store_.byId(*auid))));
}

bool EntityCalls::batchChange(const Value& map) const {
  const auto fields = map.asRecord();
  if (!fields) return false;
  const auto& allowed = entity_.generic.batchFields;
  // One other key rejects the whole row. If only "state" is a batch field, a map with "auid" and
  // "state" passes, while one that also has "name" does not.
  for (const auto& [key, value] : fields->entries())
    if (key != u"auid" && std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      return false;
  return true;
}

CallAnswer EntityCalls::updates(const Value& maps) {
  const auto items = rpc::ArrayCollection::itemsOf(maps);
  if (!items) return CallAnswer::fail(u"记录格式错误");
  // Batch fields switch the call to handling rows independently: a refused row becomes null and
  // the others still change. Without them the first refusal ends the call.
  const bool rowByRow = !entity_.generic.batchFields.empty();
  auto out = Array::make();
  for (const Value& map : items->items) {
    if (rowByRow) {
      // Every check comes before a row's write, so a refused row has changed nothing.
      CallAnswer one = batchChange(map) ? genericUpdate(map.get(u"auid"), map) : CallAnswer::ok();
      out->push(one.failed() || !one.data.isRecord() ? Value::null() : one.data);
      continue;
    }
    if (!map.isRecord()) return CallAnswer::fail(u"记录格式错误");
    CallAnswer one = genericUpdate(map.get(u"auid"), map);
    // Null means that no record has the id and is kept as that row's result, so the answer stays
    // parallel to the input.
    if (one.failed() || (!one.data.isNull() && !one.data.isRecord())) return one;
    out->push(one.data);
  }
  return CallAnswer::ok(rpc::ArrayCollection::of(out));
}

// Works in two passes, first checking every id and then deleting. With the ids 4 and 9 where 9
// does not exist, record 4 stays and the answer is false. An empty list answers true.
CallAnswer EntityCalls::remove(const Value& idOrIds) {
  std::vector<int64_t> ids;
  if (auto items = rpc::ArrayCollection::itemsOf(idOrIds)) {
    for (const Value& v : items->items) {
      const auto id = ColumnValue::recordId(v);
      if (!id) return badId();
      ids.push_back(*id);
    }
  } else {
    const auto id = ColumnValue::recordId(idOrIds);
    if (!id) return badId();
    ids.push_back(*id);
  }
  bool all = true;
  std::vector<EntityStore::Row> rows;
  for (int64_t id : ids) {
    auto row = store_.byId(id);
    if (!row || hidden(*row)) {
      // The loop goes on after a miss, so a later record the caller may not write still gives an
      // error rather than a plain false.
      all = false;
      continue;
    }
    if (!Access::canWrite(call_.session(), row->institution))
      return CallAnswer::fail(Access::kNotAllowed);
    if (entity_.generic.removable &&
        !entity_.generic.removable(call_.db(), id, RowView(entity_, *row->values)))
      all = false;
    rows.push_back(std::move(*row));
  }
  if (!all) return CallAnswer::ok(Value(false));
  for (const EntityStore::Row& row : rows) {
    store_.remove(row.id);
    // Runs once the row is gone, so the hook gets the id and institution from the copy read in the
    // first pass.
    if (entity_.generic.removed) entity_.generic.removed(call_.db(), row.id, row.institution);
  }
  return CallAnswer::ok(Value(true));
}

}  // namespace orvo::server::dao
