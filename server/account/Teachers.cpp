/*
 * Reads an institution's teachers from the database and changes nothing: one query joins
 * memberships to users for the manager's list, the other counts active teachers. Both select by
 * institution and teacher role, but only the count tests the state, so it can be lower than the
 * list's length. Neither checks who is asking; the calling methods do that first.
 */
#include "server/account/Teachers.h"

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/session/Session.h"

namespace orvo::server::account {

namespace value = platform::value;

value::Value Teachers::rows(db::Connection& db, int64_t institution, const std::string& filter) {
  // instr() matches the filter as it is: no character of it is a pattern.
  auto q = db.prepare(
      "SELECT u.id, m.id, u.name, u.mobile, u.school, u.sex, u.birthday, u.portrait, u.course,"
      " u.profile, m.state FROM memberships m JOIN users u ON u.id = m.user_id"
      " WHERE m.institution_id = ? AND m.role = ? AND instr(u.name, ?) > 0 ORDER BY m.id");
  // An empty filter is found at position 1 of any name, so it keeps every row whose name is not
  // NULL.
  q.bind(1, institution).bind(2, session::Membership::kTeacher).bind(3, std::string_view(filter));
  auto items = value::Array::make();
  while (q.step()) {
    auto r = value::Record::make();
    r->set(u"id", value::Value(q.int64(0)));
    r->set(u"torg_id", value::Value(q.int64(1)));
    r->set(u"name", value::Value(q.text(2)));
    r->set(u"phonenum", value::Value(q.isNull(3) ? std::string() : q.text(3)));
    r->set(u"school", value::Value(q.text(4)));
    r->set(u"sex", value::Value(q.int64(5)));
    // The stored number is scaled by 1000 for the Date, so 86400 becomes 86400000; NULL stays null
    // instead of becoming day zero.
    r->set(u"birthday",
           q.isNull(6) ? value::Value::null() : value::Value(value::Date{q.int64(6) * 1000.0}));
    r->set(u"portrait", q.isNull(7) ? value::Value::null() : value::Value(q.text(7)));
    r->set(u"course", value::Value(q.text(8)));
    r->set(u"profile", value::Value(q.text(9)));
    r->set(u"state", value::Value(q.text(10)));
    items->push(value::Value(r));
  }
  return rpc::ArrayCollection::of(items);
}

int64_t Teachers::activeCount(db::Connection& db, int64_t institution) {
  auto q = db.prepare(
      "SELECT COUNT(*) FROM memberships WHERE institution_id = ? AND role = ? AND state = ?");
  q.bind(1, institution)
      .bind(2, session::Membership::kTeacher)
      .bind(3, session::Membership::kActive);
  return q.step() ? q.int64(0) : 0;
}

}  // namespace orvo::server::account
