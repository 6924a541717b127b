/*
 * Prepares a seeded demo server with three signed-in clients and gives the tests short ways to
 * call it and to look into its database. SetUp fills the method table and the settings before the
 * harness starts, signs two clients in by password, and writes the third one's institution data
 * and session straight into the database. Remote calls go through a client and its cookies, while
 * the SQL helpers work on the database directly and pass by the call layer.
 */
#include "SchoolServer.h"

#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Utf.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"
#include "server/session/SessionStore.h"

using namespace orvo::server;
using orvo::platform::value::Array;
using orvo::platform::value::Value;

void SchoolServer::SetUp() {
  harness.methods() = rpc::MethodTable::global();
  harness.settings().loginSalt = "schoolsalt3";
  harness.settings().demo = true;
  harness.settings().demoPassword = kPassword;
  harness.start();
  ASSERT_TRUE(manager.login(demo::DemoData::kManagerMobile, kPassword).data.isRecord());
  ASSERT_TRUE(teacher.login(demo::DemoData::kTeacherMobile, kPassword).data.isRecord());
  harness.server().database().transaction([&](db::Connection& c) {
    c.execute(
        "INSERT INTO users (id, mobile, name, created_at) VALUES (50, '13900000050', '对手', 0);"
        "INSERT INTO memberships (user_id, institution_id, role, state)"
        " VALUES (50, 2, 'manager', '正常');"
        "INSERT INTO course_types (id, org_id, name) VALUES (50, 2, '舞蹈');"
        "INSERT INTO courses (organization_id, type_id, name) VALUES (2, 50, '街舞');"
        "INSERT INTO clazzes (org_id, name) VALUES (2, '街舞班');");
    // The insert gives user 50 no password, so the session is created directly and its token is
    // put among the client's cookies. The user row has to exist first, which is why both happen in
    // this order.
    rival.cookies[std::string(session::SessionStore::kCookieName)] =
        session::SessionStore::createSession(c, 50);
  });
  // The inserts leave auid to the database, so the ids are read back rather than assumed.
  rivalCourse = number("SELECT auid FROM courses WHERE organization_id = 2");
  rivalClazz = number("SELECT auid FROM clazzes WHERE org_id = 2");
}

std::string SchoolServer::said(const calls::Reply& r) {
  // An undecoded reply has nothing but default values in its other fields, so this check comes
  // before error and data are looked at.
  if (!r.decoded) return "undecoded";
  if (!r.error.isNull()) return "error: " + r.errorText();
  return r.data.isNullish() ? "null" : r.data.toUtf8();
}

std::string SchoolServer::json(const Value& v) {
  const auto plain = dao::ColumnValue::plain(v);
  return plain ? orvo::platform::value::toUtf8(orvo::platform::value::toJson(*plain)) : "?";
}

Value SchoolServer::list(std::vector<Value> items) {
  return rpc::ArrayCollection::of(Array::make(std::move(items)));
}

std::vector<std::string> SchoolServer::rows(const std::string& sql) {
  std::vector<std::string> out;
  harness.server().database().transaction([&](db::Connection& c) {
    auto q = c.prepare(sql);
    while (q.step()) {
      std::string row;
      for (int i = 0; i < q.columns(); ++i)
        row += (i ? "|" : "") + (q.isNull(i) ? std::string("NULL") : q.text(i));
      out.push_back(row);
    }
  });
  return out;
}

int64_t SchoolServer::number(const std::string& sql) {
  const auto found = rows(sql);
  // No row gives -1. With several columns the leading number counts, so "12|3" gives 12, while a
  // null arrives as the text "NULL" and makes stoll throw.
  return found.empty() ? -1 : std::stoll(found[0]);
}

void SchoolServer::execute(const std::string& sql) {
  harness.server().database().transaction([&](db::Connection& c) { c.execute(sql); });
}

calls::Reply SchoolServer::dao(CallClient& who, const std::u16string& method,
                               std::vector<Value> args) {
  return who.call(kDao, method, std::move(args));
}

calls::Reply SchoolServer::entity(CallClient& who, const std::u16string& classPath,
                                  const std::u16string& method, std::vector<Value> args,
                                  int64_t auid) {
  return who.call(classPath, method, std::move(args), auid);
}
