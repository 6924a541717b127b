#include "server/demo/DemoData.h"

#include <cstdint>
#include <ctime>

#include "server/db/Database.h"
#include "server/session/Session.h"

namespace orvo::server::demo {

void DemoData::seed(db::Connection& db) {
  const auto now = static_cast<int64_t>(std::time(nullptr));
  db.prepare("INSERT OR IGNORE INTO institutions (id, name, created_at) VALUES (?, ?, ?)")
      .bind(1, static_cast<int64_t>(kInstitutionId))
      .bind(2, "演示培训学校")
      .bind(3, now)
      .run();
  struct Person {
    long long id;
    const char* mobile;
    const char* name;
    std::string_view role;
  };
  const Person people[] = {
      {kManagerId, "13800000001", "演示校长", session::Membership::kManager},
      {kTeacherId, "13800000002", "演示老师", session::Membership::kTeacher},
  };
  for (const Person& p : people) {
    db.prepare("INSERT OR IGNORE INTO users (id, mobile, name, created_at) VALUES (?, ?, ?, ?)")
        .bind(1, static_cast<int64_t>(p.id))
        .bind(2, p.mobile)
        .bind(3, p.name)
        .bind(4, now)
        .run();
    db.prepare(
          "INSERT OR IGNORE INTO memberships (user_id, institution_id, role, state)"
          " VALUES (?, ?, ?, ?)")
        .bind(1, static_cast<int64_t>(p.id))
        .bind(2, static_cast<int64_t>(kInstitutionId))
        .bind(3, p.role)
        .bind(4, session::Membership::kActive)
        .run();
  }
}

}  // namespace orvo::server::demo
