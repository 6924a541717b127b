#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/db/CacheAllDao.h"
#include "framework/db/CacheAllDaoAble.h"
#include "platform/value/Value.h"
#include "support/server/CallRecorder.h"
#include "support/server/InProcessServer.h"
#include "support/server/Reply.h"

namespace orvo::framework::db::test {

// The test entity on the app's side: stored name, age, score, tags and org_id (the
// institution), and the joined org_name and label (the server appends them in that order,
// so the record takes label off first).
class Pupil : public CacheAllDaoAble {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.test.Pupil";
  static const std::shared_ptr<CacheAllDao>& dao();

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  std::shared_ptr<Dao> getDao() const override { return dao(); }

  std::u16string name() const { return text(u"name"); }
  int32_t age() const { return integer(u"age"); }
  std::u16string org_name() const { return text(u"org_name"); }
  std::u16string label() const { return text(u"label"); }

 protected:
  std::span<const Member> members() const override;
  std::span<const std::u16string_view> joinedFields() const override;
};

// A second entity of the same shape under a path of its own.
class Tutor : public Pupil {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.test.Tutor";
  static const std::shared_ptr<CacheAllDao>& dao();

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  std::shared_ptr<Dao> getDao() const override { return dao(); }
};

using tests::Reply;

// A tavelo-server with the demo data and the test entities (tables test_pupils and
// test_tutors, unique index "index" over org_id/name), the app signed in as the demo
// manager with fresh, unloaded DAOs. Every generic call, the Info handshake and the pupil's
// "updateReturnData" are recorded. The test entities' own methods: the pupil's
// "updateReturnData" and "queryAll" [condition] (the generic operations), "answer" on both
// (answers its one argument as it comes), and the tutor's "updateReturnData", which answers
// a record array one value short. A batch update of tutors is answered null as a whole.
class DaoServer {
 public:
  static constexpr int64_t kInstitution = 1;
  static constexpr int64_t kOtherInstitution = 2;

  DaoServer();
  ~DaoServer();

  // Runs the loop until the reply has arrived (or ten seconds passed).
  bool wait(const Reply& reply);
  void settle() { server.settle(); }
  void execute(const std::string& sql) { server.execute(sql); }
  std::vector<std::string> rows(const std::string& sql, int columns) {
    return server.rows(sql, columns);
  }
  // Inserts a pupil directly and answers its id.
  int64_t insertPupil(int64_t institution, const std::string& name, int age);

  // Signs the app in as another demo account.
  void signInAs(const char* mobile);

  tests::CallRecorder recorder;
  tests::InProcessServer server;
};

}  // namespace orvo::framework::db::test
