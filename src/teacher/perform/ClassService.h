#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace orvo::teacher::perform {

// The remote-call facade of the lesson record (one per lesson: its text, pictures and the
// lesson's three behaviour standards). Static operations only; each sends one call to
// kClassPath under its own name through ESB::send4 (record id 0, result callback only), and
// the result callback gets the reply's data unchanged, also null. A server error or a network
// failure ends in the bus's alert and the result callback does not run.
class ClassService {
 public:
  using Value = platform::value::Value;
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.ClassService";

  ClassService() = delete;

  // [obj], a lesson record {content, files, good, bad, other, uid, course_plan_id, course_id}
  // without "id"; the saved record with its "id", or null.
  static void addClassPerform(const Value& obj, const Value& resultHander);
  // [course_plan_id as an integer]; the lesson's record, or null while it has none.
  static void queryClassPerform(const Value& course_plan_id, const Value& resultHander);
};

}  // namespace orvo::teacher::perform
