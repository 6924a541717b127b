// The sign-up form's lookup of a child by its parent's mobile number.
#include <ctime>
#include <string>

#include "platform/value/Array.h"
#include "platform/value/Utf.h"
#include "server/account/AccountService.h"
#include "server/course/Pupils.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/session/Session.h"
#include "server/teach/Services.h"

namespace orvo::server::course {

namespace {

using platform::value::Array;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;

// Local midnight of a date "yyyy-MM-dd" (checked before), as a date value.
Value localDay(const std::u16string& text) {
  std::tm tm{};
  const std::string s = platform::value::toUtf8(text);
  tm.tm_year = std::stoi(s.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(s.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(s.substr(8, 2));
  tm.tm_isdst = -1;
  return Value(platform::value::Date{static_cast<double>(std::mktime(&tm)) * 1000.0});
}

bool managesAny(const session::Session& session) {
  for (const auto& m : session.memberships)
    if (m.active() && m.role == session::Membership::kManager) return true;
  return false;
}

// queryBabyByPhone(telephone, baby_id): {bname, name, birthday (a date), uid, portrait,
// relation_id} of that parent's child of that id, else null; for managers, who sign children
// up.
CallAnswer queryBabyByPhone(rpc::CallContext& call, const Array& args) {
  if (!managesAny(*call.session())) return CallAnswer::fail(dao::Access::kNotAllowed);
  const std::string mobile = args.at(0).isString() ? args.at(0).toUtf8() : "";
  const auto child = dao::ColumnValue::recordId(args.at(1));
  if (!account::AccountService::isMobileNumber(mobile) || !child) return CallAnswer::ok();
  Value found = Pupils::childOfParent(call.db(), mobile, *child);
  if (found.isNull()) return CallAnswer::ok();
  const std::u16string birthday = found.get(u"birthday").toString();
  found.set(u"birthday",
            dao::ColumnValue::isDateTime(birthday, true) ? localDay(birthday) : Value::null());
  return CallAnswer::ok(found);
}

const rpc::MethodRegistration kQueryBabyByPhone{{std::u16string(teach::Services::kCourseService),
                                                 u"queryBabyByPhone",
                                                 true,
                                                 {{ArgKind::Any, true}, {ArgKind::Any, true}},
                                                 queryBabyByPhone}};

}  // namespace

}  // namespace orvo::server::course
