/*
 * Starts a demo server for the teaching tests and gives them direct SQL on its database, beside
 * the calls a signed-in teacher makes. SetUp must finish before a test reads the lesson, course
 * and pupil fields, which it fills through the query helpers. Those helpers all go through
 * column() and so through a transaction on the running server. The free functions build call
 * arguments and turn replies into comparable text.
 */
#include "TeachingServer.h"

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

void TeachingServer::SetUp() {
  harness.methods() = rpc::MethodTable::global();
  harness.settings().loginSalt = "teachsalt7";
  harness.settings().demo = true;
  // The demo data gets the same password that the login below uses.
  harness.settings().demoPassword = kPassword;
  harness.start();
  ASSERT_TRUE(teacher.login(demo::DemoData::kTeacherMobile, kPassword).data.isRecord());
  const auto today = column(
      "SELECT auid FROM course_plans WHERE org_id = 1 AND is_release = '1'"
      " AND attend_date = date('now', 'localtime') ORDER BY auid");
  // A fatal failure here ends SetUp before today[0] and today[1] are read, and gtest then skips
  // the test body.
  ASSERT_EQ(today.size(), 3u);
  first = std::stoll(today[0]);
  second = std::stoll(today[1]);
  firstCourse = number("SELECT class_id FROM course_plans WHERE auid = " + today[0]);
  secondCourse = number("SELECT class_id FROM course_plans WHERE auid = " + today[1]);
  firstPupils = pupilsOf(first);
  ASSERT_EQ(firstPupils.size(), 4u);
  record = number("SELECT id FROM class_performs WHERE course_plan_id = " + today[1]);
}

std::vector<std::string> TeachingServer::column(const std::string& sql) {
  std::vector<std::string> out;
  harness.server().database().transaction([&](db::Connection& c) {
    // A null becomes the text "NULL", so number() throws on a null first value, while no rows at
    // all give -1.
    auto q = c.prepare(sql);
    while (q.step()) out.push_back(q.isNull(0) ? "NULL" : q.text(0));
  });
  return out;
}

int64_t TeachingServer::number(const std::string& sql) {
  const auto rows = column(sql);
  return rows.empty() ? -1 : std::stoll(rows[0]);
}

void TeachingServer::execute(const std::string& sql) {
  harness.server().database().transaction([&](db::Connection& c) { c.execute(sql); });
}

std::vector<int64_t> TeachingServer::pupilsOf(int64_t lesson) {
  std::vector<int64_t> out;
  for (const auto& id : column("SELECT baby_id FROM sign_ups s JOIN course_plans l ON"
                               " l.clazz_id = s.clazz_id WHERE l.auid = " +
                               std::to_string(lesson) + " ORDER BY s.auid"))
    out.push_back(std::stoll(id));
  return out;
}

// An undecoded reply is reported before its fields are looked at, and an error wins over data.
std::string said(const calls::Reply& r) {
  if (!r.decoded) return "undecoded";
  if (!r.error.isNull()) return "error: " + r.errorText();
  return r.data.isNullish() ? "null" : r.data.toUtf8();
}

Value list(std::vector<Value> items) {
  return rpc::ArrayCollection::of(Array::make(std::move(items)));
}

Value pupil(int64_t id) {
  // The id travels as a double, which holds whole numbers exactly up to 2^53.
  return Value(Record::make({{u"baby_id", Value(static_cast<double>(id))},
                             {u"baby_name", Value(u"x")},
                             {u"baby_portrait", Value(u"")}}));
}

Value pupils(const std::vector<int64_t>& ids) {
  std::vector<Value> items;
  for (int64_t id : ids) items.push_back(pupil(id));
  return list(items);
}
