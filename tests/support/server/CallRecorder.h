#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/rpc/MethodTable.h"

namespace orvo::tests {

// Records the remote calls a server answers, once each, in the order they arrive (a call that
// reads, as it ends; one that writes, as it starts on the writer): fill an
// InProcessServer's own method table with `install` and read `calls`. Each call is written
// "classPath.method" and, with its arguments, "classPath.method ARGS-AS-JSON"; the kinds of
// its arguments as the server received them are "classPath.method KIND,KIND,..." (int,
// double, text, bool, null, date, record, array, list, bytes, or the class path of another
// object).
class CallRecorder {
 public:
  // Copies the global methods into `table`, those named in `recorded` (class path, method
  // name) wrapped so that each call is recorded.
  void install(server::rpc::MethodTable& table,
               const std::vector<std::pair<std::u16string, std::u16string>>& recorded);
  // Wraps one method of `table` (added before) the same way.
  void record(server::rpc::MethodTable& table, std::u16string_view classPath,
              std::u16string_view methodName);

  std::vector<std::string> calls() const;
  std::vector<std::string> callsWithArguments() const;
  std::vector<std::string> callsWithKinds() const;
  void clear();

 private:
  struct Log {
    std::mutex mutex;
    struct Call {
      std::string name, json, kinds;
    };
    std::vector<Call> calls;
  };
  std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

}  // namespace orvo::tests
