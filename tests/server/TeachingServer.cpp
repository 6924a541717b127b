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
  harness.settings().demoPassword = kPassword;
  harness.start();
  ASSERT_TRUE(teacher.login(demo::DemoData::kTeacherMobile, kPassword).data.isRecord());
  const auto today = column(
      "SELECT auid FROM course_plans WHERE org_id = 1 AND is_release = '1'"
      " AND attend_date = date('now', 'localtime') ORDER BY auid");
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

void TeachingServer::seedOtherInstitution() {
  execute(
      "INSERT INTO clazzes (auid, org_id, name, num) VALUES (900, 2, '外班', 10);"
      "INSERT INTO course_plans (auid, org_id, attend_time, finish_time, clazz_id, class_id,"
      " teacher_id, is_release) VALUES (900, 2, '2030-01-01 09:00', '2030-01-01 10:00', 900, 0,"
      " 2, '1');"
      "INSERT INTO users (id, mobile, name, created_at) VALUES (900, '15899999999', 'p', 0);"
      "INSERT INTO children (id, parent_id, name) VALUES (900, 900, '外校生');"
      "INSERT INTO sign_ups (organization_id, baby_id, clazz_id) VALUES (2, 900, 900);"
      "INSERT INTO class_performs (id, org_id, course_plan_id, course_id, good, bad, other,"
      " create_time) VALUES (900, 2, 900, 0, 'A', 'B', 'C', '');");
}

void TeachingServer::expectErrors(const std::vector<Refused>& cases) {
  for (const auto& c : cases) {
    const auto r = c.call();
    EXPECT_TRUE(r.decoded) << c.what;
    EXPECT_FALSE(r.error.isNull()) << c.what << ": " << said(r);
    EXPECT_TRUE(r.data.isNull()) << c.what;
  }
}

std::vector<int64_t> TeachingServer::pupilsOf(int64_t lesson) {
  std::vector<int64_t> out;
  for (const auto& id : column("SELECT baby_id FROM sign_ups s JOIN course_plans l ON"
                               " l.clazz_id = s.clazz_id WHERE l.auid = " +
                               std::to_string(lesson) + " ORDER BY s.auid"))
    out.push_back(std::stoll(id));
  return out;
}

std::string said(const calls::Reply& r) {
  if (!r.decoded) return "undecoded";
  if (!r.error.isNull()) return "error: " + r.errorText();
  return r.data.isNullish() ? "null" : r.data.toUtf8();
}

Value list(std::vector<Value> items) {
  return rpc::ArrayCollection::of(Array::make(std::move(items)));
}

Value pupil(int64_t id) {
  return Value(Record::make({{u"baby_id", Value(static_cast<double>(id))},
                             {u"baby_name", Value(u"x")},
                             {u"baby_portrait", Value(u"")}}));
}

Value pupils(const std::vector<int64_t>& ids) {
  std::vector<Value> items;
  for (int64_t id : ids) items.push_back(pupil(id));
  return list(items);
}
