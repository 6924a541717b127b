#pragma once

#include <cstdint>
#include <string>

#include "platform/value/Value.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::account {

// The teachers of an institution as its manager reviews them: one row per teacher membership,
// in any state. A row (the app's TeacherRow) is {id (the teacher's user id), torg_id (the
// membership's id), name, phonenum, school, sex (1 female), birthday (a date, or null),
// portrait (a cloud key, or null), course, profile, state (the membership state word)}.
class Teachers {
 public:
  Teachers() = delete;

  // The rows whose name holds `filter` as plain text ("" for all), in the order the teachers
  // joined.
  static platform::value::Value rows(db::Connection& db, int64_t institution,
                                     const std::string& filter);
  // How many teachers of the institution are active.
  static int64_t activeCount(db::Connection& db, int64_t institution);
};

}  // namespace orvo::server::account
