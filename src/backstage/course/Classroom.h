#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/db/CacheAllDaoAble.h"

namespace orvo::framework::db {
class CacheAllDao;
}

namespace orvo::plim::backstage::course {

// A classroom (its name unique within the institution) with its configuration, teaching
// aids, description and usable time slots ("HH:mm-HH:mm" joined by ","). Its record array
// carries two joined values, taken off the end in this order: creatorName, org_name. A
// classroom's own update answers the stored record, which it takes in place.
class Classroom : public framework::db::CacheAllDaoAble {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.plim.backstage.course.Classroom";

  Classroom();

  static const std::shared_ptr<framework::db::CacheAllDao>& dao();

  static void queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                       const Value& resultHander, const Value& ioErrorHander = Value::null());
  static void queryFromIndex(const Value& indexName, const Value& condition,
                             const Value& queryMethod, const Value& args,
                             const Value& resultHander);

  std::u16string classPath() const override;
  std::shared_ptr<framework::db::Dao> getDao() const override;

  std::u16string name() const { return text(u"name"); }
  std::u16string configure() const { return text(u"configure"); }
  std::u16string tools() const { return text(u"tools"); }
  std::u16string profile() const { return text(u"profile"); }
  std::u16string useTime() const { return text(u"useTime"); }
  std::u16string org_id() const { return text(u"org_id"); }
  std::u16string creatorName() const { return text(u"creatorName"); }
  std::u16string org_name() const { return text(u"org_name"); }

 protected:
  std::span<const Member> members() const override;
  std::span<const std::u16string_view> joinedFields() const override;
};

}  // namespace orvo::plim::backstage::course
