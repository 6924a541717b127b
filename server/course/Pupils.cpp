/*
 * Turns sign-up and child rows into the maps the screens show, and finds or creates parents and
 * children. The three student lists share one column text and one row reader, so both must keep
 * the same order; each query appends its own columns after the shared eight. Sign-ups tagged '1'
 * count as taken out: they vanish from a class's list but still count in the institution's sums.
 * To enter a new pupil, parentOf comes first, since childOf needs the parent's id.
 */
#include "server/course/Pupils.h"

#include <ctime>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/dao/Condition.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"

namespace orvo::server::course {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

// The columns of a student map, over sign_ups s and children c.
constexpr const char* kStudent =
    "c.name, c.sex, c.birthday, COALESCE((SELECT u.mobile FROM users u WHERE u.id = c.parent_id),"
    " ''), c.portrait, c.relation_id, c.id, s.auid";

// Reads columns 0 to 6 of kStudent by position. Column 7, the sign-up's id, is left to the
// callers, because the institution's list has one map for several sign-ups.
std::shared_ptr<Record> student(const db::Statement& q) {
  return Record::make({{u"bname", Value(q.text(0))},
                       {u"sex", Value(q.int64(1))},
                       {u"birthday", Value(q.text(2))},
                       {u"phonenum", Value(q.text(3))},
                       {u"portrait", Value(q.text(4))},
                       {u"relation_id", Value(q.int64(5))},
                       {u"baby_id", Value(q.int64(6))}});
}

}  // namespace

Value Pupils::ofClass(db::Connection& db, int64_t clazzId) {
  auto q = db.prepare(std::string("SELECT ") + kStudent +
                      " FROM sign_ups s JOIN children c ON c.id = s.baby_id"
                      " WHERE s.clazz_id = ? AND s.tag <> '1' ORDER BY s.auid");
  q.bind(1, clazzId);
  auto items = Array::make();
  while (q.step()) {
    auto map = student(q);
    map->set(u"auid", Value(q.int64(7)));
    items->push(Value(map));
  }
  return rpc::ArrayCollection::of(items);
}

// Finds the sign-up whatever its tag, so one taken out is still returned; null means no such
// sign-up or no child for it.
Value Pupils::ofSignUp(db::Connection& db, int64_t signUpId) {
  auto q = db.prepare(std::string("SELECT ") + kStudent +
                      " FROM sign_ups s JOIN children c ON c.id = s.baby_id WHERE s.auid = ?");
  q.bind(1, signUpId);
  if (!q.step()) return Value::null();
  auto map = student(q);
  map->set(u"auid", Value(q.int64(7)));
  return Value(map);
}

// Folds one row per sign-up into one map per child. This needs the ordering by child id: rows of a
// child that were not adjacent would give that child several maps.
Value Pupils::ofInstitution(db::Connection& db, int64_t institution, const std::string& filter) {
  auto q = db.prepare(std::string("SELECT ") + kStudent +
                      ", CASE WHEN s.tag <> '1' THEN (SELECT k.name FROM clazzes k"
                      " WHERE k.auid = s.clazz_id) END, s.total_money"
                      " FROM sign_ups s JOIN children c ON c.id = s.baby_id"
                      " WHERE s.organization_id = ? AND c.name LIKE ? ESCAPE '\\'"
                      " ORDER BY c.id, s.auid");
  // Escaping makes % and _ in the filter match literally; an empty filter becomes "%%" and matches
  // every name.
  q.bind(1, institution).bind(2, "%" + dao::Condition::escapeLike(filter) + "%");
  auto items = Array::make();
  // No row's child id may equal this start value, or the first row would find no map to add to.
  int64_t last = -1;
  std::shared_ptr<Record> map;
  std::shared_ptr<Array> names;
  while (q.step()) {
    if (q.int64(6) != last) {
      last = q.int64(6);
      map = student(q);
      names = Array::make();
      // Names are still pushed after this wrapping, and money changes after the map is listed, so
      // both must be shared, not copied.
      map->set(u"clazzNames", rpc::ArrayCollection::of(names));
      map->set(u"money", Value(0.0));
      items->push(Value(map));
    }
    // Column 8 is null for a sign-up taken out or without a matching class. Its amount still
    // counts: 100 taken out and 250 current give one name and 350.
    if (!q.isNull(8)) names->push(Value(q.text(8)));
    map->set(u"money", Value(map->get(u"money").asDouble() + q.real(9)));
  }
  return rpc::ArrayCollection::of(items);
}

// Id and mobile number must both match, so a child's id alone reveals nothing.
Value Pupils::childOfParent(db::Connection& db, const std::string& mobile, int64_t childId) {
  auto q = db.prepare(
      "SELECT c.name, u.name, c.birthday, u.id, c.portrait, c.relation_id FROM children c"
      " JOIN users u ON u.id = c.parent_id WHERE c.id = ? AND u.mobile = ?");
  q.bind(1, childId).bind(2, std::string_view(mobile));
  if (!q.step()) return Value::null();
  return Value(Record::make({{u"bname", Value(q.text(0))},
                             {u"name", Value(q.text(1))},
                             {u"birthday", Value(q.text(2))},
                             {u"uid", Value(q.int64(3))},
                             {u"portrait", Value(q.text(4))},
                             {u"relation_id", Value(q.int64(5))}}));
}

int64_t Pupils::parentOf(db::Connection& db, const std::string& mobile, const std::string& name) {
  auto found = db.prepare("SELECT id FROM users WHERE mobile = ?");
  found.bind(1, std::string_view(mobile));
  // An existing user keeps the stored name; `name` is ignored then.
  if (found.step()) return found.int64(0);
  db.prepare("INSERT INTO users (mobile, name, created_at) VALUES (?, ?, ?)")
      .bind(1, std::string_view(mobile))
      .bind(2, std::string_view(name))
      .bind(3, static_cast<int64_t>(std::time(nullptr)))
      .run();
  // Must follow the insert directly, as another insert on this connection would change the id.
  return db.lastInsertId();
}

int64_t Pupils::childOf(db::Connection& db, int64_t parent, const std::string& name,
                        const std::string& birthday, int64_t relation) {
  // Parent and name together identify a child, so two children of one parent with the same name
  // share a row. For a child found, the birthday and relation passed in are ignored.
  auto found = db.prepare("SELECT id FROM children WHERE parent_id = ? AND name = ?");
  found.bind(1, parent).bind(2, std::string_view(name));
  if (found.step()) return found.int64(0);
  db.prepare("INSERT INTO children (parent_id, name, birthday, relation_id) VALUES (?, ?, ?, ?)")
      .bind(1, parent)
      .bind(2, std::string_view(name))
      .bind(3, std::string_view(birthday))
      .bind(4, relation)
      .run();
  return db.lastInsertId();
}

}  // namespace orvo::server::course
