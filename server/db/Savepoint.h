#pragma once

#include "server/db/Database.h"

namespace orvo::server::db {

// A step inside a transaction that can be undone alone. Steps nest. A step left open when
// it goes out of scope (an exception on its way out) is undone as well, quietly: the
// transaction around it is rolled back anyway.
class Savepoint {
 public:
  explicit Savepoint(Connection& db);
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;

  // Keeps what was written since the step began: it stays part of the transaction.
  void keep();
  // Rolls back what was written since the step began; throws DatabaseError when it cannot,
  // which fails the call (and so rolls back the whole transaction).
  void undo();

 private:
  Connection& db_;
  bool open_ = true;
};

}  // namespace orvo::server::db
