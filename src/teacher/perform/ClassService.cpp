#include "teacher/perform/ClassService.h"

#include "framework/esb/ESB.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/course/CourseService.h"

namespace orvo::teacher::perform {

using framework::esb::ESB;
using platform::value::Array;
using platform::value::Value;

void ClassService::addClassPerform(const Value& obj, const Value& resultHander) {
  ESB::send4(kClassPath, u"addClassPerform", Array::of({obj}), resultHander);
}

void ClassService::queryClassPerform(const Value& course_plan_id, const Value& resultHander) {
  ESB::send4(kClassPath, u"queryClassPerform",
             Array::of({course::CourseService::integer(course_plan_id)}), resultHander);
}

namespace {

// The operations as statics of the class in the registry, so that the home page reaches
// them by class path: (record, callback) and (lesson id, callback).
const platform::value::ClassRegistration registration{[] {
  using platform::value::makeFunction;
  platform::value::ClassInfo c;
  c.path = std::u16string(ClassService::kClassPath);
  c.statics.emplace(u"addClassPerform", Value(makeFunction([](Value obj, Value done) {
                      ClassService::addClassPerform(obj.isUndefined() ? Value::null() : obj, done);
                    })));
  c.statics.emplace(
      u"queryClassPerform",
      Value(makeFunction([](Value id, Value done) { ClassService::queryClassPerform(id, done); })));
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::perform
