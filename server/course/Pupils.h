#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/value/Value.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::course {

// The children signed up for classes and their parents, as the class and student screens
// show them. A student map is {bname, sex, birthday, phonenum, portrait, relation_id,
// baby_id}; a class's list adds "auid", the id of the pupil's sign-up.
class Pupils {
 public:
  // The class's pupils (sign-ups not taken out), by sign-up.
  static platform::value::Value ofClass(db::Connection& db, int64_t clazzId);
  // The institution's pupils whose pet name holds `filter` (a plain substring; "" for all),
  // once each, with `clazzNames`, the names of their classes.
  static platform::value::Value ofInstitution(db::Connection& db, int64_t institution,
                                              const std::string& filter);
  // The student map of one sign-up.
  static platform::value::Value ofSignUp(db::Connection& db, int64_t signUpId);

  // The parent's user id for a mobile number, made when no user has it; `name` names a new
  // one.
  static int64_t parentOf(db::Connection& db, const std::string& mobile, const std::string& name);
  // The parent's child of that pet name, made when there is none.
  static int64_t childOf(db::Connection& db, int64_t parent, const std::string& name,
                         const std::string& birthday, int64_t relation);
};

}  // namespace orvo::server::course
