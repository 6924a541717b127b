/*
 * Fills a database with a demonstration school. seed() writes the institutions and accounts with
 * fixed ids, then runs the helpers in an order that matters: seedClassWithoutPupils() looks up a
 * course and seedLessonRecord() a lesson that seedSchool() has put in. Repeated seeding is handled
 * in two ways: some helpers return or skip when a probe query finds a row, others use INSERT OR
 * IGNORE and look the row up by name or mobile number. Ids returned by insert() tie courses,
 * rooms, classes, pupils and lessons together.
 */
#include "server/demo/DemoData.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "server/account/AccountService.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/dic/Dictionary.h"
#include "server/files/FileStore.h"
#include "server/intelligent/AbilityLists.h"
#include "server/session/Session.h"

namespace orvo::server::demo {

namespace {

void seedDictionary(db::Connection& db) {
  // A version above 0 leaves the dictionary as it is, so a later seeding does not put back entries
  // that have been changed since. The tables are then passed over together, not one by one.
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

// The local date `days` calendar days after `base`'s, as "yyyy-MM-dd".
std::string dayText(const std::tm& base, int days) {
  std::tm tm = base;
  // mktime brings an out-of-range day back into the calendar, so the offset can simply be added:
  // January 30 plus 3 makes day 33, which becomes February 2, and a sum below 1 falls into the
  // month before.
  tm.tm_mday += days;
  tm.tm_hour = 12;  // away from any daylight-saving change
  tm.tm_min = tm.tm_sec = 0;
  // -1 lets mktime work out whether daylight saving applies on the new day; the flag copied from
  // base describes base's own day and may be wrong across a change.
  tm.tm_isdst = -1;
  std::mktime(&tm);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &tm);
  return buffer;
}

// Values are bound by position, so their order must follow the question marks in the SQL. The
// returned id is only meaningful when a row really went in: after an INSERT OR IGNORE that skipped
// its row, SQLite still reports an earlier insert, which is why callers using that form ignore the
// result and, where they need the id, search for the row.
int64_t insert(db::Connection& db, const std::string& sql,
               std::initializer_list<dao::SqlValue> values) {
  auto q = db.prepare(sql);
  dao::ColumnValue::bindAll(q, std::vector<dao::SqlValue>(values));
  q.run();
  return db.lastInsertId();
}

using S = std::string;
using I = int64_t;

// A small picture in one colour, with a sun in the corner, standing for a pupil's painting.
platform::image::Bitmap painting(uint32_t colour) {
  platform::image::Bitmap bitmap(320, 200, colour);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // The sun is a disc of radius 30 around (260, 50), tested with squared distances to avoid a
      // root. It covers rows 21 to 79 and the green strip starts at row 151, so the two never
      // overlap and their order does not matter.
      const int dx = x - 260, dy = y - 50;
      if (dx * dx + dy * dy < 30 * 30) bitmap.setPixel(x, y, 0xFFFFD84Du);
      if (y > 150) bitmap.setPixel(x, y, 0xFF6CBF5Au);
    }
  return bitmap;
}

// The course editor's ability lists, once for the whole server.
void seedAbilities(db::Connection& db) {
  auto any = db.prepare("SELECT 1 FROM ability_groups LIMIT 1");
  if (any.step()) return;
  using intelligent::AbilityLists;
  AbilityLists::appendGroup(db, AbilityLists::kReaction, "观察力",
                            {"专注观察", "细节辨别", "比较分类"});
  AbilityLists::appendGroup(db, AbilityLists::kReaction, "表达力",
                            {"语言表达", "肢体表达", "艺术表达"});
  AbilityLists::appendGroup(db, AbilityLists::kReaction, "思维力",
                            {"逻辑推理", "空间想象", "动手创造"});
  AbilityLists::appendGroup(db, AbilityLists::kTarget, "习惯养成",
                            {"专注习惯", "阅读习惯", "整理习惯"});
  AbilityLists::appendGroup(db, AbilityLists::kTarget, "社会交往",
                            {"合作分享", "规则意识", "自信表现"});
}

// The institution's catalogue, rooms, classes with their pupils and a month of lessons from
// the Monday of the week before the seeding week, three a day (published but for the last
// week) and one unpublished draft today, all taught by the demo teacher.
void seedSchool(db::Connection& db, files::FileStore* files, std::time_t now) {
  // This one test guards the whole function: the inserts below are plain ones and would add a
  // second set of types, rooms, classes, pupils and lessons. A single course of the institution,
  // whoever created it, is enough to stop them.
  auto any = db.prepare("SELECT 1 FROM courses WHERE organization_id = ? LIMIT 1");
  any.bind(1, static_cast<int64_t>(DemoData::kInstitutionId));
  if (any.step()) return;
  const I org = DemoData::kInstitutionId;
  const S manager = std::to_string(DemoData::kManagerId);
  const S created = dao::ColumnValue::now();
  std::tm today{};
  localtime_r(&now, &today);

  I types[3];
  const char* typeNames[] = {"美术", "英语", "编程"};
  for (int i = 0; i < 3; ++i)
    types[i] =
        insert(db, "INSERT INTO course_types (org_id, name) VALUES (?, ?)", {org, S(typeNames[i])});

  // type is an index into types[] above, not a database id; fitFrom and fitTo go unchanged into
  // start_fit and end_fit. release is stored as text, where empty and "0" are different states.
  struct Course {
    const char* name;
    int type;
    I fitFrom, fitTo;
    double money;
    const char* brief;
    const char* release;
  };
  // Published, never published and unpublished after publication.
  const Course courses[] = {
      {"创意美术", 0, 48, 96, 2880, "用画笔和色彩认识世界，每节课完成一幅作品。", "1"},
      {"少儿英语", 1, 36, 72, 3600, "在歌谣和游戏里开口说英语。", "1"},
      {"乐高编程", 2, 72, 144, 4200, "搭积木、写程序，让模型动起来。", "1"},
      {"自然科学", 2, 60, 120, 3000, "筹备中的新课程。", ""},
      {"水彩写生", 0, 72, 120, 2400, "走出教室，用水彩画下四季。", "0"},
  };
  I courseIds[5];
  for (int i = 0; i < 5; ++i) {
    const Course& c = courses[i];
    // The course runs from 30 days before the seeding day to 150 after, which covers every lesson
    // below: those lie between 13 days before and 20 days after. teacher_id is a list written as
    // text, such as [2]. brief and teache_content are nested arrays joined by hand without
    // escaping, so a name or brief in the table must not contain double quotes or backslashes.
    courseIds[i] = insert(
        db,
        "INSERT INTO courses (organization_id, type_id, name, teacher_id, course_count,"
        " course_length, start_time, end_time, start_fit, end_fit, money, brief, goalTask,"
        " intelligence, train_id, studyType, ability, target, is_release, creator, create_time,"
        " update_time, teache_content) VALUES (?, ?, ?, ?, 24, 90, ?, ?, ?, ?, ?, ?, ?, '3,4',"
        " '1', '1', '[]', '[]', ?, ?, ?, ?, ?)",
        {org, types[c.type], S(c.name), S("[" + std::to_string(DemoData::kTeacherId) + "]"),
         dayText(today, -30), dayText(today, 150), c.fitFrom, c.fitTo, c.money,
         S("[[\"text\",null,\"") + c.brief + "\"]]", S("培养兴趣，养成好习惯。"), S(c.release),
         manager, created, created, S("[[\"text\",null,\"") + c.name + "：本节课内容\"]]"});
  }
  // The first course's brief shows two of its pupils' paintings, kept by the server.
  if (files) {
    // The pictures need ids from the file store first, so the brief written above is replaced
    // afterwards. With ids 7 and 8 the text block is followed by ["img","center","7"] and
    // ["img","center","8"]: each picture brings its own leading comma, and the outer bracket is
    // closed last. Without a file store the text-only brief stays.
    std::string pictures;
    for (uint32_t colour : {0xFFE8845Cu, 0xFF5CA8E8u}) {
      const auto png = platform::image::ImageCodec::encodePng(painting(colour)).bytes;
      const int64_t id =
          files->store(db, png, ".png", "image/png", static_cast<I>(DemoData::kManagerId));
      db.prepare("UPDATE files SET label = ? WHERE id = ?")
          .bind(1, "图标/基础数据/课程/简介")
          .bind(2, id)
          .run();
      pictures += ",[\"img\",\"center\",\"" + std::to_string(id) + "\"]";
    }
    db.prepare("UPDATE courses SET brief = ? WHERE auid = ?")
        .bind(1, S("[[\"text\",null,\"") + courses[0].brief + "\"]" + pictures + "]")
        .bind(2, courseIds[0])
        .run();
  }

  // useTime lists slots as begin-end pairs separated by commas; empty text means no slots, and the
  // room with a single slot has a comma after it.
  struct Room {
    const char* name;
    const char* configure;
    const char* tools;
    const char* useTime;
  };
  // The lessons take the first three; the others show a room without slots, with one and
  // with five.
  const Room rooms[] = {
      {"101教室", "20个座位，投影仪", "画架、颜料", "09:00-10:30,14:00-15:30"},
      {"202教室", "16个座位，音响", "绘本、卡片", "09:00-10:00,14:00-15:00"},
      {"301教室", "12个座位，电脑", "积木套装", "10:00-11:30,16:00-17:30"},
      {"102教室", "", "", ""},
      {"舞蹈房", "木地板，把杆，镜墙", "音箱", "18:00-19:30,"},
      {"多功能厅", "40个座位，投影仪，音响", "白板、话筒",
       "08:00-09:00,09:30-10:30,11:00-12:00,14:00-15:00,16:00-17:00"},
  };
  I roomIds[std::size(rooms)];
  for (size_t i = 0; i < std::size(rooms); ++i)
    roomIds[i] =
        insert(db,
               "INSERT INTO classrooms (org_id, name, configure, tools, profile, useTime,"
               " creator, createTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {org, S(rooms[i].name), S(rooms[i].configure), S(rooms[i].tools),
                S(i < 3 ? "明亮安静的教室。" : ""), S(rooms[i].useTime), manager, created});

