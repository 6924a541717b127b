/*
 * Turns requests from the teacher's screens into remote calls with positional arguments. An
 * operation brings ids, lesson dates and page keys into their outgoing form, mixes in the ids of
 * the signed-in user where the server needs them, and hands the list to send(), which passes it to
 * the bus. Today's lessons are the exception and go through CoursePlan's generic query. Replies
 * come back through the callbacks, as the operations themselves return nothing. The registration
 * at the end publishes the same functions by name, so a changed signature has to be followed there
 * as well as in the header.
 */
#include "teacher/course/CourseService.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "backstage/course/CoursePlan.h"
#include "framework/ArrayList.h"
#include "framework/esb/ESB.h"
#include "framework/system/OrvoSystem.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/Registration.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::course {

using framework::ArrayList;
using framework::esb::ESB;
using platform::value::Array;
using platform::value::Value;

namespace {

// Reads currentUser at each call, so a change of user takes effect with the next request. While
// currentUser is not a record, the ids go out as null; the call itself is not held back.
Value userField(std::u16string_view key) {
  const Value& user = user::UserService::currentUser;
  return user.isRecord() ? user.get(key) : Value::null();
}
Value userId() { return userField(u"id"); }
Value orgId() { return userField(u"org_id"); }

// Replaces only null or undefined; an empty text or a 0 passes through unchanged.
Value textOr(const Value& v, std::u16string_view otherwise) {
  return v.isNullish() ? Value(otherwise) : v;
}

// The arguments travel as an array without names, so the order inside each caller's braces is part
// of the contract with the server. Reordering them still compiles, because they are all Values.
void send(std::u16string_view method, std::initializer_list<Value> args, const Value& result,
          const Value& ioError = Value::null()) {
  ESB::send3(Value(0), CourseService::kClassPath, method, Array::of(args), result, Value::null(),
             ioError);
}

}  // namespace

Value CourseService::integer(const Value& id) {
  if (id.isNullish()) return Value::null();
  // Only numbers and texts that are not blank are converted. Blank text is returned as it is and
  // never reaches toNumber(), so it cannot turn into a numeric id.
  if (!id.isNumber() && !(id.isString() && !framework::tools::StringUtil::trim(id).empty()))
    return id;
  // Cuts towards zero: "12" gives 12 and 12.9 gives 12.
  const double n = std::trunc(id.toNumber());
  // A text that is no number yields NaN here; it is handed back unchanged, as is an infinite
  // value.
  if (!std::isfinite(n)) return id;
  // The range has to be checked before the cast, since converting a double that int32_t cannot
  // hold is undefined behaviour. 3000000000 therefore stays a double.
  if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
    return Value(static_cast<int32_t>(n));
  return Value(n);
}

Value CourseService::lessonDate(const Value& time) {
  if (time.isNullish()) return Value(u"");
  // A Date is formatted, while any other value is taken by its text. "2024-03-05 14:07:09" is then
  // cut to "2024-03-05", and a shorter text such as "2024-3-5" stays whole.
  const std::u16string text =
      time.isDate() ? framework::tools::DateUtil::formatDate(time, u"yyyy-MM-dd") : time.toString();
  return Value(text.size() >= 10 ? text.substr(0, 10) : text);
}

Value CourseService::pageKey(const Value& key) {
  // Only a missing key is replaced by the current time; an empty text counts as a key and goes out
  // as it is.
  if (!key.isNullish()) return key;
  return Value(framework::system::OrvoSystem::getServerDateTime(u"yyyy-MM-dd HH:mm:ss"));
}

void CourseService::queryCurrentCourse(const Value& resultHander, const Value& ioErrorHander) {
  const std::u16string today = framework::system::OrvoSystem::getServerDateTime(u"yyyy-MM-dd");
  auto condition = ArrayList::make();
  // Matches on the leading date, so that a lesson counts as today's whatever its time of day.
  condition->addItem(Value(Array::of({Value(u"attend_time"), Value(u"startsWith"), Value(today)})));
  condition->addItem(Value(Array::of({Value(u"org_id"), Value(u"="), orgId()})));
  // The user id is not one of the conditions. It goes separately, as the parameter list of the
  // named query.
  plim::backstage::course::CoursePlan::queryAll(Value(condition), Value(u"queryCurrentCourse"),
                                                Value(Array::of({userId()})), resultHander,
                                                ioErrorHander);
}

void CourseService::addDiay(const Value& babys, const Value& map, const Value& course_plan_id,
                            const Value& class_perform_id, const Value& resultHander) {
  // Null pupils become an empty list here, whereas addAbsent sends `babys` exactly as given. The
  // list's own entries are not converted by integer().
  send(u"addDiay",
       {babys.isNullish() ? Value(ArrayList::make()) : babys, map, integer(course_plan_id),
        integer(class_perform_id), userId(), orgId()},
       resultHander);
}

