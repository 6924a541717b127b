/*
 * Fills the demo pupils' records from one ordered list of sign-ups. seed reads that list and
 * leaves when it holds fewer than two pupils or when the teacher already has an attention row;
 * otherwise it writes portraits and addresses, then the marks, then the first pupil's homework. A
 * pupil's position in the list decides what it gets, so the helpers index the list without checks
 * of their own and rely on seed's guard. The attention row that seedMarks inserts is the sign a
 * later run looks for.
 */
#include "server/demo/DemoPupils.h"

#include <cstdint>
#include <string>
#include <vector>

#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"

namespace orvo::server::demo {

namespace {

using I = int64_t;
using S = std::string;

constexpr std::time_t kDay = 24 * 3600;

// Gives local time, not UTC. With a four-digit year the text has 19 characters, well within the
// buffer.
std::string timeText(std::time_t at) {
  std::tm tm{};
  localtime_r(&at, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
  return buffer;
}

// Values are bound to the question marks in the order given, so the list must follow the SQL text.
void run(db::Connection& db, const std::string& sql, std::initializer_list<dao::SqlValue> values) {
  auto q = db.prepare(sql);
  dao::ColumnValue::bindAll(q, std::vector<dao::SqlValue>(values));
  q.run();
}

// The demo institution's pupils, by sign-up: child id, parent id, class id.
struct Pupil {
  I child = 0, parent = 0, clazz = 0;
};

// The sign-up order fixes each pupil's position. Sign-ups with class 0 or without a child row are
// left out, and a child with two sign-ups in classes comes twice.
std::vector<Pupil> pupils(db::Connection& db) {
  auto q = db.prepare(
      "SELECT s.baby_id, c.parent_id, s.clazz_id FROM sign_ups s JOIN children c ON"
      " c.id = s.baby_id WHERE s.organization_id = ? AND s.clazz_id <> 0 ORDER BY s.auid");
  q.bind(1, static_cast<I>(DemoData::kInstitutionId));
  std::vector<Pupil> out;
  while (q.step()) out.push_back({q.int64(0), q.int64(1), q.int64(2)});
  return out;
}

void seedPortraits(db::Connection& db, const std::vector<Pupil>& all) {
  for (size_t i = 0; i < all.size(); ++i) {
    // The third pupil keeps the default portrait's path; the others have a cloud key.
    const S portrait =
        i == 2 ? S(DemoPupils::kDefaultPortrait) : "demo-baby-" + std::to_string(i + 1);
    // Fills only an empty portrait. The number follows the position, so four pupils get
    // demo-baby-1, demo-baby-2, the default path and demo-baby-4.
    run(db, "UPDATE children SET portrait = ? WHERE id = ? AND portrait = ''",
        {portrait, all[i].child});
  }
  // The last pupil has no birthday on record.
  run(db, "UPDATE children SET birthday = '' WHERE id = ?", {all.back().child});
  run(db, "UPDATE users SET address = ?, sex = 1, portrait = 'demo-parent-1' WHERE id = ?",
      {S(DemoPupils::kAddress), all[0].parent});
  run(db, "UPDATE users SET address = ? WHERE id = ?",
      {S(DemoPupils::kShanghaiAddress), all[1].parent});
}

void seedMarks(db::Connection& db, const std::vector<Pupil>& all, const S& now) {
  const I teacher = DemoData::kTeacherId;
  run(db, "INSERT INTO baby_attentions (uid, baby_id, create_time) VALUES (?, ?, ?)",
      {teacher, all[0].child, now});
  run(db, "INSERT INTO baby_notes (uid, baby_id, content, update_time) VALUES (?, ?, ?, ?)",
      {teacher, all[1].child, S("上课爱发言，动手时需要多一点耐心。"), now});
}

// The first pupil's homework: the library's twelve, given a week apart from two minutes ago.
void seedHomework(db::Connection& db, const Pupil& pupil, std::time_t now) {
  auto lesson = db.prepare(
      "SELECT auid FROM course_plans WHERE clazz_id = ? AND teacher_id = ? ORDER BY attend_time"
      " LIMIT 1");
  lesson.bind(1, pupil.clazz).bind(2, static_cast<I>(DemoData::kTeacherId));
  // Each homework refers to this one lesson, the teacher's earliest in the pupil's class, or to 0
  // when there is none.
  const I plan = lesson.step() ? lesson.int64(0) : 0;
  auto library = db.prepare(
      "SELECT id FROM library_tasks WHERE uid = ? ORDER BY createTime DESC, id DESC LIMIT 12");
  library.bind(1, static_cast<I>(DemoData::kTeacherId));
  const char* results[] = {"画完了整棵树，还给每个季节配了颜色", "涂色", "讲给全家人听了"};
  const char* contents[] = {"今天画了春天和夏天，明天接着画。", "秋天的叶子用了三种颜色。",
                            "全部完成，宝贝很开心！"};
  for (int i = 0; library.step(); ++i) {
    // Two minutes back for i = 0, then seven days more at each step: i = 11 lies 77 days and two
    // minutes back.
    const std::time_t given = now - 120 - i * 7 * kDay;
    run(db,
        "INSERT INTO baby_tasks (org_id, baby_id, task_id, course_plan_id, uid, accept_date,"
        " content) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {static_cast<I>(DemoData::kInstitutionId), pupil.child, library.int64(0), plan,
         static_cast<I>(DemoData::kTeacherId), timeText(given),
         S(i == 2 ? "完成得很认真，颜色搭配得真漂亮！" : "")});
    // Read before the diaries go in, because their inserts change the connection's last id.
    const I task = db.lastInsertId();
    // A first attempt is dated twelve hours after its homework was given, which for the newest one
    // would still be ahead of `now`.
    const int attempts = i == 0 ? 0 : i == 1 ? 3 : 1;
    // Attempts lie twelve hours apart, so those of i = 1 come 12, 24 and 36 hours after it was
    // given. The remainders keep the marks in small ranges: for i = 1 the score runs 3, 4, 5,
    // accompany_id 2, 3, 4, initiative_id 2, 3, 1, independ_id 2, 1, 3 and heart_id 3, 2, 1.
    for (int a = 0; a < attempts; ++a)
      run(db,
          "INSERT INTO baby_task_diaries (baby_task_id, content, files, resultName, dateline,"
          " score, accompany_id, initiative_id, independ_id, heart_id) VALUES"
          " (?, ?, '', ?, ?, ?, ?, ?, ?, ?)",
          {task, S(contents[a % 3]), S(results[a % 3]), timeText(given + (a + 1) * kDay / 2),
           I{3 + a % 3}, I{1 + (i + a) % 4}, I{1 + (i + a) % 3}, I{1 + (i + 2 * a) % 3},
           I{3 - a % 3}});
  }
}

}  // namespace

void DemoPupils::seed(db::Connection& db, std::time_t now) {
  const auto all = pupils(db);
  if (all.size() < 2) return;
  auto done = db.prepare("SELECT 1 FROM baby_attentions WHERE uid = ? LIMIT 1");
  done.bind(1, static_cast<I>(DemoData::kTeacherId));
  if (done.step()) return;
  seedPortraits(db, all);
  seedMarks(db, all, dao::ColumnValue::now());
  seedHomework(db, all[0], now);
}

}  // namespace orvo::server::demo
