/*
 * Sends the lesson calls through one shared DAO and hands their replies to the caller's handler,
 * some as they came and some read into CoursePlan records by the readers in Replies. Calls about
 * no single lesson go out with id 0, while update passes the lesson's own id. The two tables at
 * the end tell the base class how to read a record's fields and which of them are joined. The
 * weekday and time texts are worked out from the stored times on request, and the copy query uses
 * them to group lessons by weekday.
 */
#include "backstage/course/CoursePlan.h"

#include "backstage/course/MonthWeek.h"
#include "backstage/course/Replies.h"
#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::plim::backstage::course {

using framework::ArrayList;
using framework::db::CacheAllDao;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

// Skips the eleven characters of "yyyy-MM-dd ", so "2024-03-04 09:30" gives "09:30". The length
// test is needed because substr throws when the start lies past the end; a short or empty text
// gives an empty text instead.
std::u16string fromTwelfth(const std::u16string& text) {
  return text.size() > 11 ? text.substr(11) : std::u16string();
}

// The cast is unchecked, so the readers that use it may stand only in the member table of
// CoursePlan; with a record of another class the behaviour would be undefined.
const CoursePlan& plan(const framework::db::CacheAllDaoAble& r) {
  return static_cast<const CoursePlan&>(r);
}

}  // namespace

CoursePlan::CoursePlan() = default;

const std::shared_ptr<CacheAllDao>& CoursePlan::dao() { return Replies::entityDao<CoursePlan>(); }

std::u16string CoursePlan::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<framework::db::Dao> CoursePlan::getDao() const { return dao(); }

// The closing true makes Replies append false as the fourth argument. The handler gets a list of
// records or null, which queryCopyCoursePlans relies on.
void CoursePlan::queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                          const Value& resultHander, const Value& ioErrorHander) {
  Replies::queryAll(dao(), condition, queryMethod, args, resultHander, ioErrorHander, true);
}

void CoursePlan::queryFromIndex(const Value& indexName, const Value& condition,
                                const Value& queryMethod, const Value& args,
                                const Value& resultHander) {
  Replies::queryFromIndex(dao(), indexName, condition, queryMethod, args, resultHander, true);
}

void CoursePlan::getCourses(const Value& dates, const Value& resultHander,
                            const Value& ioErrorHander) {
  dao()->sendToDaoAble(Value(0), u"getCourses", Array::of({dates}), resultHander, ioErrorHander);
}

void CoursePlan::getCoursesForTeacher(const Value& dates, const Value& org_id,
                                      const Value& teacher_id, const Value& resultHander,
                                      const Value& ioErrorHander) {
  dao()->sendToDaoAble(Value(0), u"getCoursesForTeacher", Array::of({dates, org_id, teacher_id}),
                       resultHander, ioErrorHander);
}

// Both fields are written before the send and replace whatever the caller put under these names,
// so a lesson cannot be added here for another user or institution. adds and update send what they
// are given without this step.
void CoursePlan::add(const Value& map, const Value& resultHander) {
  map.set(u"creator", Value(Replies::userField(u"id").toString()));
  map.set(u"org_id", Value(Replies::userField(u"org_id").toString()));
  dao()->sendToDaoAble(Value(0), u"add", Array::of({map}),
                       Replies::reading(&Replies::recordOr, dao(), resultHander));
}

void CoursePlan::update(const Value& auid, const Value& map, const Value& resultHander) {
  dao()->sendToDaoAble(auid, u"_update", Array::of({map}),
                       Replies::reading(&Replies::recordOr, dao(), resultHander));
}

void CoursePlan::adds(const Value& list, const Value& resultHander) {
  dao()->sendToDaoAble(Value(0), u"adds", Array::of({list}),
                       Replies::reading(&Replies::recordsOr, dao(), resultHander));
}

// Asks for the lessons through queryAll and does the grouping in the callback, once the reply has
// been read into records. A lesson at "2024-03-04 09:00", a Monday, ends up in the list under "一".
void CoursePlan::queryCopyCoursePlans(const Value& startDate, const Value& endDate,
                                      const Value& resultHander) {
  // Read at the time of the call for the condition; the callback reads the user's fields again for
  // the rows, when the reply arrives.
  const Value institution = Replies::userField(u"org_id");
  auto condition = ArrayList::make();
  // The range operator takes both bounds as one nested array, so the condition keeps its three
  // parts: field, operator, value.
  condition->addItem(Value(
      Array::of({Value(u"attend_date"), Value(u"=<>="), Value(Array::of({startDate, endDate}))})));
  condition->addItem(Value(Array::of({Value(u"org_id"), Value(u"="), institution})));
  queryAll(Value(condition), Value(u""), Value::null(),
           Value(platform::value::makeFunction([resultHander](Value reply) {
             const auto lessons = reply.as<ArrayList>();
             // A null reply and an empty list give the same null answer, so the handler never
             // receives a record without weekdays for want of lessons.
             if (!lessons || lessons->length() == 0)
               return Replies::answer(resultHander, Value::null());
             // Sorting has to come before the grouping: rows are only appended below, so each
             // weekday's list inherits the date order. Times within one date play no part in the
             // sort key.
             lessons->sortOn(Value(u"attend_date"));
             auto week = Record::make();
             for (int32_t i = 0; i < lessons->length(); ++i) {
               const auto lesson = lessons->getItemAt(i).as<CoursePlan>();
               if (!lesson) continue;
               // A start time that cannot be read gives an empty text, and such lessons gather
               // under that empty key.
               const std::u16string day = lesson->week();
               Value rows = week->get(day);
               // The first lesson of a weekday creates its list and later ones join it: Mondays 4
               // and 11 March 2024 give one list of two rows under "一". The list is stored before
               // it is filled, and rows still refers to that same list when the row is added.
               if (!rows.as<ArrayList>()) {
                 rows = Value(ArrayList::make());
                 week->set(day, rows);
               }
               auto row = lesson->getData();
               // These fields are set after getData so that they win over the source lesson's
               // values; otherwise the copy would carry over its published state, creator and
               // institution.
               row->set(u"is_release", Value(u"0"));
               row->set(u"is_release_name", Value(u"未发布"));
               row->set(u"attendAndFinishTime", Value(lesson->attendAndFinishTime()));
               row->set(u"creator", Replies::userField(u"id"));
               row->set(u"org_id", Replies::userField(u"org_id"));
               rows.as<ArrayList>()->addItem(Value(row));
             }
             Replies::answer(resultHander, Value(week));
           })));
}

