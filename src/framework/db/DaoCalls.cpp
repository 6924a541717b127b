// The DAO's generic data calls, each sent to "orvo.framework.db.Dao" with the entity class
// path as its first argument.
#include "framework/ArrayList.h"
#include "framework/db/Dao.h"
#include "framework/db/DaoAble.h"
#include "framework/tools/ArrayUtil.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::db {

using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using tools::ArrayUtil;
using tools::ObjectUtil;

namespace {

template <class F>
Value fn(F f) {
  return Value(makeFunction(std::move(f)));
}

// Calls the handler with one value; a handler that is not a function, such as null, is skipped, so
// the calls below can be made without one.
void answer(const Value& resultHander, const Value& v) {
  if (auto f = resultHander.asFunction()) f->call({v});
}

// These three put an empty list, text or array in the place of a null argument, so the server gets
// a value of the expected kind at that position; other values pass unchanged.
Value orEmptyList(const Value& v) { return v.isNullish() ? Value(ArrayList::make()) : v; }
Value orEmptyText(const Value& v) { return v.isNullish() ? Value(u"") : v; }
Value orEmptyArray(const Value& v) { return v.isNullish() ? Value(Array::make()) : v; }

// A record id as the server answers it; 0 for anything else.
int32_t idOf(const Value& v) { return v.isNumber() ? v.toInt32() : 0; }

}  // namespace

// The reply depends on _addAndUpdateReturnData: either the data of the new record, from which
// getDaoAble builds it, or just its id, in which case the record is filled here from the map that
// was sent.
void Dao::add(const Value& map, const Value& resultHander) {
  // The reply callbacks capture this pointer because the record is built by the DAO only when the
  // answer arrives, after this method has returned.
  auto keep = self();
  if (_addAndUpdateReturnData) {
    sendToDao(u"addReturnData", withPath({map}), fn([keep, resultHander](Value reply) {
                const auto record = keep->getDaoAble(reply);
                answer(resultHander, record ? Value(record) : Value::null());
              }));
    return;
  }
  sendToDao(u"add", withPath({map}), fn([keep, map, resultHander](Value reply) {
              const int32_t id = idOf(reply);
              // idOf turns a null, a text or any other non-number into 0, so each of these ends
              // like a plain 0: no record is made and the handler gets null.
              if (id == 0) return answer(resultHander, Value::null());
              auto record = keep->makeRecord();
              record->_add(id, map);
              answer(resultHander, Value(record));
            }));
}

// Adds many maps in one call and answers an ArrayList of records. hasError decides whether a row
// that failed keeps its place as a null entry or is left out.
void Dao::adds(const Value& list, const Value& resultHander, bool hasError,
               const Value& ioErrorHander) {
  auto keep = self();
  if (_addAndUpdateReturnData) {
    sendToDao(u"addReturnData", withPath({list}), fn([keep, resultHander, hasError](Value reply) {
                answer(resultHander, Value(keep->flashDataToDaoAble(reply, hasError)));
              }),
              ioErrorHander);
    return;
  }
  sendToDao(u"add", withPath({list}), fn([keep, list, resultHander, hasError](Value reply) {
              auto out = ArrayList::make();
              // Made before the null test, so a null reply answers an empty list and not null.
              if (!reply.isNullish()) {
                const auto maps = ArrayUtil::toArray(list);
                const auto ids = ArrayUtil::toArray(reply);
                // Ids and maps are paired by position, so the reply has to follow the order of
                // `list`. With ids [7, 0, 9] the handler gets [record 7, null, record 9] when
                // hasError is set, and just the two records otherwise.
                for (size_t i = 0; i < ids->size(); ++i) {
                  const int32_t id = idOf(ids->items[i]);
                  if (id == 0) {
                    if (hasError) out->addItem(Value::null());
                    continue;
                  }
                  auto record = keep->makeRecord();
                  record->_add(id, maps->at(i));
                  out->addItem(Value(record));
                }
              }
              answer(resultHander, Value(out));
            }),
            ioErrorHander);
}

// Takes ids and passes the reply on untouched. No local record is marked deleted here; delDaoAbles
// does that on top of this call.
void Dao::dels(const Value& list, const Value& resultHander) {
  sendToDao(u"delete", withPath({list}), resultHander);
}