  // Class i goes with course i, room i and slot i from here on, so the first three rows of
  // courses[] and rooms[] must stay in the same order as these names. The numbers in capacity[]
  // leave places free beside the four pupils of each class.
  const char* classNames[] = {"美术一班", "英语启蒙班", "编程入门班"};
  const I capacity[] = {12, 10, 8};
  I classIds[3];
  for (int i = 0; i < 3; ++i)
    classIds[i] = insert(db,
                         "INSERT INTO clazzes (org_id, name, num, course_ids, creator, createTime)"
                         " VALUES (?, ?, ?, ?, ?, ?)",
                         {org, S(classNames[i]), capacity[i],
                          S("[" + std::to_string(courseIds[i]) + "]"), manager, created});

  // Four pupils a class, each with a parent who has no account password.
  const char* pupils[] = {"小明", "小红", "乐乐", "豆豆", "果果", "朵朵",
                          "天天", "安安", "可可", "多多", "贝贝", "甜甜"};
  for (int i = 0; i < 12; ++i) {
    // Integer division fills the classes in blocks: pupils 0 to 3 go to class 0, 4 to 7 to class 1
    // and 8 to 11 to class 2. More pupils need more classes, or clazz runs past classIds.
    const int clazz = i / 4;
    char mobile[16];
    std::snprintf(mobile, sizeof mobile, "158000001%02d", i + 1);
    const I parent = insert(db, "INSERT INTO users (mobile, name, created_at) VALUES (?, ?, ?)",
                            {S(mobile), S(pupils[i]) + "妈妈", static_cast<I>(now)});
    // The month stays between 1 and 9, so the literal 0 before it always makes two digits. Pupil
    // 11 gets 2016 + 1 and 1 + 2, which is 2017-03-15.
    const S birthday = std::to_string(2016 + i % 5) + "-0" + std::to_string(1 + i % 9) + "-15";
    // The fixed relation_id 2 is the number seedDictionary() gives to 妈妈, matching the parent's
    // name.
    const I child = insert(db,
                           "INSERT INTO children (parent_id, name, sex, birthday, relation_id)"
                           " VALUES (?, ?, ?, ?, 2)",
                           {parent, S(pupils[i]), static_cast<I>(i % 2), birthday});
    // The sign-up row carries the link between pupil, class and course, which the children row
    // does not hold. Names and phone are copied in beside the ids, and the course is again a list
    // in text form.
    insert(db,
           "INSERT INTO sign_ups (organization_id, baby_id, baby_name, user_id, user_name,"
           " user_phone, clazz_id, course_id, operate_id, create_time) VALUES"
           " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {org, child, S(pupils[i]), parent, S(pupils[i]) + "妈妈", S(mobile), classIds[clazz],
            S("[" + std::to_string(courseIds[clazz]) + "]"), static_cast<I>(DemoData::kManagerId),
            created});
  }

  struct Slot {
    const char* begin;
    const char* end;
  };
  // Each slot is one that room i offers in its useTime: 09:00-10:30 in the first, 14:00-15:00 in
  // the second and 16:00-17:30 in the third. Change the two tables together, or lessons fall
  // outside their room's hours.
  const Slot slots[] = {{"09:00", "10:30"}, {"14:00", "15:00"}, {"16:00", "17:30"}};
  // tm_wday counts from Sunday as 0, so this shifts the week to start on Monday: Monday gives 0,
  // Wednesday (3 + 6) % 7 = 2 and Sunday 6.
  const int sinceMonday = (today.tm_wday + 6) % 7;
  // Mind the column names: clazz_id takes the class, while class_id takes the course.
  // seedLessonRecord() relies on this when it reads class_id as the course id.
  auto lesson = [&](const S& date, int i, const char* release) {
    insert(
        db,
        "INSERT INTO course_plans (org_id, attend_time, finish_time, clazz_id, class_id,"
        " teacher_id, clazzroom_id, is_release, creator, create_time, update_time)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {org, date + " " + slots[i].begin, date + " " + slots[i].end, classIds[i], courseIds[i],
         static_cast<I>(DemoData::kTeacherId), roomIds[i], S(release), manager, created, created});
  };
  // day counts from the Monday of the current week, so the loop covers 28 days, weekends included,
  // and writes 84 lessons. Seeded on a Wednesday, it runs from 9 days before to 18 days after.
  // Days 14 to 20 are the unpublished week; today lies between 0 and 6 and therefore has published
  // lessons.
  for (int day = -7; day < 21; ++day) {
    const S date = dayText(today, day - sinceMonday);
    for (int i = 0; i < 3; ++i) lesson(date, i, day < 14 ? "1" : "0");
  }
  // A draft of today's that the teacher does not see.
  insert(
      db,
      "INSERT INTO course_plans (org_id, attend_time, finish_time, clazz_id, class_id,"
      " teacher_id, clazzroom_id, is_release, creator, create_time, update_time)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, '0', ?, ?, ?)",
      {org, dayText(today, 0) + " 18:00", dayText(today, 0) + " 19:00", classIds[0], courseIds[0],
       static_cast<I>(DemoData::kTeacherId), roomIds[0], manager, created, created});
}

