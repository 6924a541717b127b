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
  // The children ever signed up in the institution whose pet name holds `filter` (a plain
  // substring; "" for all), once each, with `clazzNames`, the names of the classes they are
  // in now (none for a child taken out of every class), and `money`, the sum of their
  // sign-ups' amounts.
  static platform::value::Value ofInstitution(db::Connection& db, int64_t institution,
                                              const std::string& filter);
  // The child of that id if its parent's mobile number is `mobile`, as the sign-up form's
  // lookup reads it: {bname, name (the parent's), birthday ("yyyy-MM-dd"), uid (the
  // parent's id), portrait, relation_id}; null otherwise.
  static platform::value::Value childOfParent(db::Connection& db, const std::string& mobile,
                                              int64_t childId);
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
