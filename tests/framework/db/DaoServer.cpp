/*
 * Builds the environment the DAO tests run in: an in-process server with two test entities and the
 * app signed in to it. The constructor registers the server methods, creates the tables, describes
 * both entities in the global registry, unloads the DAOs and signs in, in that order. The same
 * entity is described twice, by describe() for the server and by Pupil's members and joined fields
 * for the app, and the two must agree because records travel as arrays read by position. The DAOs
 * and the registry are shared by the whole process, while the server and the recorder belong to
 * one DaoServer.
 */
#include "DaoServer.h"

#include <stdexcept>

#include "framework/ArrayList.h"
#include "framework/db/Info.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "server/dao/EntityCalls.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityMethod.h"
#include "server/dao/EntityRegistry.h"
#include "server/db/Database.h"
#include "server/db/Statement.h"
#include "server/demo/DemoData.h"
#include "server/rpc/CallAnswer.h"

namespace orvo::framework::db::test {

using platform::value::Value;
namespace dao = server::dao;

namespace {

// Pairs of class path and method name. The pupil's own updateReturnData is not among them, because
// the constructor has to add that method before it can be recorded.
const std::vector<std::pair<std::u16string, std::u16string>> kRecorded = {
    {u"orvo.framework.db.Info", u"getPropertiesByClassPathForFlash"},
    {u"orvo.framework.db.Dao", u"getUniqueForFlash"},
    {u"orvo.framework.db.Dao", u"addReturnData"},
    {u"orvo.framework.db.Dao", u"updateReturnMapData"},
    {u"orvo.framework.db.Dao", u"delete"},
    {u"orvo.framework.db.Dao", u"getForFlash"},
};

// The order of d.fields is the order of the values in a record array, with the id between the
// stored and the joined fields: name, age, score, tags, org_id, id, org_name, label. Moving a
// field here shifts the literal arrays and indexes in the tests. org_id is text to the app
// although its column is an integer.
dao::EntityDescription describe(std::u16string classPath, std::string table) {
  dao::EntityDescription d;
  d.classPath = std::move(classPath);
  d.displayName = u"测试学生";
  d.table = std::move(table);
  d.institutionField = u"org_id";
  d.institutionColumn = "org_id";
  d.fields = {
      {u"name", u"字符串", u"姓名"},
      {u"age", u"整型", u"年龄"},
      {u"score", u"双精度型", u"分数"},
      {u"tags", u"列表", u"标签"},
      {u"org_id", u"字符串", u"机构"},
      {u"org_name", u"字符串", u"机构名称", false, dao::FieldCheck::None,
       "SELECT name FROM institutions WHERE id = t.org_id"},
      {u"label", u"字符串", u"标签文字", false, dao::FieldCheck::None, "",
       [](const dao::RowView& row) {
         // Computed from the row when it is read, for example 小明(7). No column backs it, so a
         // changed name shows up in the label of the next answer.
         return Value(row.get(u"name").toString() + u"(" + row.get(u"age").toString() + u")");
       }},
  };
  // Callers pass key values in this field order, for example ["1", "小明"]. The closing text is the
  // start of the duplicate message, to which the name is added.
  d.indexes = {{u"index", u"机构与姓名", {u"org_id", u"name"}, true, false, u"同名学生已存在："}};
  // The fields that conditions may name. The refusal tests rely on age and org_id being listed and
  // on password being absent.
  d.conditionFields = {u"org_id", u"name", u"age", u"org_name"};
  return d;
}

// The UNIQUE constraint repeats the index declared in describe(), so the two have to be changed
// together. The defaults let insertPupil leave out score and tags.
const char* kTable = R"sql(
CREATE TABLE IF NOT EXISTS %s (
  auid INTEGER PRIMARY KEY AUTOINCREMENT,
  org_id INTEGER NOT NULL,
  name TEXT NOT NULL DEFAULT '',
  age INTEGER NOT NULL DEFAULT 0,
  score REAL NOT NULL DEFAULT 0,
  tags TEXT,
  UNIQUE (org_id, name)
))sql";

// Replaces the two characters of the only %s. The name goes into the SQL as it is, so this is
// meant for the fixed table names below.
std::string tableSql(const std::string& name) {
  std::string sql = kTable;
  sql.replace(sql.find("%s"), 2, name);
  return sql;
}

}  // namespace

// Built at the first use and then kept for the whole process, including the metadata it has
// loaded. Tests get an unloaded one only through the DaoServer constructor.
const std::shared_ptr<CacheAllDao>& Pupil::dao() {
  static const auto d = CacheAllDao::make(
      std::u16string(kClassPath), [] { return std::make_shared<Pupil>(); }, true);
  return d;
}

// Hides Pupil::dao(). Without a DAO and a factory of its own, a tutor would be loaded and sent
// under the pupil's class path.
const std::shared_ptr<CacheAllDao>& Tutor::dao() {
  static const auto d = CacheAllDao::make(
      std::u16string(kClassPath), [] { return std::make_shared<Tutor>(); }, true);
  return d;
}

// The array is static because the returned span only points to it. Tutor inherits this list and
// the joined fields, which fits since both entities use the same describe().
std::span<const CacheAllDaoAble::Member> Pupil::members() const {
  static constexpr Member kMembers[] = {
      {u"name", Read::Text},     {u"age", Read::Integer}, {u"tags", Read::Copy},
      {u"org_name", Read::Text}, {u"label", Read::Text},
  };
  return kMembers;
}