// The id of the row `sql` (one bound text) finds; 0 for none.
I idOf(db::Connection& db, const char* sql, std::string_view key) {
  auto q = db.prepare(sql);
  q.bind(1, key);
  return q.step() ? q.int64(0) : 0;
}

// What the user centre shows of the demo accounts: their birthdays and introductions, the
// teacher's rating, and more stores around the teacher, found by name and mobile number so
// that seeding again adds nothing: an active membership in a second store, a pending one in
// a third, a fourth store the teacher may apply to, and a store that only has a pending
// manager application. Their managers are accounts without a password.
void seedUserCentre(db::Connection& db, std::time_t now) {
  const std::pair<I, const char*> people[] = {
      {DemoData::kManagerId, "1985-09-20"},
      {DemoData::kTeacherId, "1992-03-08"},
  };
  // The test for a missing birthday guards the introduction as well: once a birthday is set, by an
  // earlier seeding or in some other way, neither is overwritten.
  for (const auto& [id, birthday] : people)
    db.prepare("UPDATE users SET birthday = ?, profile = ? WHERE id = ? AND birthday IS NULL")
        .bind(1, account::AccountService::dayOf(birthday).value_or(0))
        .bind(2, id == DemoData::kTeacherId ? "热爱美术教育，擅长用游戏和故事引导孩子大胆表达。"
                                            : "十年少儿教育管理经验。")
        .bind(3, id)
        .run();
  struct Store {
    const char* name;
    const char* managerMobile;
    const char* managerName;
    const char* managerState;
    const char* teacherState;  // the demo teacher's membership; null for none
  };
  const Store stores[] = {
      {"演示艺术中心", "13800000021", "艺术中心店长", "正常", "正常"},
      {"演示音乐学堂", "13800000022", "音乐学堂店长", "正常", "未审核"},
      {"演示科技馆", "13800000023", "科技馆店长", "正常", nullptr},
      {"演示舞蹈工作室", "13800000024", "舞蹈工作室申请人", "未审核", nullptr},
  };
  // The inserts for store and manager may skip a row that is already there, so the ids used below
  // are looked up by name and mobile number instead of being taken from insert().
  for (const Store& s : stores) {
    insert(db,
           "INSERT OR IGNORE INTO institutions (name, created_at, telephone, address,"
           " brief_address, profile) VALUES (?, ?, ?, ?, ?, ?)",
           {S(s.name), static_cast<I>(now), S("021-00000000"), S("上海市,上海市,静安区"),
            S("演示路2号"), S(s.name) + "，欢迎体验。"});
    const I store = idOf(db, "SELECT id FROM institutions WHERE name = ?", s.name);
    insert(db,
           "INSERT OR IGNORE INTO users (mobile, name, created_at, info_id, course)"
           " VALUES (?, ?, ?, NULL, '美术')",
           {S(s.managerMobile), S(s.managerName), static_cast<I>(now)});
    const I manager = idOf(db, "SELECT id FROM users WHERE mobile = ?", s.managerMobile);
    // info_id has to equal the row's own id, which is known only after the insert, hence the
    // second statement.
    db.prepare("UPDATE users SET info_id = id WHERE id = ?").bind(1, manager).run();
    const bool pending = std::string_view(s.managerState) != session::Membership::kActive;
    insert(db,
           "INSERT OR IGNORE INTO memberships (user_id, institution_id, role, state, founded)"
           " VALUES (?, ?, ?, ?, ?)",
           {manager, store, S(session::Membership::kManager), S(s.managerState),
            static_cast<I>(pending)});
    // A null teacherState must be caught here, both because it means no membership row and because
    // a std::string cannot be built from a null pointer.
    if (s.teacherState != nullptr)
      insert(db,
             "INSERT OR IGNORE INTO memberships (user_id, institution_id, role, state)"
             " VALUES (?, ?, ?, ?)",
             {static_cast<I>(DemoData::kTeacherId), store, S(session::Membership::kTeacher),
              S(s.teacherState)});
  }
  insert(db,
         "INSERT OR IGNORE INTO teacher_ratings (user_id, star_level, pertinence, applicability,"
         " realization) VALUES (?, 4.25, 5, 3.5, 0)",
         {static_cast<I>(DemoData::kTeacherId)});
}

