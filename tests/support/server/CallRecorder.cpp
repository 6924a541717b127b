/*
 * Wraps server method handlers so that a test can see afterwards which calls were answered and
 * with what arguments. install fills a table from the global one and hands the chosen methods to
 * record, which swaps the handler for a closure that takes down the arguments, runs the original
 * and passes its answer or exception on. The closures and the recorder share one mutex-guarded
 * log, from which the reading methods build fresh lists.
 */
#include "support/server/CallRecorder.h"

#include <stdexcept>

#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"

namespace orvo::tests {

namespace {

std::string kindOf(const platform::value::Value& v) {
  using platform::value::Kind;
  switch (v.kind()) {
    case Kind::Int:
      return "int";
    case Kind::Double:
      return "double";
    case Kind::String:
      return "text";
    case Kind::Boolean:
      return "bool";
    case Kind::Undefined:
    case Kind::Null:
      return "null";
    case Kind::Date:
      return "date";
    case Kind::Record:
      return "record";
    case Kind::Array:
      return "array";
    case Kind::Bytes:
      return "bytes";
    case Kind::Instance:
      // A list is an instance too, so it has to be recognised before the class path is used as the
      // kind.
      if (server::rpc::ArrayCollection::itemsOf(v)) return "list";
      return platform::value::toUtf8(v.asInstance()->classPath());
    default:
      return "other";
  }
}

}  // namespace

void CallRecorder::install(server::rpc::MethodTable& table,
                           const std::vector<std::pair<std::u16string, std::u16string>>& recorded) {
  // This replaces whatever the table held, so methods of the test's own have to be added after
  // install.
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
  // The closure holds its own share of the log and copies of the name and the original handler, so
  // it does not need the recorder to stay alive.
  wrapped.handler = [log = log_, name, inner = found->handler](server::rpc::CallContext& call,
                                                               const platform::value::Array& args) {
    const std::string json = platform::value::toUtf8(
        platform::value::toJson(platform::value::Value(platform::value::Array::make(args.items))));
    // An int and a text give "int,text"; no arguments give an empty string, which callsWithKinds
    // shows as the name and a trailing space.
    std::string kinds;
    for (const auto& v : args.items) kinds += (kinds.empty() ? "" : ",") + kindOf(v);
    const auto keep = [&] {
      std::lock_guard lock(log->mutex);
      log->calls.push_back({name, json, kinds});
    };
    // A call on the writer runs once; one on a read connection runs again on the writer once
    // it wants to write, and only the attempt that counts is recorded.
    const bool once = call.db().writable();
    if (once) keep();
    server::rpc::CallAnswer answer;
    try {
      answer = inner(call, args);
    } catch (...) {
      // A call that throws is recorded as well, unless it was a read attempt that wants to write
      // and so runs again.
      if (!once && !call.db().writeWanted()) keep();
      throw;
    }
    if (!once && !call.db().writeWanted()) keep();
    return answer;
  };
  table.add(std::move(wrapped));
}

std::vector<std::string> CallRecorder::calls() const {
  std::lock_guard lock(log_->mutex);
  std::vector<std::string> out;
  for (const auto& call : log_->calls) out.push_back(call.name);
  return out;
}

std::vector<std::string> CallRecorder::callsWithArguments() const {
  std::lock_guard lock(log_->mutex);
  std::vector<std::string> out;
  for (const auto& call : log_->calls) out.push_back(call.name + " " + call.json);
  return out;
}

std::vector<std::string> CallRecorder::callsWithKinds() const {
  std::lock_guard lock(log_->mutex);
  std::vector<std::string> out;
  for (const auto& call : log_->calls) out.push_back(call.name + " " + call.kinds);
  return out;
}

void CallRecorder::clear() {
  std::lock_guard lock(log_->mutex);
  log_->calls.clear();
}

}  // namespace orvo::tests
