#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/db/CacheAllDaoAble.h"

namespace orvo::platform::value {
class Record;
}
namespace orvo::framework::db {
class CacheAllDao;
}

namespace orvo::plim::backstage::course {

// A course of an institution's catalogue. The server keeps its brief as rich content; the
// course editor holds it as a CourseBrief {content, files} (a text and the server file ids of
// its pictures joined by ","), converted on the way out (add, update) and in (getData2). Its
// record array carries six joined values, taken off the end in this order: typeName,
// organization_name, teacher_name, train_name, fitAge, is_release_name.
class Course : public framework::db::CacheAllDaoAble {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.plim.backstage.course.Course";

  Course();

  static const std::shared_ptr<framework::db::CacheAllDao>& dao();

  // The courses that meet the condition and the query method ("" or
  // "queryCourseByTypeNameOrName" with [search text]); null for a null reply.
  static void queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                       const Value& resultHander, const Value& ioErrorHander = Value::null());
  // Stores a new course (`organization_id` and `creator` the signed-in user's) and answers its
  // row map, or null when nothing was stored.
  static void add(const Value& map, const Value& complete);
  // Stores the change, reads the course again and answers its row map; null when either
  // step failed (after a failed re-read the change may be stored).
  static void update(const Value& auid, const Value& map, const Value& complete);
  // The age range text: each bound above 0 in words (UserService::getAgeTextByMonth) joined
  // by "-"; "" when both are 0.
  static std::u16string getFitAge2(int32_t start_fit, int32_t end_fit);
  // Replaces a CourseBrief under "brief" with rich content (a text item, then one centred
  // picture item per file id) unless it would be empty.
  static void briefToRichContent(const Value& map);

  std::u16string classPath() const override;
  std::shared_ptr<framework::db::Dao> getDao() const override;

  // The row map: getData(true) with the brief as a CourseBrief.
  std::shared_ptr<platform::value::Record> getData2() const;

  std::u16string name() const { return text(u"name"); }
  int32_t type_id() const { return integer(u"type_id"); }
  std::u16string organization_id() const { return text(u"organization_id"); }
  Value teacher_id() const { return copy(u"teacher_id"); }
  int32_t course_count() const { return integer(u"course_count"); }
  int32_t start_fit() const { return integer(u"start_fit"); }
  int32_t end_fit() const { return integer(u"end_fit"); }
  double money() const { return number(u"money"); }
  Value brief() const { return copy(u"brief"); }
  Value _brief() const { return held(u"brief"); }
  std::u16string is_release() const { return text(u"is_release"); }
  std::u16string create_time() const { return text(u"create_time"); }
  std::u16string typeName() const { return text(u"typeName"); }
  std::u16string teacher_name() const { return text(u"teacher_name"); }
  std::u16string fitAge() const { return text(u"fitAge"); }
  std::u16string is_release_name() const { return text(u"is_release_name"); }

 protected:
  std::span<const Member> members() const override;
  std::span<const std::u16string_view> joinedFields() const override;
};

}  // namespace orvo::plim::backstage::course