// The reverse of the order in describe(), because joined values are taken off the end: of 8
// values, label goes first (index 7), then org_name (index 6).
std::span<const std::u16string_view> Pupil::joinedFields() const {
  static constexpr std::u16string_view kJoined[] = {u"label", u"org_name"};
  return kJoined;
}

// The setup lambda uses recorder while server is being constructed. This works because recorder is
// declared before server in the class, and so is built first and destroyed last.
DaoServer::DaoServer()
    : server({"dao", "dao-test-upload-token-0123456789",
              [this](server::rpc::MethodTable& m) {
                recorder.install(m, kRecorded);
                const std::u16string pupil(Pupil::kClassPath), tutor(Tutor::kClassPath);
                m.add(dao::EntityMethod::updateReturnData(pupil));
                recorder.record(m, pupil, u"updateReturnData");
                m.add({pupil,
                       u"queryAll",
                       true,
                       {{server::rpc::ArgKind::Any, true}},
                       [pupil](server::rpc::CallContext& call, const platform::value::Array& args) {
                         return dao::EntityMethod::with(call, pupil, [&](dao::EntityCalls& calls) {
                           return calls.query(args.at(0));
                         });
                       }});
                // Answers its argument as it comes, record arrays of any length included.
                for (const auto& path : {pupil, tutor})
                  m.add({path,
                         u"answer",
                         true,
                         {{server::rpc::ArgKind::Any, true}},
                         [](server::rpc::CallContext&, const platform::value::Array& args) {
                           return server::rpc::CallAnswer::ok(args.at(0));
                         }});
                // Batch updates of tutors are answered null as a whole.
                const auto* updates = m.find(u"orvo.framework.db.Dao", u"updateReturnMapData");
                // Copies the declaration, so everything but the handler stays the same, and keeps
                // the old handler as inner for the calls that are not intercepted.
                server::rpc::MethodDeclaration nullForTutors = *updates;
                nullForTutors.handler = [tutor, inner = updates->handler](
                                            server::rpc::CallContext& call,
                                            const platform::value::Array& args) {
                  // Intercepts only calls that name the tutor path and have exactly two arguments.
                  // Pupil batches and other forms go on to the original handler.
                  if (args.at(0).toString() == tutor && args.size() == 2)
                    return server::rpc::CallAnswer::ok();
                  return inner(call, args);
                };
                m.add(std::move(nullForTutors));
                // A tutor's own update answers a record array one value short.
                m.add({tutor,
                       u"updateReturnData",
                       true,
                       {{server::rpc::ArgKind::Record}},
                       [](server::rpc::CallContext&, const platform::value::Array&) {
                         // Seven values: five stored fields, the id 1 and a single joined value.
                         // The eighth, label, is left out.
                         return server::rpc::CallAnswer::ok(Value(platform::value::Array::of(
                             {Value(u"改"), Value(1), Value(0.0), Value::null(), Value(u"1"),
                              Value(1), Value(u"x")})));
                       }});
              },
              true}) {
  ArrayList::registerClassAlias();
  server.installSettings(server.appArguments());
  server.useAppData();
  execute(tableSql("test_pupils"));
  execute(tableSql("test_tutors"));
  // Institution 2 gives the foreign pupils an existing owner. OR IGNORE keeps a row that is
  // already there.
  execute("INSERT OR IGNORE INTO institutions (id, name, created_at) VALUES (2, '别家学校', 0)");
  dao::EntityRegistry::global().add(describe(std::u16string(Pupil::kClassPath), "test_pupils"));
  dao::EntityRegistry::global().add(describe(std::u16string(Tutor::kClassPath), "test_tutors"));
  // Each case starts as a fresh run does: nothing loaded.
  for (const auto& d : {Info::dao(), Pupil::dao(), Tutor::dao()}) d->unload();
  // Throws because gtest's fatal assertions cannot be used in a constructor. An exception here
  // fails the test before its body runs.
  if (!server.signIn(server::demo::DemoData::kManagerMobile).isRecord())
    throw std::runtime_error("the demo manager cannot sign in");
  // Comes last, so that the recorded calls of a test start empty whatever the setup sent.
  recorder.clear();
}

// Lets pending calls finish while the server and the recorder still exist; members are destroyed
// only after this body.
DaoServer::~DaoServer() { settle(); }

// False means that the time ran out before the reply came, so tests assert the result before they
// read the value.
bool DaoServer::wait(const Reply& reply) {
  return server.runUntil([&] { return reply.arrived(); });
}

// Writes to the table directly, past the permission checks and the recorder. That is how a pupil
// of another institution can be set up at all.
int64_t DaoServer::insertPupil(int64_t institution, const std::string& name, int age) {
  int64_t id = 0;
  server.server().database().transaction([&](server::db::Connection& c) {
    c.prepare("INSERT INTO test_pupils (org_id, name, age) VALUES (?, ?, ?)")
        .bind(1, institution)
        .bind(2, std::string_view(name))
        .bind(3, age)
        .run();
    id = c.lastInsertId();
  });
  return id;
}

// Changes only the session: loaded metadata and recorded calls stay as they are.
void DaoServer::signInAs(const char* mobile) {
  if (!server.signIn(mobile).isRecord()) throw std::runtime_error("cannot sign in");
}

}  // namespace orvo::framework::db::test
