/*
 * Fills a list page with the course types the server sends. The first refresh sends one request,
 * and its answer reaches loadCourseType, which replaces the page's data provider.
 */
#include "teacher/manager/course/CourseType.h"

#include "framework/ArrayList.h"
#include "framework/esb/ESB.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::teacher::manager::course {

using platform::value::Value;

CourseType::CourseType() { setTitle(u"课程分类"); }

CourseType::~CourseType() = default;

std::u16string CourseType::classPath() const { return std::u16string(kClassPath); }

void CourseType::refresh() {
  ListPage::refresh();
  if (asked_) return;
  // Set before the request goes out, so a refresh that comes while the answer is pending does not
  // ask twice.
  asked_ = true;
  const std::weak_ptr<CourseType> weak = std::dynamic_pointer_cast<CourseType>(shared_from_this());
  framework::esb::ESB::send(Value(0), kServerPath, u"loadCourseType",
                            platform::value::Array::make(),
                            Value(platform::value::makeFunction([weak](Value list) {
                              // The page may be destroyed before the answer arrives; the weak
                              // pointer then fails to lock and the answer is dropped.
                              if (auto self = weak.lock()) self->loadCourseType(list);
                            })));
}

void CourseType::loadCourseType(const Value& list) {
  auto types = list.as<framework::ArrayList>();
  setDataProvider(types ? types : framework::ArrayList::make());
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CourseType::kClassPath);
  c.basePath = std::u16string(ListPage::kClassPath);
  c.factory = [] { return std::make_shared<CourseType>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
