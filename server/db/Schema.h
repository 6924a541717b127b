#pragma once

#include <span>

#include "server/db/Migrator.h"

namespace orvo::server::db {

// The server's schema, step by step. Later features append their steps to the list in
// Schema.cpp.
class Schema {
 public:
  static std::span<const Migration> steps();
};

}  // namespace orvo::server::db
