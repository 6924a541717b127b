/*
 * Reads the memberships table in two shapes: the plain Link for server-side decisions, and the
 * app's record, which joins in the institution and its active manager's name. Each shape has its
 * own SELECT prefix and row mapper, to which the public methods add only a WHERE clause. Nothing
 * here writes.
 */
#include "server/account/Memberships.h"

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/session/Session.h"

namespace orvo::server::account {

namespace value = platform::value;

namespace {

// linkOf reads these columns by position, so a new one belongs at the end or both must change.
constexpr char kLink[] =
    "SELECT id, user_id, institution_id, role, state, founded FROM memberships ";

Memberships::Link linkOf(const db::Statement& q) {
  return {q.int64(0), q.int64(1), q.int64(2), q.text(3), q.text(4), q.int64(5) != 0};
}

// The OrgMembership columns, in the order recordOf reads them.
constexpr char kRecord[] =
    "SELECT m.id, m.institution_id, i.name, i.logo, m.role, m.state,"
    " (SELECT u.name FROM memberships k JOIN users u ON u.id = k.user_id"
    "   WHERE k.institution_id = i.id AND k.role = 'manager' AND k.state = '正常'"
    "   ORDER BY k.id LIMIT 1)"
    " FROM memberships m JOIN institutions i ON i.id = m.institution_id ";

// Expects a row of kRecord, where column 6 is the manager subselect and is NULL while the
// institution has no active manager.
value::Value recordOf(const db::Statement& q) {
  auto r = value::Record::make();
  r->set(u"id", value::Value(q.int64(0)));
  r->set(u"org_id", value::Value(std::to_string(q.int64(1))));
  r->set(u"org_name", value::Value(q.text(2)));
  r->set(u"org_logo", value::Value(q.int64(3)));
  r->set(u"manager", q.isNull(6) ? value::Value::null() : value::Value(q.text(6)));
  // This tells the role, not whether it is in force: a pending manager application gives "1" with
  // state 未审核, so readers need both keys.
  r->set(u"is_manager", value::Value(q.text(4) == session::Membership::kManager ? "1" : "0"));
  r->set(u"state", value::Value(q.text(5)));
  return value::Value(r);
}

}  // namespace

std::optional<Memberships::Link> Memberships::find(db::Connection& db, int64_t id) {
  auto q = db.prepare(std::string(kLink) + "WHERE id = ?");
  q.bind(1, id);
  if (!q.step()) return std::nullopt;
  return linkOf(q);
}

std::optional<Memberships::Link> Memberships::find(db::Connection& db, int64_t userId,
                                                   int64_t institutionId) {
  auto q = db.prepare(std::string(kLink) + "WHERE user_id = ? AND institution_id = ?");
  q.bind(1, userId).bind(2, institutionId);
  if (!q.step()) return std::nullopt;
  return linkOf(q);
}

value::Value Memberships::record(db::Connection& db, int64_t id) {
  // The inner join in kRecord means a membership whose institution row is gone also answers null
  // here, and is left out by ofUser.
  auto q = db.prepare(std::string(kRecord) + "WHERE m.id = ?");
  q.bind(1, id);
  if (!q.step()) return value::Value::null();
  return recordOf(q);
}

value::Value Memberships::ofUser(db::Connection& db, int64_t userId) {
  auto q = db.prepare(std::string(kRecord) + "WHERE m.user_id = ? ORDER BY m.id");
  q.bind(1, userId);
  auto items = value::Array::make();
  while (q.step()) items->push(recordOf(q));
  // A user without memberships gets an empty collection, not null.
  return rpc::ArrayCollection::of(items);
}

}  // namespace orvo::server::account
