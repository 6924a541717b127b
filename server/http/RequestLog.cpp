/*
 * Builds one line of text per request or notice and hands it to the sink under a lock. The name of
 * a remote call waits apart from that, in a slot of the calling thread: nameCall fills it, and
 * takeCallName must run on the same thread to get it back.
 */
#include "server/http/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace orvo::server::http {

namespace {

std::string& currentCall() {
  thread_local std::string call;
  return call;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

constexpr size_t kMaxFieldLength = 160;

}  // namespace

RequestLog::RequestLog(Sink sink) : sink_(std::move(sink)) {}

void RequestLog::nameCall(std::string_view name) { currentCall() = printable(name); }

// Emptying the slot keeps a later request on this thread from being logged under this name.
std::string RequestLog::takeCallName() { return std::exchange(currentCall(), {}); }

void RequestLog::requestDone(std::string_view method, std::string_view path, std::string_view call,
                             int status, std::chrono::steady_clock::duration took) {
  std::string line = timestamp() + " " + printable(method) + " " + printable(path);
  if (!call.empty()) line += " " + printable(call);
  line += " " + std::to_string(status);
  // 1234 microseconds come out as 1.2ms.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  char text[32];
  std::snprintf(text, sizeof text, " %.1fms", static_cast<double>(micros) / 1000.0);
  line += text;
  emit(line);
}

void RequestLog::note(std::string_view text) { emit(timestamp() + " " + std::string(text)); }

std::string RequestLog::printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, kMaxFieldLength)) {
    // Where char is signed, bytes from 0x80 up are negative; without the cast they would count as
    // controls, and UTF-8 text would be lost.
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
  }
  if (text.size() > kMaxFieldLength) out += "...";
  return out;
}

void RequestLog::emit(const std::string& line) {
  // The sink runs with the lock held, so it must not log through this object itself.
  std::lock_guard lock(mutex_);
  if (sink_) {
    sink_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace orvo::server::http