// Collects the ids of the records, deletes them with one dels call and marks the records
// afterwards. Items that are not DaoAble are passed over both when collecting and when marking.
void Dao::delDaoAbles(const Value& list, const Value& resultHander) {
  auto records = ArrayUtil::toArray(list);
  auto ids = ArrayList::make();
  for (const Value& item : records->items)
    if (auto record = item.as<DaoAble>()) ids->addItem(Value(record->auid()));
  dels(Value(ids), fn([records, resultHander](Value reply) {
         // One Boolean answers for the whole list: on true each record is marked, on anything
         // else, null included, none is. Marking comes before the handler runs, so the handler
         // already sees the records as deleted.
         if (reply.isBool() && reply.asBool())
           for (const Value& item : records->items)
             if (auto record = item.as<DaoAble>()) record->_del();
         answer(resultHander, reply);
       }));
}

// Uses the same server method as dels, with a single id in the place of the list.
void Dao::del(const Value& auid, const Value& resultHander) {
  sendToDao(u"delete", withPath({auid}), resultHander);
}

// The record must not be null, since its id is read before sending. The callback holds the record
// until the reply comes and marks it only on a Boolean true.
void Dao::delDaoAble(const std::shared_ptr<DaoAble>& daoable, const Value& resultHander) {
  del(Value(daoable->auid()), fn([daoable, resultHander](Value reply) {
        if (reply.isBool() && reply.asBool()) daoable->_del();
        answer(resultHander, reply);
      }));
}

// Works on an id and a map, not on a record: the map is sent as given, without the change
// detection of _beginUpdate, and no DaoAble is changed. Without returned data the handler gets the
// raw reply.
void Dao::update(const Value& auid, const Value& map, const Value& resultHander) {
  if (!_addAndUpdateReturnData) {
    sendToDao(u"update", withPath({auid, map}), resultHander);
    return;
  }
  sendToDao(u"updateReturnMapData", withPath({auid, map}), fn([map, resultHander](Value reply) {
              // A null reply means failure; the map keeps the values it had.
              if (reply.isNullish()) return answer(resultHander, Value(false));
              // Merges the fields the server sent back into the caller's own map, so the caller
              // finds the stored values there once the handler gets true.
              ObjectUtil::putAll(map, reply);
              answer(resultHander, Value(true));
            }));
}

// The list form of update. With returned data the handler gets null when every row succeeded, and
// otherwise a list with one Boolean per row.
void Dao::updates(const Value& list, const Value& resultHander) {
  if (!_addAndUpdateReturnData) {
    sendToDao(u"update", withPath({list}), resultHander);
    return;
  }
  sendToDao(u"updateReturnMapData", withPath({list}), fn([list, resultHander](Value reply) {
              const auto rows = ArrayUtil::toArray(list);
              // A null answer counts as every row failed.
              const auto answered = reply.isNullish() ? Array::make() : ArrayUtil::toArray(reply);
              auto results = ArrayList::make();
              bool failed = false;
              for (size_t i = 0; i < rows->size(); ++i) {
                // Rows are matched by position. For two rows and the reply [data, null], the first
                // map is merged and the second left alone, and the handler gets [true, false].
                const Value row = answered->at(i);
                if (row.isNullish()) {
                  failed = true;
                  results->addItem(Value(false));
                  continue;
                }
                ObjectUtil::putAll(rows->items[i], row);
                results->addItem(Value(true));
              }
              answer(resultHander, failed ? Value(results) : Value::null());
            }));
}

