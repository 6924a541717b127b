#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/value/Value.h"
#include "server/rpc/CallAnswer.h"

namespace orvo::server::rpc {
class CallContext;
}

namespace orvo::server::teach {

// The checks of the calls on the teacher's pupils, their marks, notes and homework. A pupil
// is a child signed up, and not taken out, in a class of the signed-in user's current
// institution: the one the sign-in names (the user's default institution while the user still
// belongs to it, else the first one joined), with an active membership. A failed check is the
// call's error answer; marks, notes and tasks of other teachers are refused the same way.
class PupilAccess {
 public:
  // The signed-in user's current institution, when the membership in it is active.
  static std::variant<int64_t, rpc::CallAnswer> currentInstitution(rpc::CallContext& call);
  // The pupil `babyId` names, for a call that names the signed-in user as `userId`: its id,
  // with the current institution.
  struct Pupil {
    int64_t id = 0;
    int64_t institution = 0;
  };
  static std::variant<Pupil, rpc::CallAnswer> pupil(rpc::CallContext& call,
                                                    const platform::value::Value& babyId,
                                                    const platform::value::Value& userId);
  // Whether the child is a pupil of `institution`.
  static bool isPupil(rpc::CallContext& call, int64_t child, int64_t institution);

  // A pupil's homework of the signed-in user's, in an institution the session is active in:
  // its id and whether it has been remarked.
  struct Task {
    int64_t id = 0;
    bool remarked = false;
  };
  static std::variant<Task, rpc::CallAnswer> ownTask(rpc::CallContext& call,
                                                     const platform::value::Value& id);
};

}  // namespace orvo::server::teach
