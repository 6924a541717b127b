#pragma once

#include <map>
#include <string>
#include <vector>

#include "ServerHarness.h"

// One device's app against a ServerHarness: the cookies the server gave it go back with every
// later call.
class CallClient {
 public:
  explicit CallClient(ServerHarness& harness) : harness_(harness) {}

  // `auid` is the envelope's record id (an entity record's own call).
  calls::Reply call(const std::u16string& classPath, const std::u16string& method,
                    std::vector<orvo::platform::value::Value> args, int64_t auid = 0);
  // The login call as the app sends it, with the harness's login salt.
  calls::Reply login(const std::string& mobile, const std::string& password);

  std::map<std::string, std::string> cookies;
  std::vector<std::string> setCookies;

 private:
  ServerHarness& harness_;
};
