#include "server/demo/DemoData.h"

#include <cstdint>
#include <ctime>
#include <string>

#include "server/account/AccountService.h"
#include "server/db/Database.h"
#include "server/dic/Dictionary.h"
#include "server/session/Session.h"

namespace orvo::server::demo {

namespace {

void seedDictionary(db::Connection& db) {
  if (dic::Dictionary::version(db) > 0) return;
  const std::pair<const char*, dic::Dictionary::Entries> tables[] = {
      {"关系", {{1, "爸爸"}, {2, "妈妈"}, {3, "爷爷"}, {4, "奶奶"}, {5, "外公"}, {6, "外婆"}}},
      {"培养智力",
       {{1, "语言智能"},
        {2, "逻辑数学智能"},
        {3, "空间智能"},
        {4, "身体运动智能"},
        {5, "音乐智能"},
        {6, "人际智能"},
        {7, "内省智能"},
        {8, "自然观察智能"}}},
      {"教学模式", {{1, "小班教学"}, {2, "一对一"}, {3, "亲子课"}}},
      {"学习类型", {{1, "视觉型"}, {2, "听觉型"}, {3, "动觉型"}}},
      {"培训模式", {{1, "常规课"}, {2, "体验课"}, {3, "集训营"}}},
      {"分值评语", {{1, "继续努力"}, {2, "有进步"}, {3, "良好"}, {4, "优秀"}, {5, "非常棒"}}},
      {"主动性", {{1, "被动"}, {2, "一般"}, {3, "主动"}}},
      {"独立性", {{1, "依赖"}, {2, "一般"}, {3, "独立"}}},
      {"心理情绪", {{1, "低落"}, {2, "平稳"}, {3, "愉快"}}},
      {"认知方式", {{1, "场依存"}, {2, "中间型"}, {3, "场独立"}}},
      {"时间", {{1, "5分钟"}, {2, "10分钟"}, {3, "20分钟"}, {4, "30分钟以上"}}},
      {"陪伴人", {{1, "爸爸"}, {2, "妈妈"}, {3, "祖辈"}, {4, "无"}}},
  };
  for (const auto& [name, entries] : tables) dic::Dictionary::putTable(db, name, entries);
}

// "yyyy-MM-dd" of a day in local time.
std::string dayText(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &tm);
  return buffer;
}

void seedLessons(db::Connection& db, std::time_t now) {
  auto any = db.prepare("SELECT 1 FROM lessons WHERE institution_id = ? LIMIT 1");
  any.bind(1, static_cast<int64_t>(DemoData::kInstitutionId));
  if (any.step()) return;
  std::tm tm{};
  localtime_r(&now, &tm);
  const int sinceMonday = (tm.tm_wday + 6) % 7;
  struct Slot {
    const char* course;
    const char* clazz;
    const char* room;
    const char* begin;
    const char* end;
  };
  const Slot slots[] = {
      {"创意美术", "美术一班", "101教室", "09:00", "10:30"},
      {"少儿英语", "英语启蒙班", "202教室", "14:00", "15:00"},
      {"乐高编程", "编程入门班", "301教室", "16:00", "17:30"},
  };
  auto insert = db.prepare(
      "INSERT INTO lessons (institution_id, teacher_id, course_name, class_name, classroom_name,"
      " attend_date, begin_time, end_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  for (int day = 0; day < 7; ++day) {
    const std::string date = dayText(now + (day - sinceMonday) * 86400);
    for (const Slot& s : slots) {
      insert.bind(1, static_cast<int64_t>(DemoData::kInstitutionId))
          .bind(2, static_cast<int64_t>(DemoData::kTeacherId))
          .bind(3, s.course)
          .bind(4, s.clazz)
          .bind(5, s.room)
          .bind(6, date)
          .bind(7, s.begin)
          .bind(8, s.end);
      insert.run();
      insert.reset();
    }
  }
}

}  // namespace

void DemoData::seed(db::Connection& db, const account::AccountService* accounts,
                    std::string_view password) {
  const auto now = static_cast<int64_t>(std::time(nullptr));
  db.prepare(
        "INSERT OR IGNORE INTO institutions (id, name, created_at, telephone, address,"
        " brief_address, profile) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(1, static_cast<int64_t>(kInstitutionId))
      .bind(2, "演示培训学校")
      .bind(3, now)
      .bind(4, "021-00000000")
      .bind(5, "上海市,上海市,浦东新区")
      .bind(6, "演示路1号")
      .bind(7, "一所用来体验的少儿培训机构。")
      .run();
  struct Person {
    long long id;
    const char* mobile;
    const char* name;
    std::string_view role;
    int sex;
  };
  const Person people[] = {
      {kManagerId, kManagerMobile, "演示校长", session::Membership::kManager, 0},
      {kTeacherId, kTeacherMobile, "演示老师", session::Membership::kTeacher, 1},
  };
  db.prepare(
        "INSERT OR IGNORE INTO institutions (id, name, created_at, address) VALUES (?, ?, ?, ?)")
      .bind(1, static_cast<int64_t>(kOpenInstitutionId))
      .bind(2, "演示新开分店")
      .bind(3, now)
      .bind(4, "上海市,上海市,徐汇区")
      .run();
  for (const Person& p : people) {
    db.prepare(
          "INSERT OR IGNORE INTO users (id, mobile, name, created_at, info_id, sex, school,"
          " course, years, default_institution_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, static_cast<int64_t>(p.id))
        .bind(2, p.mobile)
        .bind(3, p.name)
        .bind(4, now)
        .bind(5, static_cast<int64_t>(p.id))
        .bind(6, p.sex)
        .bind(7, "演示师范大学")
        .bind(8, "美术,英语")
        .bind(9, 5)
        .bind(10, static_cast<int64_t>(kInstitutionId))
        .run();
    db.prepare(
          "INSERT OR IGNORE INTO memberships (user_id, institution_id, role, state)"
          " VALUES (?, ?, ?, ?)")
        .bind(1, static_cast<int64_t>(p.id))
        .bind(2, static_cast<int64_t>(kInstitutionId))
        .bind(3, p.role)
        .bind(4, session::Membership::kActive)
        .run();
    if (accounts != nullptr && !password.empty())
      accounts->setPassword(db, p.id, account::AccountService::md5Hex(password));
  }
  // An account that signed up without a teacher record and belongs nowhere yet.
  db.prepare("INSERT OR IGNORE INTO users (id, mobile, name, created_at) VALUES (?, ?, ?, ?)")
      .bind(1, static_cast<int64_t>(kNewcomerId))
      .bind(2, kNewcomerMobile)
      .bind(3, "演示新人")
      .bind(4, now)
      .run();
  if (accounts != nullptr && !password.empty())
    accounts->setPassword(db, kNewcomerId, account::AccountService::md5Hex(password));
  seedDictionary(db);
  seedLessons(db, static_cast<std::time_t>(now));
}

}  // namespace orvo::server::demo