void CourseService::addAbsent(const Value& babys, const Value& course_plan_id,
                              const Value& resultHander) {
  send(u"addAbsent", {babys, integer(course_plan_id), userId()}, resultHander);
}

void CourseService::queryAllStudents(const Value& resultHander, const Value& ioErrorHander) {
  send(u"queryAllStudents", {userId()}, resultHander, ioErrorHander);
}

void CourseService::queryClassStudent(const Value& course_plan_id, const Value& course_id,
                                      const Value& attend_time, const Value& finish_time,
                                      const Value& resultHander, const Value& ioErrorHander) {
  send(u"queryClassStudent",
       {integer(course_plan_id), integer(course_id), lessonDate(attend_time),
        lessonDate(finish_time)},
       resultHander, ioErrorHander);
}

void CourseService::queryAllClassStudent(const Value& course_plan_id, const Value& course_id,
                                         const Value& attend_time, const Value& finish_time,
                                         const Value& resultHander, const Value& ioErrorHander) {
  // Takes the same four arguments as queryClassStudent; only the method name selects the other
  // reply, so a change to the argument form belongs in both.
  send(u"queryAllClassStudent",
       {integer(course_plan_id), integer(course_id), lessonDate(attend_time),
        lessonDate(finish_time)},
       resultHander, ioErrorHander);
}

void CourseService::queryTask(const Value& taskName, const Value& endDate, const Value& complete) {
  send(u"queryTask", {userId(), textOr(taskName, u""), pageKey(endDate)}, complete);
}

void CourseService::addTasks(const Value& students, const Value& tasks, const Value& course_plan_id,
                             const Value& complete) {
  send(u"addTasks", {students, tasks, integer(course_plan_id), userId()}, complete);
}

void CourseService::queryPerformByCoursePlanId(const Value& course_plan_id, const Value& baby_id,
                                               const Value& complete) {
  send(u"queryPerformByCoursePlanId", {integer(course_plan_id), integer(baby_id)}, complete);
}

void CourseService::queryWorkByBabyId(const Value& baby_id, const Value& endAcceptDate,
                                      const Value& complete) {
  // The user id comes second here, after the pupil, while queryTask and queryAllWorks send it
  // first.
  send(u"queryWorkByBabyId", {integer(baby_id), userId(), pageKey(endAcceptDate)}, complete);
}

void CourseService::queryDiary(const Value& baby_task_id, const Value& complete) {
  // The id is not passed through integer(), unlike in saveRemark: a text "12" stays a text here
  // and goes out as the number 12 there.
  send(u"queryDiary", {baby_task_id}, complete);
}

void CourseService::queryStudentsPerforms(const Value& baby_id, const Value& endDate,
                                          const Value& complete, const Value& ioErrorHander) {
  // The final 2 is a fixed argument that callers cannot change; it has to stay in fourth place.
  send(u"queryStudentsPerforms", {integer(baby_id), orgId(), pageKey(endDate), Value(2)}, complete,
       ioErrorHander);
}

void CourseService::saveRemark(const Value& baby_task_id, const Value& remark,
                               const Value& complete) {
  send(u"saveRemark", {integer(baby_task_id), remark}, complete);
}

void CourseService::focus(const Value& baby_id, const Value& complete) {
  send(u"focus", {integer(baby_id), userId()}, complete);
}

void CourseService::cancelFocus(const Value& attention_id, const Value& complete) {
  // Expects the id of the attention mark, as found in the reply to focus(), and not the pupil's
  // id. A screen has to keep that id to be able to remove the mark.
  send(u"cancelFocus", {integer(attention_id)}, complete);
}

void CourseService::addNotes(const Value& baby_id, const Value& content, const Value& complete) {
  send(u"addNotes", {integer(baby_id), userId(), content}, complete);
}

void CourseService::updateNotes(const Value& id, const Value& content, const Value& complete) {
  // The note is addressed by its own id, the notes_id in addNotes' reply, so neither pupil nor
  // user is sent along.
  send(u"updateNotes", {integer(id), content}, complete);
}

void CourseService::queryAllWorks(const Value& endDate, const Value& resultHander,
                                  const Value& ioErrorHander) {
  send(u"queryAllWorks", {userId(), pageKey(endDate)}, resultHander, ioErrorHander);
}

