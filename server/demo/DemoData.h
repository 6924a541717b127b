#pragma once

#include <string_view>

namespace orvo::server::db {
class Connection;
}
namespace orvo::server::account {
class AccountService;
}

namespace orvo::server::demo {

// The demo data --demo seeds: an institution with a manager and a teacher who sign in with
// the demo password, a dictionary, and the institution's course types, courses, classrooms,
// classes with their pupils and four weeks of lessons from the Monday of the week before the
// seeding week, dated by calendar days: three a day, published but for the last week, and
// an unpublished draft today, all taught by the demo teacher, and the lesson record of
// today's second lesson (the first stays without one); yesterday's last lesson recorded
// (two pupils rated, one absent, one not yet); the demo teacher's homework library of twelve
// (the tenth and eleventh newest of one second); a parent with two children in no class and one
// without children; a second institution without a manager, which a registering manager may take
// on; and an account without a teacher record or institution (the demo password too). Seeding again
// adds nothing; only the accounts' password follows the one given.
class DemoData {
 public:
  static constexpr long long kInstitutionId = 1;
  static constexpr long long kManagerId = 1;
  static constexpr long long kTeacherId = 2;
  static constexpr const char* kManagerMobile = "13800000001";
  static constexpr const char* kTeacherMobile = "13800000002";
  static constexpr long long kOpenInstitutionId = 2;
  static constexpr long long kNewcomerId = 3;
  static constexpr const char* kNewcomerMobile = "13800000003";
  static constexpr const char* kParentMobile = "15800000201";
  static constexpr const char* kChildlessMobile = "15800000202";

  // Without accounts (or with an empty password) the accounts get no password and cannot
  // sign in.
  static void seed(db::Connection& db, const account::AccountService* accounts = nullptr,
                   std::string_view password = {});
};

}  // namespace orvo::server::demo
