// The homework calls of "orvo.teacher.course.CourseService" on the lesson page: a new homework
// for the teacher's library, a page of the library, and homework given to the lesson's pupils.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/course/CourseBrief.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/dic/Dictionary.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/LibraryTasks.h"
#include "server/teach/PageKey.h"
#include "server/teach/Services.h"
#include "server/teach/TeachingAccess.h"
#include "server/teach/TextField.h"

namespace orvo::server::teach {

namespace {

using dao::ColumnValue;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;
using Lesson = TeachingAccess::Lesson;

// Characters of a homework's content its brief keeps.
constexpr size_t kBriefLength = 60;
constexpr size_t kTitleLength = 200;
// Tasks one assignment may name.
constexpr size_t kMaxTasks = 100;
constexpr char kIntelligences[] = "培养智力";

// The first `n` characters of `text`, a surrogate pair counting as one.
std::u16string firstCharacters(const std::u16string& text, size_t n) {
  size_t at = 0;
  for (size_t count = 0; at < text.size() && count < n; ++count) {
    const bool pair = text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < text.size() &&
                      text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
    at += pair ? 2 : 1;
  }
  return text.substr(0, at);
}

// The parts of a text of ids joined by ",", each a decimal id; nullopt when a part is none.
std::optional<std::vector<int64_t>> idsOf(const std::u16string& text) {
  std::vector<int64_t> out;
  if (text.empty()) return out;
  size_t begin = 0;
  while (begin <= text.size()) {
    const size_t comma = std::min(text.find(u',', begin), text.size());
    const auto id = ColumnValue::institutionId(Value(text.substr(begin, comma - begin)));
    if (!id) return std::nullopt;
    out.push_back(*id);
    begin = comma + 1;
  }
  return out;
}

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

struct Day {
  int year = 0, month = 0, day = 0;
};

std::optional<Day> dayOf(const std::string& text) {
  if (text.size() < 10) return std::nullopt;
  const std::u16string date = platform::value::fromUtf8(text.substr(0, 10));
  if (!ColumnValue::isDateTime(date, true)) return std::nullopt;
  return Day{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
             std::stoi(text.substr(8, 2))};
}

// Whole months from a birthday to a day; 0 before the birthday. A birthday on a day the
// month of `on` does not have counts as reached on its last day.
int64_t monthsOld(const Day& born, const Day& on) {
  int64_t months = (on.year * 12 + on.month) - (born.year * 12 + born.month);
  if (on.day < std::min(born.day, daysIn(on.year, on.month))) --months;
  return std::max<int64_t>(months, 0);
}

// The youngest and the oldest of the lesson's pupils in months on the lesson's day; 0 and 0
// when none has a birthday.
std::pair<int64_t, int64_t> ageRange(CallContext& call, const Lesson& lesson) {
  auto when = call.db().prepare("SELECT attend_time FROM course_plans WHERE auid = ?");
  when.bind(1, lesson.id).step();
  auto on = dayOf(when.text(0));
  if (!on) on = dayOf(ColumnValue::now());
  auto q = call.db().prepare(
      "SELECT c.birthday FROM sign_ups s JOIN children c ON c.id = s.baby_id"
      " WHERE s.clazz_id = ? AND s.clazz_id <> 0 AND s.organization_id = ? AND s.tag <> '1'");
  q.bind(1, lesson.clazz).bind(2, lesson.institution);
  std::optional<std::pair<int64_t, int64_t>> range;
  while (q.step()) {
    const auto born = dayOf(q.text(0));
    if (!born) continue;
    const int64_t months = monthsOld(*born, *on);
    range = range ? std::pair{std::min(range->first, months), std::max(range->second, months)}
                  : std::pair{months, months};
  }
  return range.value_or(std::pair<int64_t, int64_t>{0, 0});
}

// The intelligence ids as the editor gives them: null or "" for none, ids joined by ",", or
// one id as a number. Nullopt for ids of no entry of the dictionary; an error answer for
// another kind of value.
std::variant<std::optional<std::u16string>, CallAnswer> intelligences(CallContext& call,
                                                                      const Value& given) {
  if (given.isNullish()) return std::optional<std::u16string>(u"");
  std::u16string text;
  if (given.isNumber()) {
    const auto id = ColumnValue::recordId(given);
    if (!id) return std::optional<std::u16string>();
    text = Value(static_cast<double>(*id)).toString();
  } else if (given.isString()) {
    if (given.asString().size() > TextField::kFiles)
      return CallAnswer::fail(u"参数错误：intelliegence过长");
    text = given.asString();
  } else {
    return CallAnswer::fail(u"参数错误：intelliegence应为文本");
  }
  const auto ids = idsOf(text);
  if (!ids) return std::optional<std::u16string>();
  for (int64_t id : *ids)
    if (!dic::Dictionary::hasEntry(call.db(), kIntelligences, id))
      return std::optional<std::u16string>();
  return std::optional<std::u16string>(text);
}

// Whether every file id is a server file the signed-in user uploaded.
bool ownFiles(CallContext& call, const std::vector<int64_t>& ids) {
  auto q = call.db().prepare("SELECT 1 FROM files WHERE id = ? AND owner_user_id = ?");
  for (int64_t id : ids) {
    q.reset();
    q.bind(1, id).bind(2, call.session()->userId);
    if (!q.step()) return false;
  }
  return true;
}

// addWork(course_plan_id, user id, org id, title, content, files, intelliegence, good, bad,
// other): the new homework of the user's library for the lesson, or null for an empty title
// or content, a file the user did not upload or an intelligence of no dictionary entry.
CallAnswer addWork(CallContext& call, const Array& args) {
  const Value org = args.at(2);
  const auto found = TeachingAccess::lessonOf(call, args.at(0), args.at(1), &org);
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Lesson& lesson = std::get<Lesson>(found);

  // The texts come as arguments; TextField reads them from a record.
  const auto fields = Record::make({{u"title", args.at(3)},
                                    {u"content", args.at(4)},
                                    {u"files", args.at(5)},
                                    {u"good", args.at(7)},
                                    {u"bad", args.at(8)},
                                    {u"other", args.at(9)}});
  const std::pair<const char16_t*, size_t> limits[] = {
      {u"title", kTitleLength},       {u"content", TextField::kContent},
      {u"files", TextField::kFiles},  {u"good", TextField::kStandard},
      {u"bad", TextField::kStandard}, {u"other", TextField::kStandard}};
  std::u16string text[6];
  for (size_t i = 0; i < 6; ++i) {
    auto read = TextField::read(Value(fields), limits[i].first, limits[i].second, true);
    if (auto* refused = std::get_if<CallAnswer>(&read)) return *refused;
    text[i] = std::get<std::u16string>(read);
  }
  const auto& [title, content, files, good, bad, other] = text;
  const auto abilities = intelligences(call, args.at(6));
  if (auto* refused = std::get_if<CallAnswer>(&abilities)) return *refused;
  const auto& ability = std::get<std::optional<std::u16string>>(abilities);
  const auto fileIds = idsOf(files);
  if (title.empty() || content.empty() || !ability || !fileIds || !ownFiles(call, *fileIds))
    return CallAnswer::ok(Value::null());

  const Value method = course::CourseBrief::toRichContent(
      Value(Record::make({{u"content", Value(content)}, {u"files", Value(files)}})));
  const auto [youngest, oldest] = ageRange(call, lesson);
  auto teacher = call.db().prepare("SELECT name FROM users WHERE id = ?");
  teacher.bind(1, call.session()->userId).step();
  auto insert = call.db().prepare(
      "INSERT INTO library_tasks (org_id, uid, course_plan_id, taskName, content, content_brief,"
      " files, intelligence, good, bad, other, myevalu_method, fitAge, endAge, czy_name,"
      " createTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const auto utf8 = [](const std::u16string& t) {
    return dao::SqlValue(platform::value::toUtf8(t));
  };
  ColumnValue::bindAll(
      insert, {lesson.institution, call.session()->userId, lesson.id, utf8(title), utf8(content),
               utf8(firstCharacters(content, kBriefLength)), utf8(files), utf8(*ability),
               utf8(good), utf8(bad), utf8(other),
               platform::value::toUtf8(platform::value::toJson(*ColumnValue::plain(method))),
               youngest, oldest, teacher.text(0), ColumnValue::now()});
  insert.run();
  return CallAnswer::ok(LibraryTasks::of(call.db(), call.db().lastInsertId()));
}

// queryTask(user id, taskName, endDate): a page of the user's library in the institutions
// the session may read (none is an error), the tasks whose name holds taskName.
CallAnswer queryTask(CallContext& call, const Array& args) {
  if (auto refused = TeachingAccess::checkUser(call, args.at(0))) return *refused;
  const Value name = args.at(1);
  if (!name.isNullish() && !name.isString())
    return CallAnswer::fail(u"参数错误：第2个参数应为文本");
  if (name.isString() && name.asString().size() > kTitleLength)
    return CallAnswer::fail(u"参数错误：作业名过长");
  const auto end = PageKey::bound(args.at(2));
  if (!end) return CallAnswer::fail(u"参数错误：第3个参数应为时间");
  const auto institutions = dao::Access::readable(call.session());
  if (institutions.empty()) return CallAnswer::fail(dao::Access::kNotAllowed);
  return CallAnswer::ok(LibraryTasks::page(call.db(), call.session()->userId, institutions,
                                           name.isString() ? name.asString() : u"", *end));
}

// addTasks(students, tasks, course_plan_id, user id): true once each task is given to each
// pupil (a pupil who has a task already keeps it); false, nothing stored, when a pupil is not
// of the lesson or a task not of the user's library.
CallAnswer addTasks(CallContext& call, const Array& args) {
  const auto found = TeachingAccess::lessonOf(call, args.at(2), args.at(3), nullptr);
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Lesson& lesson = std::get<Lesson>(found);
  const auto pupils = TeachingAccess::pupils(call, args.at(0), lesson.institution);
  if (auto* refused = std::get_if<CallAnswer>(&pupils)) return *refused;
  const auto& babies = std::get<std::vector<int64_t>>(pupils);

  const auto items = rpc::ArrayCollection::itemsOf(args.at(1));
  if (!items) return CallAnswer::fail(u"参数错误：作业应为列表");
  if (items->size() > kMaxTasks) return CallAnswer::fail(u"参数错误：作业过多");
  std::vector<int64_t> tasks;
  auto owner = call.db().prepare("SELECT org_id FROM library_tasks WHERE id = ? AND uid = ?");
  bool fits =
      !babies.empty() && !items->items.empty() && TeachingAccess::allInClass(call, lesson, babies);
  for (const Value& item : items->items) {
    const auto id = item.isRecord() ? ColumnValue::recordId(item.get(u"id")) : std::nullopt;
    if (!id) return CallAnswer::fail(u"参数错误：作业无效");
    owner.reset();
    owner.bind(1, *id).bind(2, call.session()->userId);
    fits = fits && owner.step() && dao::Access::canRead(call.session(), owner.int64(0));
    if (std::find(tasks.begin(), tasks.end(), *id) == tasks.end()) tasks.push_back(*id);
  }
  if (!fits) return CallAnswer::ok(Value(false));

  auto insert = call.db().prepare(
      "INSERT INTO baby_tasks (org_id, baby_id, task_id, course_plan_id, uid, accept_date)"
      " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (baby_id, task_id) DO NOTHING");
  const std::string now = ColumnValue::now();
  for (int64_t baby : babies)
    for (int64_t task : tasks) {
      insert.reset();
      insert.bind(1, lesson.institution).bind(2, baby).bind(3, task).bind(4, lesson.id);
      insert.bind(5, call.session()->userId).bind(6, now);
      insert.run();
    }
  return CallAnswer::ok(Value(true));
}

const std::u16string kPath(Services::kCourseService);
const rpc::MethodRegistration kAddWork{{kPath,
                                        u"addWork",
                                        true,
                                        {{ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any}},
                                        addWork}};
const rpc::MethodRegistration kQueryTask{
    {kPath, u"queryTask", true, {{ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}}, queryTask}};
const rpc::MethodRegistration kAddTasks{
    {kPath,
     u"addTasks",
     true,
     {{ArgKind::List}, {ArgKind::List}, {ArgKind::Any}, {ArgKind::Any}},
     addTasks}};

}  // namespace

}  // namespace orvo::server::teach