// Teachers whose memberships the manager reviews: awaiting review (without birthday, with the
// default portrait path and more courses than a line holds), rejected and departed. None of
// them has a password.
void seedApplicants(db::Connection& db, std::time_t now) {
  struct Applicant {
    const char* mobile;
    const char* name;
    int sex;
    const char* birthday;  // "" for none
    const char* portrait;  // "" for none
    const char* course;
    const char* state;
  };
  const Applicant applicants[] = {
      {"13800000011", "王晓燕", 1, "", "images/register/head.png",
       "创意美术，少儿英语，乐高编程，自然科学，书法，围棋，舞蹈，钢琴", "未审核"},
      {"13800000012", "李建国", 0, "1988-11-02", "", "乐高编程", "审核不通过"},
      {"13800000013", "赵敏", 1, "1995-03-18", "", "创意美术", "过期"},
  };
  for (const Applicant& a : applicants) {
    auto known = db.prepare("SELECT 1 FROM users WHERE mobile = ?");
    known.bind(1, a.mobile);
    // A known mobile number skips the applicant entirely, membership included, so a decision made
    // since on that membership is kept.
    if (known.step()) continue;
    const I user = insert(
        db,
        "INSERT INTO users (mobile, name, created_at, sex, birthday, school, course, profile,"
        " years, portrait, default_institution_id) VALUES (?, ?, ?, ?, ?, '演示师范大学', ?, ?,"
        " 3, ?, ?)",
        {S(a.mobile), S(a.name), static_cast<I>(now), static_cast<I>(a.sex),
         *a.birthday ? dao::SqlValue(account::AccountService::dayOf(a.birthday).value_or(0))
                     : dao::SqlValue(),
         S(a.course), S(std::string("我是") + a.name + "，热爱儿童教育。"),
         *a.portrait ? dao::SqlValue(S(a.portrait)) : dao::SqlValue(),
         static_cast<I>(DemoData::kInstitutionId)});
    db.prepare("UPDATE users SET info_id = id WHERE id = ?").bind(1, user).run();
    insert(db, "INSERT INTO memberships (user_id, institution_id, role, state) VALUES (?, ?, ?, ?)",
           {user, static_cast<I>(DemoData::kInstitutionId), S(session::Membership::kTeacher),
            S(a.state)});
  }
}

