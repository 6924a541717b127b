#include "support/server/CallRecorder.h"

#include <stdexcept>

#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Utf.h"

namespace orvo::tests {

void CallRecorder::install(server::rpc::MethodTable& table,
                           const std::vector<std::pair<std::u16string, std::u16string>>& recorded) {
  table = server::rpc::MethodTable::global();
  for (const auto& [classPath, method] : recorded) record(table, classPath, method);
}

void CallRecorder::record(server::rpc::MethodTable& table, std::u16string_view classPath,
                          std::u16string_view methodName) {
  const auto* found = table.find(classPath, methodName);
  if (!found) throw std::logic_error("no such method to record");
  server::rpc::MethodDeclaration wrapped = *found;
  const std::string name =
      platform::value::toUtf8(std::u16string(classPath) + u"." + std::u16string(methodName));
  wrapped.handler = [log = log_, name, inner = found->handler](server::rpc::CallContext& call,
                                                               const platform::value::Array& args) {
    const std::string json = platform::value::toUtf8(
        platform::value::toJson(platform::value::Value(platform::value::Array::make(args.items))));
    {
      std::lock_guard lock(log->mutex);
      log->calls.emplace_back(name, json);
    }
    return inner(call, args);
  };
  table.add(std::move(wrapped));
}

std::vector<std::string> CallRecorder::calls() const {
  std::lock_guard lock(log_->mutex);
  std::vector<std::string> out;
  for (const auto& [name, args] : log_->calls) out.push_back(name);
  return out;
}

std::vector<std::string> CallRecorder::callsWithArguments() const {
  std::lock_guard lock(log_->mutex);
  std::vector<std::string> out;
  for (const auto& [name, args] : log_->calls) out.push_back(name + " " + args);
  return out;
}

void CallRecorder::clear() {
  std::lock_guard lock(log_->mutex);
  log_->calls.clear();
}

}  // namespace orvo::tests
