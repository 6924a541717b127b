#pragma once

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::demo {

// The demo data --demo seeds: an institution with a manager and a teacher. Seeding again
// changes nothing. Later features add their own rows here.
class DemoData {
 public:
  static constexpr long long kInstitutionId = 1;
  static constexpr long long kManagerId = 1;
  static constexpr long long kTeacherId = 2;

  static void seed(db::Connection& db);
};

}  // namespace orvo::server::demo
