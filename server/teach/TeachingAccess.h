#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/value/Value.h"
#include "server/rpc/CallAnswer.h"

namespace orvo::server::rpc {
class CallContext;
}

namespace orvo::server::teach {

// The checks of the teaching calls. The ids a call names are taken only for what the
// signed-in session may reach: the user id must be the signed-in user's, the institution one
// of theirs with an active membership, lessons, lesson records and pupils of such an
// institution. A failed check is the error answer the call gives (its transaction then rolls
// back); the app's wire stays as it is, the ids are only checked.
class TeachingAccess {
 public:
  // A lesson as the teaching calls read it.
  struct Lesson {
    int64_t id = 0;
    int64_t institution = 0;
    int64_t course = 0;  // class_id: the lesson's course
    int64_t clazz = 0;   // clazz_id: the lesson's class of pupils
  };
  // A lesson record with what the entries check against it.
  struct LessonRecord {
    int64_t id = 0;
    int64_t lesson = 0;
    std::u16string good, bad, other;
  };

  // Refuses a user id that is not the signed-in user's.
  static std::optional<rpc::CallAnswer> checkUser(rpc::CallContext& call,
                                                  const platform::value::Value& userId);
  // The institution `orgId` names (an integer or a text of digits), when the session is
  // active in it.
  static std::variant<int64_t, rpc::CallAnswer> institution(rpc::CallContext& call,
                                                            const platform::value::Value& orgId);
  // The lesson of that id, when it belongs to an institution the session is active in.
  static std::variant<Lesson, rpc::CallAnswer> lesson(rpc::CallContext& call,
                                                      const platform::value::Value& id);
  // The lesson of that id for a call that names the signed-in user as `userId` and, unless
  // `orgId` is null, the lesson's institution as `orgId`.
  static std::variant<Lesson, rpc::CallAnswer> lessonOf(rpc::CallContext& call,
                                                        const platform::value::Value& id,
                                                        const platform::value::Value& userId,
                                                        const platform::value::Value* orgId);
  // The lesson record of that id, when it belongs to `institution`.
  static std::variant<LessonRecord, rpc::CallAnswer> lessonRecord(rpc::CallContext& call,
                                                                  const platform::value::Value& id,
                                                                  int64_t institution);
  // The record of the lesson, or nullopt while it has none.
  static std::optional<LessonRecord> recordOfLesson(rpc::CallContext& call, int64_t lesson);

  // The pupils of a list of LessonPupil maps ({baby_id, ...}), once each in list order, when
  // each is signed up in `institution` (now or before). At most kMaxPupils.
  static constexpr size_t kMaxPupils = 500;
  static std::variant<std::vector<int64_t>, rpc::CallAnswer> pupils(
      rpc::CallContext& call, const platform::value::Value& babys, int64_t institution);
  // Whether every pupil is signed up in the lesson's class and not taken out.
  static bool allInClass(rpc::CallContext& call, const Lesson& lesson,
                         const std::vector<int64_t>& pupils);
  // Whether the child is signed up in the institution, now or before.
  static bool pupilOf(rpc::CallContext& call, int64_t pupil, int64_t institution);
};

}  // namespace orvo::server::teach
