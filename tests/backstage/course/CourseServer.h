#pragma once

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "support/server/CallRecorder.h"
#include "support/server/InProcessServer.h"
#include "support/server/Reply.h"

namespace orvo::plim::backstage::course::test {

using tests::Reply;

// A list (the app's list type) of the items.
platform::value::Value listOf(std::initializer_list<platform::value::Value> items);

// A tavelo-server with the demo data, the app signed in as the demo manager (the user
// service holds the signed-in user) with the entities' DAOs unloaded, as at the start of a
// run. The entities' own calls and the generic data calls are recorded. A test method,
// "orvo.plim.backstage.course.CoursePlan.shortRecord", answers the first lesson of the
// institution as a record array one joined value short.
class CourseServer {
 public:
  CourseServer();
  ~CourseServer();

  bool wait(const Reply& reply) {
    return server.runUntil([&] { return reply.arrived(); });
  }
  void settle() { server.settle(); }
  std::vector<std::string> rows(const std::string& sql, int columns) {
    return server.rows(sql, columns);
  }
  // Signs the app in as another demo account, the user service holding it.
  void signInAs(const char* mobile);

  tests::CallRecorder recorder;
  tests::InProcessServer server;
};

}  // namespace orvo::plim::backstage::course::test
