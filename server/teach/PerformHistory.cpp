// "queryStudentsPerforms" of "orvo.teacher.course.CourseService": a pupil's performance
// entries in one institution, newest first, page by page.
#include <ctime>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/PerformScales.h"
#include "server/teach/Services.h"
#include "server/teach/TeachingAccess.h"

namespace orvo::server::teach {

namespace {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

// Entries a page holds at least, unless fewer are left.
constexpr int kPageSize = 10;
// The one selection of the fourth argument the app sends: entries, not absences.
constexpr int kEntries = 2;

// "yyyy-MM-dd HH:mm:ss" as the local time it reads, or nullopt for a text that is not one.
std::optional<std::tm> localTime(std::u16string_view text) {
  if (text.size() != 19 || text[16] != u':' || !dao::ColumnValue::isDateTime(text.substr(0, 16)))
    return std::nullopt;
  if (text[17] < u'0' || text[17] > u'5' || text[18] < u'0' || text[18] > u'9') return std::nullopt;
  const std::string s = platform::value::toUtf8(text);
  std::tm tm{};
  tm.tm_year = std::stoi(s.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(s.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(s.substr(8, 2));
  tm.tm_hour = std::stoi(s.substr(11, 2));
  tm.tm_min = std::stoi(s.substr(14, 2));
  tm.tm_sec = std::stoi(s.substr(17, 2));
  tm.tm_isdst = -1;
  return tm;
}

// The page bound as the stored datelines read: the app's text, or a date in local time.
std::optional<std::string> bound(const Value& v) {
  if (v.isString()) {
    if (!localTime(v.asString())) return std::nullopt;
    return v.toUtf8();
  }
  if (!v.isDate() || !(v.asDate().time == v.asDate().time)) return std::nullopt;
  const double seconds = v.asDate().time / 1000;
  if (seconds < 0 || seconds > 253402300799.0) return std::nullopt;  // up to the year 9999
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
  return buffer;
}

Value dateOf(const std::string& dateline) {
  auto tm = localTime(platform::value::fromUtf8(dateline));
  if (!tm) return Value::null();
  return Value(platform::value::Date{static_cast<double>(std::mktime(&*tm)) * 1000});
}

constexpr const char* kFrom =
    " FROM performs p WHERE p.baby_id = ? AND p.org_id = ? AND p.absent = 0 AND p.dateline < ?";

// queryStudentsPerforms(baby_id, org id, endDate, 2): the pupil's entries in the institution
// recorded before endDate, newest first: ten, and those of the tenth's second with them, so
// that the next page, bounded by the last one's time to the second, misses none.
CallAnswer queryStudentsPerforms(CallContext& call, const Array& args) {
  if (!args.at(3).isNumber() || args.at(3).toNumber() != kEntries)
    return CallAnswer::fail(u"参数错误：第4个参数应为2");
  const auto org = TeachingAccess::institution(call, args.at(1));
  if (auto* refused = std::get_if<CallAnswer>(&org)) return *refused;
  const int64_t institution = std::get<int64_t>(org);
  const auto pupil = dao::ColumnValue::recordId(args.at(0));
  if (!pupil || !TeachingAccess::pupilOf(call, *pupil, institution))
    return CallAnswer::fail(dao::Access::kNotAllowed);
  const auto end = bound(args.at(2));
  if (!end) return CallAnswer::fail(u"参数错误：第3个参数应为时间");

  auto last = call.db().prepare(std::string("SELECT p.dateline") + kFrom +
                                " ORDER BY p.dateline DESC LIMIT 1 OFFSET ?");
  last.bind(1, *pupil).bind(2, institution).bind(3, *end).bind(4, kPageSize - 1);
  const std::string from = last.step() ? last.text(0) : std::string();

  auto q = call.db().prepare(
      std::string("SELECT p.dateline, p.content, p.files,"
                  " p.initiative_id, p.independ_id, p.heart_id, p.cognitive_style_id, p.date_id,"
                  " COALESCE((SELECT c.name FROM courses c WHERE c.auid = COALESCE("
                  "(SELECT l.class_id FROM course_plans l WHERE l.auid = p.course_plan_id),"
                  " (SELECT r.course_id FROM class_performs r WHERE r.id = p.class_perform_id))),"
                  " ''),"
                  " COALESCE((SELECT u.portrait FROM users u WHERE u.id = p.uid), ''),"
                  " COALESCE((SELECT u.name FROM users u WHERE u.id = p.uid), ''),"
                  " COALESCE((SELECT l.attend_time FROM course_plans l"
                  " WHERE l.auid = p.course_plan_id), ''),"
                  " COALESCE((SELECT l.finish_time FROM course_plans l"
                  " WHERE l.auid = p.course_plan_id), ''),"
                  " COALESCE((SELECT i.name FROM institutions i WHERE i.id = p.org_id), ''),"
                  " COALESCE((SELECT replace(i.address, ',', '') || i.brief_address"
                  " FROM institutions i WHERE i.id = p.org_id), ''),"
                  " p.id, p.course_plan_id") +
      kFrom + " AND p.dateline >= ? ORDER BY p.dateline DESC, p.id DESC");
  q.bind(1, *pupil).bind(2, institution).bind(3, *end).bind(4, from);

  std::map<int64_t, PerformScales::Option> options[PerformScales::kCount];
  for (size_t i = 0; i < PerformScales::kCount; ++i)
    options[i] = PerformScales::options(call.db(), PerformScales::all()[i]);

  auto items = Array::make();
  while (q.step()) {
    auto result = Array::make();
    for (size_t i = 0; i < PerformScales::kCount; ++i) {
      PerformScales::Option option;
      if (!q.isNull(3 + static_cast<int>(i))) {
        const auto found = options[i].find(q.int64(3 + static_cast<int>(i)));
        if (found != options[i].end()) option = found->second;
      }
      result->push(Value(Record::make({{u"name", Value(PerformScales::all()[i].caption)},
                                       {u"value", Value(option.label)},
                                       {u"level", Value(option.level)}})));
    }
    items->push(Value(Record::make({{u"id", Value(q.int64(15))},
                                    {u"course_plan_id", Value(q.int64(16))},
                                    {u"dateline", dateOf(q.text(0))},
                                    {u"class_title", Value(q.text(8))},
                                    {u"result", rpc::ArrayCollection::of(result)},
                                    {u"content", Value(q.text(1))},
                                    {u"files", Value(q.text(2))},
                                    {u"teacher_portrait", Value(q.text(9))},
                                    {u"teacher_name", Value(q.text(10))},
                                    {u"attend_time", Value(q.text(11))},
                                    {u"finish_time", Value(q.text(12))},
                                    {u"org_name", Value(q.text(13))},
                                    {u"org_location", Value(q.text(14))}})));
  }
  return CallAnswer::ok(rpc::ArrayCollection::of(items));
}

const rpc::MethodRegistration kHistory{
    {std::u16string(Services::kCourseService),
     u"queryStudentsPerforms",
     true,
     {{ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}},
     queryStudentsPerforms}};

}  // namespace

}  // namespace orvo::server::teach
