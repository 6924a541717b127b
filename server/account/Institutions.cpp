/*
 * Reads, searches and creates institutions, and turns the app's loose values into checked ids and
 * store fields. Every read shares one column list and one row mapper, so the active and the
 * pending manager come from the memberships table each time and are not stored with the
 * institution. A new store passes through StoreFields::of, then refuseNewStore, then create, which
 * itself checks nothing.
 */
#include "server/account/Institutions.h"

#include <cmath>
#include <ctime>

#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/account/AccountService.h"
#include "server/db/Database.h"

namespace orvo::server::account {

namespace value = platform::value;

namespace {

// The columns every read of an institution takes, in Institution's order.
constexpr char kColumns[] =
    "SELECT i.id, i.name, i.logo,"
    " (SELECT m.user_id FROM memberships m WHERE m.institution_id = i.id"
    "   AND m.role = 'manager' AND m.state = '正常' ORDER BY m.id LIMIT 1),"
    " (SELECT m.user_id FROM memberships m WHERE m.institution_id = i.id"
    "   AND m.role = 'manager' AND m.state = '未审核' ORDER BY m.id LIMIT 1)"
    " FROM institutions i ";

// The indexes follow kColumns, so the two change together. A subselect without a match gives NULL,
// which becomes 0, the mark for no manager.
Institution rowOf(const db::Statement& q) {
  return {q.int64(0), q.text(1), q.int64(2), q.isNull(3) ? 0 : q.int64(3),
          q.isNull(4) ? 0 : q.int64(4)};
}

std::string textOf(const value::Value& v) { return v.isString() ? v.toUtf8() : std::string(); }

}  // namespace

StoreFields StoreFields::of(const value::Value& record) {
  StoreFields s;
  if (!record.isRecord()) return s;
  // Only the name is trimmed, because it is compared for equality with stored names; the other
  // texts are kept as sent.
  s.name = AccountService::trimmed(textOf(record.get(u"name")));
  s.telephone = textOf(record.get(u"telephone"));
  s.address = textOf(record.get(u"address"));
  s.briefAddress = textOf(record.get(u"briefAddress"));
  s.profile = textOf(record.get(u"profile"));
  const value::Value logo = record.get(u"logo");
  if (logo.isNumber()) {
    const double d = logo.toNumber();
    // The range is tested before the cast, since casting a NaN or an out-of-range double is
    // undefined. The upper bound is 2^53, up to which doubles hold whole numbers exactly. 12.5, 0
    // and -3 all leave the logo at 0.
    if (std::isfinite(d) && d >= 1 && d <= 9007199254740992.0 && std::trunc(d) == d)
      s.logo = static_cast<int64_t>(d);
  }
  return s;
}

std::optional<int64_t> Institutions::idOf(const value::Value& v) {
  if (!v.isString() && !v.isNumber()) return std::nullopt;
  const std::string text = v.toUtf8();
  // Eighteen digits fit int64_t, so stoll below cannot overflow. Signs, points and spaces fail the
  // digit test: "42" gives 42, while "-1" and "1.5" give nullopt.
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoll(text);
}

std::optional<Institution> Institutions::find(db::Connection& db, int64_t id) {
  auto q = db.prepare(std::string(kColumns) + "WHERE i.id = ?");
  q.bind(1, id);
  if (!q.step()) return std::nullopt;
  return rowOf(q);
}

std::vector<Institution> Institutions::search(db::Connection& db, std::string_view filter,
                                              Managed managed) {
  auto q =
      db.prepare(std::string(kColumns) + "WHERE ?1 = '' OR instr(i.name, ?1) > 0 ORDER BY i.id");
  // Both uses of ?1 take this one value. instr matches literally, so % and _ in the filter are no
  // wildcards.
  q.bind(1, filter);
  std::vector<Institution> out;
  while (q.step()) {
    Institution i = rowOf(q);
    if (managed == Managed::WithManager && i.managerId == 0) continue;
    // An institution with only a pending manager appears under neither WithManager nor Open, just
    // under Any.
    if (managed == Managed::Open && (i.managerId != 0 || i.pendingManagerId != 0)) continue;
    out.push_back(std::move(i));
  }
  return out;
}

bool Institutions::nameTaken(db::Connection& db, std::string_view name, int64_t except) {
  auto q = db.prepare("SELECT 1 FROM institutions WHERE name = ? AND id <> ?");
  q.bind(1, name).bind(2, except);
  return q.step();
}

std::optional<std::u16string> Institutions::refuseNewStore(
    db::Connection& db, const StoreFields& store, const std::function<bool(int64_t)>& logoIsOwn) {
  if (store.name.empty()) return u"请填写店名！";
  if (nameTaken(db, store.name)) return value::fromUtf8(store.name) + u"机构已注册！";
  // The zero test comes first, so logoIsOwn is asked only about a real file id.
  if (store.logo == 0 || !logoIsOwn(store.logo)) return u"请上传店铺logo!";
  return std::nullopt;
}

int64_t Institutions::create(db::Connection& db, const StoreFields& store) {
  db.prepare(
        "INSERT INTO institutions (name, created_at, logo, telephone, address, brief_address,"
        " profile) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(1, store.name)
      .bind(2, static_cast<int64_t>(std::time(nullptr)))
      .bind(3, store.logo)
      .bind(4, store.telephone)
      .bind(5, store.address)
      .bind(6, store.briefAddress)
      .bind(7, store.profile)
      .run();
  // Read this before any other insert on the connection, which would replace it.
  return db.lastInsertId();
}

value::Value Institutions::record(const Institution& i) {
  auto r = value::Record::make();
  r->set(u"id", value::Value(std::to_string(i.id)));
  r->set(u"name", value::Value(i.name));
  r->set(u"logo", value::Value(i.logo));
  r->set(u"manager_id", value::Value(i.managerId));
  if (i.pendingManagerId != 0) r->set(u"apply_manager_id", value::Value(i.pendingManagerId));
  return value::Value(r);
}

}  // namespace orvo::server::account