// Stores changes of many records in one call: strips each map to its changes, sends what remains,
// then spreads the reply back over the records through placeOf. The handler gets null for full
// success, else one Boolean per record.
void Dao::updateDaoAbles(const Value& daobalelist, const Value& list, const Value& resultHander) {
  const auto records = ArrayUtil::toArray(daobalelist);
  const auto maps = ArrayUtil::toArray(list);
  auto sent = ArrayList::make();
  // The place in `sent` of each record's map, or -1 when nothing of it went out.
  std::vector<int32_t> placeOf(records->size(), -1);
  // Record and map belong together by position; the loop stops at the shorter list, so a surplus
  // record stays at -1 and a surplus map is not sent.
  for (size_t i = 0; i < maps->size() && i < records->size(); ++i) {
    const auto record = records->items[i].as<DaoAble>();
    const Value map = maps->items[i];
    // _beginUpdate removes unchanged and unknown fields from the caller's map in place, so the map
    // sent below carries changes only. An item that is no record, or has no change left, is not
    // sent.
    if (!record || !record->_beginUpdate(map)) continue;
    // In a list call the id travels inside each map, as there is no separate id argument.
    map.set(u"auid", Value(record->auid()));
    // The length before adding is the index the map is about to get. For three records with the
    // second unchanged, placeOf becomes [0, -1, 1].
    placeOf[i] = sent->length();
    sent->addItem(map);
  }
  // Nothing to store counts as success, so the handler gets null at once and no call goes out.
  if (sent->length() == 0) return answer(resultHander, Value::null());

  // Read once, so that the reply is interpreted in the same mode in which the request was sent.
  const bool returnsData = _addAndUpdateReturnData;
  sendToDao(returnsData ? u"updateReturnData" : u"update", withPath({Value(sent)}),
            fn([records, maps, placeOf, returnsData, resultHander](Value reply) {
              auto results = ArrayList::make();
              bool failed = false;
              // Without returned data a null reply means that all rows were stored, so each sent
              // map is applied to its record. With returned data a null reply falls through to the
              // loop below, where each sent row fails.
              if (!returnsData && reply.isNullish()) {
                for (size_t i = 0; i < records->size(); ++i)
                  if (auto record = records->items[i].as<DaoAble>(); record && placeOf[i] >= 0)
                    record->_update(maps->at(i));
                return answer(resultHander, Value::null());
              }
              const auto answered = reply.isNullish() ? Array::make() : ArrayUtil::toArray(reply);
              for (size_t i = 0; i < records->size(); ++i) {
                // A record that was not sent counts as done, which keeps the results aligned with
                // the records and not with the shorter sent list.
                if (placeOf[i] < 0) {
                  results->addItem(Value(true));
                  continue;
                }
                const auto record = records->items[i].as<DaoAble>();
                // Goes from the record's position to the position in the reply. With placeOf [0,
                // -1, 1] and the plain reply [true, false], the results are [true, true, false].
                const Value row = answered->at(static_cast<size_t>(placeOf[i]));
                bool ok;
                if (returnsData) {
                  // The record takes the server's array itself, so _update is not called in this
                  // mode. An array the record refuses counts as a failed row.
                  ok = !row.isNullish() && record->takeRecordArray(row.asArray());
                } else {
                  ok = row.isBool() && row.asBool();
                  // The server sent no data back, so the record is brought up to date from the
                  // stripped map, and only when its own row succeeded.
                  if (ok) record->_update(maps->at(i));
                }
                failed = failed || !ok;
                results->addItem(Value(ok));
              }
              answer(resultHander, failed ? Value(results) : Value::null());
            }));
}

void Dao::get(const Value& auid, const Value& resultHander) {
  auto keep = self();
  sendToDao(u"getForFlash", withPath({auid}), fn([keep, resultHander](Value reply) {
              const auto record = keep->getDaoAble(reply);
              answer(resultHander, record ? Value(record) : Value::null());
            }));
}

// A null list is answered with an empty list without a call. removeNull is not applied here; it
// only goes to the server as the last argument.
void Dao::gets(const Value& list, const Value& resultHander, bool removeNull) {
  if (list.isNullish()) return answer(resultHander, Value(ArrayList::make()));
  auto keep = self();
  sendToDao(u"getForFlash", withPath({list, Value(removeNull)}),
            fn([keep, resultHander](Value reply) {
              answer(resultHander, Value(keep->flashDataToDaoAble(reply, true)));
            }));
}

// Looks a record up by the values of a unique index, given as an array. getUnique_Map calls the
// same server method with a map instead; there a null map is sent as it is, while a null array
// becomes an empty one here.
void Dao::getUnique_Array(std::u16string_view uniqueIndexName, const Value& arr,
                          const Value& resultHander) {
  auto keep = self();
  sendToDao(u"getUniqueForFlash", withPath({Value(uniqueIndexName), orEmptyArray(arr)}),
            fn([keep, resultHander](Value reply) {
              const auto record = keep->getDaoAble(reply);
              answer(resultHander, record ? Value(record) : Value::null());
            }));
}

void Dao::getUnique_Map(std::u16string_view uniqueIndexName, const Value& map,
                        const Value& resultHander) {
  auto keep = self();
  sendToDao(u"getUniqueForFlash", withPath({Value(uniqueIndexName), map}),
            fn([keep, resultHander](Value reply) {
              const auto record = keep->getDaoAble(reply);
              answer(resultHander, record ? Value(record) : Value::null());
            }));
}