// The second teacher and a class that has no course yet.
void seedSecondTeacherAndEmptyClass(db::Connection& db, const account::AccountService* accounts,
                                    std::string_view password, std::time_t now) {
  const int64_t org = DemoData::kInstitutionId;
  insert(db,
         "INSERT OR IGNORE INTO users (mobile, name, created_at, sex, school, course, years,"
         " default_institution_id) VALUES (?, ?, ?, 0, '演示师范大学', '书法', 3, ?)",
         {S(DemoData::kSecondTeacherMobile), S(DemoData::kSecondTeacherName), static_cast<I>(now),
          org});
  // Looked up by mobile number because the insert above may have been skipped and this account has
  // no fixed id.
  auto find = db.prepare("SELECT id FROM users WHERE mobile = ?");
  find.bind(1, DemoData::kSecondTeacherMobile);
  if (find.step()) {
    const int64_t id = find.int64(0);
    db.prepare("UPDATE users SET info_id = id WHERE id = ? AND info_id IS NULL").bind(1, id).run();
    db.prepare(
          "INSERT OR IGNORE INTO memberships (user_id, institution_id, role, state)"
          " VALUES (?, ?, ?, ?)")
        .bind(1, id)
        .bind(2, org)
        .bind(3, session::Membership::kTeacher)
        .bind(4, session::Membership::kActive)
        .run();
    if (accounts != nullptr && !password.empty())
      accounts->setPassword(db, id, account::AccountService::md5Hex(password));
  }
  insert(db,
         "INSERT OR IGNORE INTO clazzes (org_id, name, num, course_ids, creator, createTime)"
         " VALUES (?, ?, 10, NULL, ?, ?)",
         {org, S(DemoData::kClassWithoutCourses), S(std::to_string(DemoData::kManagerId)),
          dao::ColumnValue::now()});
}

