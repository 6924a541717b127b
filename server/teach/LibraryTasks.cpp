/*
 * Turns rows of library_tasks into task records, singly or a page at a time. Both lookups select
 * kColumns and hand the row to put, which reads by position, so the column list and put must
 * change together. A page is read in two steps: the first query finds the oldest createTime that
 * belongs to it, the second takes the rows from that time up to the bound.
 */
#include "server/teach/LibraryTasks.h"

#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/teach/PageKey.h"

namespace orvo::server::teach {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

// Rich content as it travels: the app's list type at the top, its items as arrays; an empty
// list for a stored text that is no list.
Value richContent(const std::string& json) {
  auto parsed = platform::value::parseJson(platform::value::fromUtf8(json));
  return rpc::ArrayCollection::of(parsed && parsed->isArray() ? parsed->asArray() : Array::make());
}

}  // namespace

// The offset first lets the task columns sit anywhere in a wider row.
void LibraryTasks::put(const db::Statement& q, int first, Record& task) {
  task.set(u"id", Value(q.int64(first)));
  task.set(u"taskName", Value(q.text(first + 1)));
  task.set(u"content_brief", Value(q.text(first + 2)));
  task.set(u"fitAge", Value(q.int64(first + 3)));
  task.set(u"endAge", Value(q.int64(first + 4)));
  task.set(u"czy_name", Value(q.text(first + 5)));
  task.set(u"createTime", Value(q.text(first + 6)));
  task.set(u"myevalu_method", richContent(q.text(first + 7)));
}

Value LibraryTasks::of(db::Connection& db, int64_t id) {
  auto q = db.prepare(std::string("SELECT ") + kColumns + " FROM library_tasks k WHERE k.id = ?");
  q.bind(1, id);
  if (!q.step()) return Value::null();
  auto task = Record::make();
  put(q, 0, *task);
  return Value(task);
}

Value LibraryTasks::page(db::Connection& db, int64_t user, const std::vector<int64_t>& institutions,
                         const std::u16string& name, const std::string& bound) {
  auto items = Array::make();
  // With no institutions the IN list would have no placeholders, so the answer is an empty list
  // without a query.
  if (institutions.empty()) return rpc::ArrayCollection::of(items);
  // instr looks for plain text, so % and _ in a name are not wildcards.
  std::string where =
      " FROM library_tasks k WHERE k.uid = ? AND k.createTime < ?"
      " AND instr(k.taskName, ?) > 0 AND k.org_id IN (";
  for (size_t i = 0; i < institutions.size(); ++i) where += i == 0 ? "?" : ", ?";
  where += ")";
  const std::string needle = platform::value::toUtf8(name);
  const auto bindAll = [&](db::Statement& q) {
    // Institutions start at parameter 4: two of them take 4 and 5, leaving 6 for the offset or the
    // lower limit.
    q.bind(1, user).bind(2, bound).bind(3, needle);
    for (size_t i = 0; i < institutions.size(); ++i)
      q.bind(4 + static_cast<int>(i), institutions[i]);
  };

  auto last =
      db.prepare("SELECT k.createTime" + where + " ORDER BY k.createTime DESC LIMIT 1 OFFSET ?");
  bindAll(last);
  last.bind(4 + static_cast<int>(institutions.size()), PageKey::kPageSize - 1);
  // With fewer rows than a page holds, from stays empty and sorts before any stored time, so the
  // rest is returned.
  const std::string from = last.step() ? last.text(0) : std::string();

  // Using >= keeps rows of equal time together: if a page held 3, times 9, 8, 7, 7, 5 would give
  // four rows, and a next call bounded by 7 starts at 5.
  auto q = db.prepare(std::string("SELECT ") + kColumns + where +
                      " AND k.createTime >= ? ORDER BY k.createTime DESC, k.id DESC");
  bindAll(q);
  q.bind(4 + static_cast<int>(institutions.size()), from);
  while (q.step()) {
    auto task = Record::make();
    put(q, 0, *task);
    items->push(Value(task));
  }
  return rpc::ArrayCollection::of(items);
}

}  // namespace orvo::server::teach
