#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvo::platform::value {
class Record;
}
namespace orvo::server::db {
class Connection;
}
namespace orvo::server::dao {
class RowView;
}

namespace orvo::server::course {

// What a lesson must be to be stored through the lesson calls, beyond each field's own check:
// it ends after it begins, its course is one of its class's, and on its day neither its
// teachers, nor its class, nor its classroom have another lesson at an overlapping time (a
// lesson ending at the minute another begins does not overlap). A published lesson no longer
// changes, and only unpublished ones are deleted.
class LessonRules {
 public:
  LessonRules() = delete;

  static constexpr char16_t kEndsBeforeStart[] = u"下课时间必须晚于上课时间！";
  static constexpr char16_t kCourseOfAnotherClass[] = u"所选课程不属于该班级！";
  static constexpr char16_t kTeacherBusy[] = u"授课老师在该时间段已有排课！";
  static constexpr char16_t kClassBusy[] = u"该班级在该时间段已有排课！";
  static constexpr char16_t kClassroomBusy[] = u"该教室在该时间段已有排课！";
  static constexpr char16_t kPublished[] = u"已发布的排课不能修改！";

  // The refusal of any change of a stored lesson: published ones are final.
  static std::optional<std::u16string> frozen(const dao::RowView& stored);
  // The first rule the lesson stored under `id` breaks, in the order above, or nullopt.
  static std::optional<std::u16string> written(db::Connection& db, int64_t id);
  // Whether a delete may take the lesson: only an unpublished one.
  static bool removable(const dao::RowView& stored);
  // "yyyy-MM-dd HH:mm-HH:mm " of a lesson map, heading its refusal in a batch; "" when its
  // times are no texts.
  static std::u16string label(const platform::value::Record& map);
};

}  // namespace orvo::server::course