// A class of the first course still waiting for its first pupils, once.
void seedClassWithoutPupils(db::Connection& db) {
  const I org = DemoData::kInstitutionId;
  // Finds the course by the name seedSchool() gave it, taking the lowest auid if several share it.
  // If it was renamed or removed, no class is added.
  auto course = db.prepare(
      "SELECT auid FROM courses WHERE organization_id = ? AND name = '创意美术' ORDER BY auid"
      " LIMIT 1");
  course.bind(1, org);
  if (!course.step()) return;
  insert(db,
         "INSERT OR IGNORE INTO clazzes (org_id, name, num, course_ids, creator, createTime)"
         " VALUES (?, '美术二班', 10, ?, ?, ?)",
         {org, S("[" + std::to_string(course.int64(0)) + "]"),
          S(std::to_string(DemoData::kManagerId)), dao::ColumnValue::now()});
}

// The lesson record of today's second lesson, so that its performance register opens at
// once; the first lesson of the day stays without. Only while the institution has no record.
void seedLessonRecord(db::Connection& db, std::time_t now) {
  auto any = db.prepare("SELECT 1 FROM class_performs WHERE org_id = ? LIMIT 1");
  any.bind(1, static_cast<int64_t>(DemoData::kInstitutionId));
  if (any.step()) return;
  std::tm today{};
  localtime_r(&now, &today);
  // Ordering by auid follows the order in which lesson() inserted the rows, so OFFSET 1 skips the
  // 09:00 lesson and finds the 14:00 English one that the text below describes. The draft is left
  // out by is_release. With fewer than two published lessons today, for instance when the school
  // was seeded weeks ago, nothing is recorded.
  auto lesson = db.prepare(
      "SELECT auid, class_id FROM course_plans WHERE org_id = ? AND attend_date = ?"
      " AND teacher_id = ? AND is_release = '1' ORDER BY auid LIMIT 1 OFFSET 1");
  lesson.bind(1, static_cast<int64_t>(DemoData::kInstitutionId))
      .bind(2, dayText(today, 0))
      .bind(3, static_cast<int64_t>(DemoData::kTeacherId));
  if (!lesson.step()) return;
  insert(db,
         "INSERT INTO class_performs (org_id, course_plan_id, course_id, uid, content, files,"
         " good, bad, other, create_time) VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, ?)",
         {static_cast<I>(DemoData::kInstitutionId), lesson.int64(0), lesson.int64(1),
          static_cast<I>(DemoData::kTeacherId), S("孩子们用英语唱了颜色歌，认识了六种颜色。"),
          S("积极开口跟读"), S("注意力不集中"), S("安静听讲"), dao::ColumnValue::now()});
}

}  // namespace

// The fixed ids must be taken before the helpers insert users of their own: SQLite would otherwise
// give ids 1 to 3 to pupils' parents, and INSERT OR IGNORE would then silently skip the demo
// accounts.
void DemoData::seed(db::Connection& db, const account::AccountService* accounts,
                    std::string_view password, files::FileStore* files) {
  // Read once and handed to the helpers, so that seedSchool() and seedLessonRecord() agree on
  // which day is today even if midnight passes in between.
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
    // setPassword() is given the md5 hex of the password, not the password itself. The call does
    // not depend on whether the insert added a row, so it also reaches accounts that already
    // existed.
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
  seedAbilities(db);
  seedSchool(db, files, static_cast<std::time_t>(now));
  seedSecondTeacherAndEmptyClass(db, accounts, password, static_cast<std::time_t>(now));
  seedClassWithoutPupils(db);
  seedLessonRecord(db, static_cast<std::time_t>(now));
  seedApplicants(db, static_cast<std::time_t>(now));
  seedUserCentre(db, static_cast<std::time_t>(now));
}

}  // namespace orvo::server::demo
