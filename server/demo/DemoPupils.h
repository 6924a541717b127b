#pragma once

#include <ctime>

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::demo {

// What the demo teacher's students tab and pupil pages show, on top of DemoData's school and
// library: the pupils' portraits (placeholders DemoPortraits turns into pictures of the cloud
// store; one pupil the default portrait's path) and one
// pupil without a birthday; the teacher's mark on the first pupil and note on the second; the
// first pupil's twelve homework a week apart from the library, the newest without attempts,
// the next with three, the third remarked, the others with one attempt each; and the parents'
// addresses as the address wheels write them (one of three parts, one of 上海). Seeding again
// adds nothing.
class DemoPupils {
 public:
  static constexpr const char* kDefaultPortrait = "images/register/head.png";
  static constexpr const char* kAddress = "浙江省/杭州市/西湖区";
  static constexpr const char* kShanghaiAddress = "上海/上海市/长宁区";

  static void seed(db::Connection& db, std::time_t now);
};

}  // namespace orvo::server::demo