void CourseService::addWork(const Value& course_plan_id, const Value& title, const Value& content,
                            const Value& files, const Value& intelliegence, const Value& good,
                            const Value& bad, const Value& other, const Value& complete) {
  // Only `files` gets a default; a null title, content or rating goes out as null. The user and
  // institution ids are inserted after the lesson id, so the outgoing order differs from the
  // parameter order.
  send(u"addWork",
       {integer(course_plan_id), userId(), orgId(), title, content, textOr(files, u""),
        intelliegence, good, bad, other},
       complete);
}

void CourseService::signUp(const Value& phone, const Value& babys, const Value& course_plan_id,
                           const Value& needUserName, const Value& complete) {
  // The phone is deliberately left out of integer(): as a text, "0123" keeps its leading zero,
  // where the conversion would give 123. The other operations that take a phone number do the
  // same.
  send(u"signUp", {phone, babys, integer(course_plan_id), userId(), orgId(), needUserName},
       complete);
}

void CourseService::queryBabysByPhone(const Value& telephone, const Value& complete) {
  send(u"queryBabysByPhone", {telephone}, complete);
}

void CourseService::queryBabyByPhone(const Value& telephone, const Value& baby_id,
                                     const Value& complete) {
  send(u"queryBabyByPhone", {telephone, integer(baby_id)}, complete);
}

void CourseService::signUpSingle(const Value& phone, const Value& baby_id,
                                 const Value& course_plan_id, const Value& complete) {
  send(u"signUpSingle", {phone, integer(baby_id), integer(course_plan_id), userId(), orgId()},
       complete);
}

namespace {

// Each operation is a static of the class in the registry, declaring the screen's arguments
// in order (missing ones null), so that screens and the home page reach it by class path.
template <size_t N, class F>
void operation(platform::value::ClassInfo& c, std::u16string name, F f) {
  // N has to be the full parameter count, including an optional ioErrorHander, because default
  // arguments are lost when a function is passed as a pointer. A wrong N does not compile, since
  // std::apply then calls f with the wrong number of values.
  c.statics.emplace(std::move(name),
                    Registration::function(static_cast<int>(N), [f](Registration::Args a) {
                      Value v[N];
                      // Fills all N places even when the screen passes fewer, so a call that
                      // leaves out its last callback reaches the operation with null there.
                      for (size_t i = 0; i < N; ++i) v[i] = Registration::given(a, i);
                      // std::apply needs a tuple-like argument, which a plain array is not, hence
                      // the conversion to std::array.
                      std::apply(f, std::to_array(v));
                      // The caller gets an empty Value at once; the real result arrives through
                      // the callback argument.
                      return Value();
                    }));
}

// A namespace-scope object that is handed the function building the class entry, so no other code
// has to call a registration routine.
const platform::value::ClassRegistration registration{[] {
  using S = CourseService;
  platform::value::ClassInfo c;
  // The same constant is the registry path and the service path used by send(), so changing it
  // affects both the screens' lookup and the remote address.
  c.path = std::u16string(S::kClassPath);
  // The number counts declared parameters, not the values sent: addWork takes 9 and sends 10.
  operation<2>(c, u"queryCurrentCourse", S::queryCurrentCourse);
  operation<5>(c, u"addDiay", S::addDiay);
  operation<3>(c, u"addAbsent", S::addAbsent);
  operation<2>(c, u"queryAllStudents", S::queryAllStudents);
  operation<6>(c, u"queryClassStudent", S::queryClassStudent);
  operation<6>(c, u"queryAllClassStudent", S::queryAllClassStudent);
  operation<3>(c, u"queryTask", S::queryTask);
  operation<4>(c, u"addTasks", S::addTasks);
  operation<3>(c, u"queryPerformByCoursePlanId", S::queryPerformByCoursePlanId);
  operation<3>(c, u"queryWorkByBabyId", S::queryWorkByBabyId);
  operation<2>(c, u"queryDiary", S::queryDiary);
  operation<4>(c, u"queryStudentsPerforms", S::queryStudentsPerforms);
  operation<3>(c, u"saveRemark", S::saveRemark);
  operation<2>(c, u"focus", S::focus);
  operation<2>(c, u"cancelFocus", S::cancelFocus);
  operation<3>(c, u"addNotes", S::addNotes);
  operation<3>(c, u"updateNotes", S::updateNotes);
  operation<3>(c, u"queryAllWorks", S::queryAllWorks);
  operation<9>(c, u"addWork", S::addWork);
  operation<5>(c, u"signUp", S::signUp);
  operation<2>(c, u"queryBabysByPhone", S::queryBabysByPhone);
  operation<3>(c, u"queryBabyByPhone", S::queryBabyByPhone);
  operation<4>(c, u"signUpSingle", S::signUpSingle);
  // The helpers integer, lessonDate and pageKey are not entered here, so they cannot be reached
  // through this class entry.
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::course
