#pragma once

#include <string_view>

namespace orvo::server::db {
class Connection;
}
namespace orvo::server::account {
class AccountService;
}
namespace orvo::server::files {
class FileStore;
}

namespace orvo::server::demo {

// The demo data --demo seeds: an institution with a manager and two teachers who sign in with
// the demo password, a dictionary, the course editor's ability lists, and the institution's
// course types, courses (published, never published and unpublished again; the first with
// two pictures in its brief when a file store is given), classrooms, classes with their pupils
// (and a class with a course and no pupils, one with neither) and four weeks of lessons from
// the Monday of the week before the seeding week, dated by calendar days: three a day,
// published but for the last week, and an unpublished draft today, all taught by the first
// demo teacher, and the lesson record of today's second lesson (the first stays without
// one); classrooms without time slots, with one and with five; teachers awaiting review (one
// whose courses overflow a line), rejected and departed, none of whom signs in; a second
// institution without a manager, which a registering manager may take on; an account without
// a teacher record or institution (the demo password too); the first demo teacher's rating
// and further stores around that teacher (an active and a pending membership, a store to
// apply to, a store with a pending manager application), whose managers have no password.
// Seeding again adds nothing; only the accounts' password follows the one given.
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
  // The second teacher; its id follows the pupils' parents', so it is found by its number.
  static constexpr const char* kSecondTeacherMobile = "13800000004";
  static constexpr const char* kSecondTeacherName = "演示老师二";
  static constexpr const char* kClassWithoutCourses = "书法兴趣班";

  // Without accounts (or with an empty password) the accounts get no password and cannot
  // sign in.
  static void seed(db::Connection& db, const account::AccountService* accounts = nullptr,
                   std::string_view password = {}, files::FileStore* files = nullptr);
};

}  // namespace orvo::server::demo