// This and the calendar statics below only forward to MonthWeek, so a change of the week rules
// belongs there.
std::shared_ptr<Array> CoursePlan::getCurrentYearAndMonthWeek() {
  return MonthWeek::getCurrentYearAndMonthWeek();
}

std::shared_ptr<ArrayList> CoursePlan::getWeeksOfMonth(int32_t year, int32_t month) {
  return MonthWeek::getWeeksOfMonth(year, month);
}

std::shared_ptr<ArrayList> CoursePlan::getDates(int32_t year, int32_t month, int32_t week) {
  return MonthWeek::getDates(year, month, week);
}

std::shared_ptr<ArrayList> CoursePlan::getDatesForDay(int32_t year, int32_t month, int32_t week) {
  return MonthWeek::getDatesForDay(year, month, week);
}

std::u16string CoursePlan::getYearMonthStr(int32_t year, int32_t month) {
  return MonthWeek::getYearMonthStr(year, month);
}

std::u16string CoursePlan::getWeek(const Value& d) { return MonthWeek::getWeek(d); }

// Works from the stored attend_time, not from the joined attend_date, and gives an empty text when
// that time is no date.
std::u16string CoursePlan::week() const { return MonthWeek::getWeek(Value(attend_time())); }

// From "2024-03-04 09:00" and "2024-03-04 10:30" comes "09:00-10:30". The hyphen stays even when a
// time is too short to give its part.
std::u16string CoursePlan::attendAndFinishTime() const {
  return fromTwelfth(attend_time()) + u"-" + fromTwelfth(finish_time());
}

// The result is a number for a file id and a text for the default picture, so callers have to
// accept both kinds. Id 0 counts as no logo.
Value CoursePlan::org_logo2() const {
  const int32_t logo = org_logo();
  return logo != 0 ? Value(logo) : Value(kDefaultLogo);
}

// Pairs each field name with the way it is read, which has to agree with the getter of that name:
// Integer with integer(), Text with text(), Held with held(). Derived entries carry a function
// that computes the value from other fields. The table is static, so the returned span outlives
// the call.
std::span<const CoursePlan::Member> CoursePlan::members() const {
  static constexpr Member kMembers[] = {
      {u"attend_time", Read::Text},
      {u"finish_time", Read::Text},
      {u"clazz_id", Read::Integer},
      {u"class_id", Read::Integer},
      {u"teacher_id", Read::Integer},
      {u"teacher2_id", Read::Integer},
      {u"clazzroom_id", Read::Integer},
      {u"is_release", Read::Text},
      {u"creator", Read::Text},
      {u"create_time", Read::Text},
      {u"update_time", Read::Text},
      {u"title", Read::Text},
      {u"datePeriod", Read::Text},
      {u"studyTarget", Read::Text},
      {u"courseContent", Read::Text},
      {u"teacher_name", Read::Text},
      {u"teacher2_name", Read::Text},
      {u"class_title", Read::Text},
      {u"creator_name", Read::Text},
      {u"org_id", Read::Text},
      {u"org_name", Read::Text},
      {u"org_logo", Read::Integer},
      {u"org_location", Read::Text},
      {u"state", Read::Text},
      {u"teach_content", Read::Held},
      {u"train_id", Read::Text},
      {u"signUpNum", Read::Integer},
      {u"registerdNum", Read::Integer},
      {u"clazz_name", Read::Text},
      {u"clazzroom_name", Read::Text},
      {u"attend_date", Read::Text},
      {u"week", Read::Derived, [](const CacheAllDaoAble& r) { return Value(plan(r).week()); }},
      {u"attendAndFinishTime", Read::Derived,
       [](const CacheAllDaoAble& r) { return Value(plan(r).attendAndFinishTime()); }},
      {u"org_logo2", Read::Derived, [](const CacheAllDaoAble& r) { return plan(r).org_logo2(); }},
  };
  return kMembers;
}

// The order is that of the joined values in the record array. Moving, adding or dropping a name
// without the same change in the replies would put values under the wrong fields. The names here
// also need their entries in members().
std::span<const std::u16string_view> CoursePlan::joinedFields() const {
  static constexpr std::u16string_view kJoined[] = {
      u"teacher_name", u"teacher2_name", u"class_title",    u"creator_name",
      u"org_id",       u"org_name",      u"org_logo",       u"org_location",
      u"state",        u"teach_content", u"train_id",       u"signUpNum",
      u"registerdNum", u"clazz_name",    u"clazzroom_name", u"attend_date"};
  return kJoined;
}

namespace {
// Constructing this object is what registers the class, so it is needed although no code names it.
// It hands over a function that builds the class description instead of a finished one.
const platform::value::ClassRegistration registration{
    [] { return Replies::entityClass<CoursePlan>(); }};
}  // namespace

}  // namespace orvo::plim::backstage::course