void Dao::getAll(const Value& resultHander) {
  auto keep = self();
  sendToDao(u"getAllForFlash", withPath({}), fn([keep, resultHander](Value reply) {
              // Null is passed on as null, so the handler can tell a missing answer from an empty
              // list.
              answer(resultHander,
                     reply.isNullish() ? Value::null() : Value(keep->flashDataToDaoAble(reply)));
            }));
}

// The index name and the condition are sent as given; only queryMethod and args are replaced when
// null. queryAll also replaces a null condition.
void Dao::queryFromIndex(const Value& indexName, const Value& condition, const Value& queryMethod,
                         const Value& args, const Value& resultHander) {
  auto keep = self();
  sendToDao(u"queryFromIndexForFlash",
            withPath({indexName, condition, orEmptyText(queryMethod), orEmptyArray(args)}),
            fn([keep, resultHander](Value reply) {
              answer(resultHander,
                     reply.isNullish() ? Value::null() : Value(keep->flashDataToDaoAble(reply)));
            }));
}

void Dao::queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                   const Value& resultHander, const Value& ioErrorHander) {
  auto keep = self();
  sendToDao(u"queryAllForFlash",
            withPath({orEmptyList(condition), orEmptyText(queryMethod), orEmptyArray(args)}),
            fn([keep, resultHander](Value reply) {
              answer(resultHander,
                     reply.isNullish() ? Value::null() : Value(keep->flashDataToDaoAble(reply)));
            }),
            ioErrorHander);
}

// Grouping calls hand the server's reply straight to the handler, without building records. A null
// group is sent as an empty record.
void Dao::queryGroupBy(const Value& indexName, const Value& lastGroupByField, const Value& group,
                       const Value& condition, const Value& queryMethod, const Value& args,
                       const Value& resultHander, bool hasBlankGroup) {
  sendToDao(u"queryGroupBy",
            withPath({indexName, lastGroupByField,
                      group.isNullish() ? Value(Record::make()) : group, orEmptyList(condition),
                      orEmptyText(queryMethod), orEmptyArray(args), Value(hasBlankGroup)}),
            resultHander);
}

void Dao::queryAllGroup(const Value& group, const Value& condition, const Value& queryMethod,
                        const Value& args, const Value& resultHander) {
  sendToDao(u"queryAllGroup",
            withPath({group.isNullish() ? Value(Record::make()) : group, orEmptyList(condition),
                      orEmptyText(queryMethod), orEmptyArray(args)}),
            resultHander);
}

// Packs groupby in an ArrayList and goes on to queryAllGroupBy2, so both forms reach the same
// server method with the same argument order.
void Dao::queryAllGroupBy(const Value& groupby, const Value& group, const Value& condition,
                          const Value& queryMethod, const Value& args, const Value& resultHander,
                          bool hasBlankGroup) {
  queryAllGroupBy2(Value(ArrayList::make(groupby)), group, condition, queryMethod, args,
                   resultHander, hasBlankGroup);
}

void Dao::queryAllGroupBy2(const Value& groupby, const Value& group, const Value& condition,
                           const Value& queryMethod, const Value& args, const Value& resultHander,
                           bool hasBlankGroup) {
  sendToDao(u"queryAllGroupBy",
            withPath({orEmptyList(groupby), group.isNullish() ? Value(Record::make()) : group,
                      orEmptyList(condition), orEmptyText(queryMethod), orEmptyArray(args),
                      Value(hasBlankGroup)}),
            resultHander);
}

// Answers the raw data of the reply, where getUnique_Array would build a record from it.
void Dao::getUniqueDataByIndex(const Value& indexName, const Value& arr,
                               const Value& resultHander) {
  sendToDao(u"getUniqueDataByIndex", withPath({indexName, orEmptyArray(arr)}), resultHander);
}

// Only the text is sent; the last three parameters have no name and no effect.
void Dao::fuzzySearch(const Value& txt, const Value& resultHander, const Value&, const Value&,
                      const Value&) {
  auto keep = self();
  sendToDao(u"fuzzySearch", withPath({txt}), fn([keep, resultHander](Value reply) {
              answer(resultHander, Value(keep->flashDataToDaoAble(reply)));
            }));
}

}  // namespace orvo::framework::db
