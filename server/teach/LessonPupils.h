#pragma once

#include <cstdint>
#include <vector>

#include "platform/value/Value.h"
#include "server/teach/TeachingAccess.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::teach {

// The pupils of a lesson as the lesson pages read them: LessonPupil maps {baby_id, baby_name,
// baby_portrait, hasWork (homework given in this lesson), hasPerform (an entry or an absence
// recorded in it)}, the pupils signed up in the lesson's class and not taken out, once each,
// in sign-up order.
class LessonPupils {
 public:
  struct Select {
    bool unrecordedOnly = false;                 // only those without entry or absence
    const std::vector<int64_t>* only = nullptr;  // only these children
  };

  static platform::value::Value of(db::Connection& db, const TeachingAccess::Lesson& lesson,
                                   Select select);
};

}  // namespace orvo::server::teach
