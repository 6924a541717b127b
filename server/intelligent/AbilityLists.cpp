/*
 * Reads and extends ordered lists of named ability groups kept in two database tables, and answers
 * two remote methods from them. Each handler hands the call's connection and its own list key to
 * groups(), which folds joined rows into nested collections. appendGroup() writes the group row
 * first and then its ability rows, which is the shape groups() later reads back.
 */
#include "server/intelligent/AbilityLists.h"

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::intelligent {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

// The handler captures a view, not a copy of the text, so the key must outlive the handler; the
// constants passed below have static storage.
rpc::MethodHandler listOf(std::string_view list) {
  return [list](rpc::CallContext& call, const Array&) {
    return rpc::CallAnswer::ok(AbilityLists::groups(call.db(), list));
  };
}

const rpc::MethodRegistration kReactionList{{u"orvo.plim.backstage.intelligent.Reaction",
                                             u"reactionList",
                                             true,
                                             {},
                                             listOf(AbilityLists::kReaction)}};
const rpc::MethodRegistration kTargetList{{u"orvo.plim.backstage.intelligent.Target",
                                           u"targetList",
                                           true,
                                           {},
                                           listOf(AbilityLists::kTarget)}};

}  // namespace

Value AbilityLists::groups(db::Connection& db, std::string_view list) {
  // The loop below starts a new group whenever the group id changes, so the rows of one group must
  // be adjacent. Ordering by position gives that as long as no two groups of a list share a
  // position.
  auto q = db.prepare(
      "SELECT g.id, g.name, a.id, a.name FROM ability_groups g"
      " LEFT JOIN abilities a ON a.group_id = g.id WHERE g.list = ? ORDER BY g.position, a.id");
  q.bind(1, list);
  auto groups = Array::make();
  int64_t last = -1;
  std::shared_ptr<Array> children;
  while (q.step()) {
    if (q.int64(0) != last) {
      last = q.int64(0);
      children = Array::make();
      // The group takes its array while it is still empty; abilities pushed later reach it through
      // the shared pointer.
      groups->push(Value(Record::make(
          {{u"name", Value(q.text(1))}, {u"children", rpc::ArrayCollection::of(children)}})));
    }
    // A group without abilities still yields one row from the left join, with a null ability id;
    // its children stay an empty list.
    if (!q.isNull(2))
      children->push(
          Value(Record::make({{u"auid", Value(q.int64(2))}, {u"name", Value(q.text(3))}})));
  }
  return rpc::ArrayCollection::of(groups);
}

void AbilityLists::appendGroup(db::Connection& db, std::string_view list, const std::string& name,
                               const std::vector<std::string>& abilities) {
  // The new position is one past the list's highest: after 1 and 2 comes 3, and an empty list
  // starts at 1.
  db.prepare(
        "INSERT INTO ability_groups (list, position, name) VALUES (?1, (SELECT"
        " COALESCE(MAX(position), 0) + 1 FROM ability_groups WHERE list = ?1), ?2)")
      .bind(1, list)
      .bind(2, std::string_view(name))
      .run();
  // Read before the ability inserts, which would replace the last inserted id with their own.
  const int64_t group = db.lastInsertId();
  for (const std::string& ability : abilities)
    db.prepare("INSERT INTO abilities (group_id, name) VALUES (?, ?)")
        .bind(1, group)
        .bind(2, std::string_view(ability))
        .run();
}

}  // namespace orvo::server::intelligent
