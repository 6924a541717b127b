#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace orvo::teacher::course {

// The teacher's remote-call facade: pupils, performance entry and absence, homework (library,
// assignment, review), notes and attention marks, enrolment by a parent's phone, and today's
// lessons. Static operations only; nothing is kept or cached.
//
// Each operation adds what the server wants besides the screen's arguments (the signed-in
// user's "id" and the institution's "org_id" of UserService::currentUser, read at the call and
// sent as the record holds them), fills defaults and sends one call to kClassPath under the
// operation's own name through ESB::send3 (record id 0, no error callback). Lesson, course,
// pupil, task, note, attention and lesson-record ids go out as integers (a number or a text
// of digits; null stays null); every other argument as given. A missing page key goes out as
// the device's time "yyyy-MM-dd HH:mm:ss".
//
// The result callback gets the reply's data unchanged, also null. A server error ends in the
// bus's alert and the result callback does not run; a network failure runs `ioErrorHander`
// where an operation takes one and one is given, else the bus's alert "网络请求失败".
// Callbacks run on the main loop in the order the replies arrive.
class CourseService {
 public:
  using Value = platform::value::Value;
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.CourseService";

  CourseService() = delete;

  // Today's lessons of the signed-in teacher: CoursePlan's queryAll with [["attend_time",
  // "startsWith", today "yyyy-MM-dd"], ["org_id", "=", org id]], the query "queryCurrentCourse"
  // and [user id]; the reply is a list of CoursePlan records or null.
  static void queryCurrentCourse(const Value& resultHander,
                                 const Value& ioErrorHander = Value::null());

  // [babys (an empty list for null), map, course_plan_id, class_perform_id, user id, org id];
  // a Boolean.
  static void addDiay(const Value& babys, const Value& map, const Value& course_plan_id,
                      const Value& class_perform_id, const Value& resultHander);
  // [babys, course_plan_id, user id]; a Boolean.
  static void addAbsent(const Value& babys, const Value& course_plan_id, const Value& resultHander);
  // [user id]; the teacher's pupils.
  static void queryAllStudents(const Value& resultHander,
                               const Value& ioErrorHander = Value::null());
  // [course_plan_id, course_id, attend date, finish date], each date "" for null and cut to
  // its first ten characters ("yyyy-MM-dd") when longer; the pupils offered for rating.
  static void queryClassStudent(const Value& course_plan_id, const Value& course_id,
                                const Value& attend_time, const Value& finish_time,
                                const Value& resultHander,
                                const Value& ioErrorHander = Value::null());
  // The same arguments; every pupil of the lesson with hasWork and hasPerform.
  static void queryAllClassStudent(const Value& course_plan_id, const Value& course_id,
                                   const Value& attend_time, const Value& finish_time,
                                   const Value& resultHander,
                                   const Value& ioErrorHander = Value::null());
  // [user id, taskName ("" for null), endDate (now for null)]; a page of the library.
  static void queryTask(const Value& taskName, const Value& endDate, const Value& complete);
  // [students, tasks, course_plan_id, user id]; a Boolean.
  static void addTasks(const Value& students, const Value& tasks, const Value& course_plan_id,
                       const Value& complete);
  // [course_plan_id, baby_id]; the pupil's performance record, or null for an absence.
  static void queryPerformByCoursePlanId(const Value& course_plan_id, const Value& baby_id,
                                         const Value& complete);
  // [baby_id, user id, endAcceptDate (now for null)]; a page of the pupil's homework.
  static void queryWorkByBabyId(const Value& baby_id, const Value& endAcceptDate,
                                const Value& complete);
  // [baby_task_id] as given; the pupil's attempts.
  static void queryDiary(const Value& baby_task_id, const Value& complete);
  // [baby_id, org id, endDate (now for null), 2]; a page of the pupil's performance records.
  static void queryStudentsPerforms(const Value& baby_id, const Value& endDate,
                                    const Value& complete,
                                    const Value& ioErrorHander = Value::null());
  // [baby_task_id, remark]; a Boolean.
  static void saveRemark(const Value& baby_task_id, const Value& remark, const Value& complete);
  // [baby_id, user id]; the new attention mark {id}, or null.
  static void focus(const Value& baby_id, const Value& complete);
  // [attention_id]; non-null when done.
  static void cancelFocus(const Value& attention_id, const Value& complete);
  // [baby_id, user id, content]; the new note {notes_id, content}, or null.
  static void addNotes(const Value& baby_id, const Value& content, const Value& complete);
  // [id, content]; a Boolean.
  static void updateNotes(const Value& id, const Value& content, const Value& complete);
  // [user id, endDate (now for null)]; a page of the library.
  static void queryAllWorks(const Value& endDate, const Value& resultHander,
                            const Value& ioErrorHander = Value::null());
  // [course_plan_id, user id, org id, title, content, files ("" for null), intelliegence,
  // good, bad, other]; the new homework, or null.
  static void addWork(const Value& course_plan_id, const Value& title, const Value& content,
                      const Value& files, const Value& intelliegence, const Value& good,
                      const Value& bad, const Value& other, const Value& complete);
  // [phone, babys, course_plan_id, user id, org id, needUserName]; null on failure, a text
  // for the server's refusal, else the newly enrolled pupils.
  static void signUp(const Value& phone, const Value& babys, const Value& course_plan_id,
                     const Value& needUserName, const Value& complete);
  // [telephone]; the children of that parent.
  static void queryBabysByPhone(const Value& telephone, const Value& complete);
  // [telephone, baby_id]; one child, or null.
  static void queryBabyByPhone(const Value& telephone, const Value& baby_id, const Value& complete);
  // [phone, baby_id, course_plan_id, user id, org id].
  static void signUpSingle(const Value& phone, const Value& baby_id, const Value& course_plan_id,
                           const Value& complete);

  // An id as it goes out: a number or a text of a number as an integer (a double when it lies
  // beyond the 32-bit range), null for null, anything else unchanged.
  static Value integer(const Value& id);
  // A lesson time as it goes out: "" for null, the first ten characters of a longer text.
  static Value lessonDate(const Value& time);
  // A page key as it goes out: now ("yyyy-MM-dd HH:mm:ss") for null, else unchanged.
  static Value pageKey(const Value& key);
};

}  // namespace orvo::teacher::course
