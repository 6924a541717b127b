#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::intelligent {

// The two ability lists of the course editor: the abilities a course trains (the reaction
// list) and the effects it aims at (the target list), each a list of named groups of
// abilities. A course keeps its choices per group by the group's position in its list, so a
// group keeps its position for good and a new one goes last.
class AbilityLists {
 public:
  static constexpr std::string_view kReaction = "reaction";
  static constexpr std::string_view kTarget = "target";

  // The list as the editor reads it: [{name, children [{auid, name}]}], groups by position,
  // abilities by id.
  static platform::value::Value groups(db::Connection& db, std::string_view list);
  // Appends a group with its abilities at the end of the list.
  static void appendGroup(db::Connection& db, std::string_view list, const std::string& name,
                          const std::vector<std::string>& abilities);
};

}  // namespace orvo::server::intelligent
