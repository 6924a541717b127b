#include "server/http/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace orvo::server::http {

namespace {

using Clock = std::chrono::steady_clock;

struct ThreadRequest {
  std::optional<Clock::time_point> start;
  std::string call;
};

ThreadRequest& current() {
  thread_local ThreadRequest request;
  return request;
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

void RequestLog::begin() {
  current().start = Clock::now();
  current().call.clear();
}

void RequestLog::nameCall(std::string_view name) { current().call = printable(name); }

void RequestLog::requestDone(std::string_view method, std::string_view path, int status) {
  ThreadRequest& request = current();
  std::string line = timestamp() + " " + printable(method) + " " + printable(path);
  if (!request.call.empty()) line += " " + request.call;
  line += " " + std::to_string(status);
  if (request.start) {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *request.start)
            .count();
    char took[32];
    std::snprintf(took, sizeof took, " %.1fms", static_cast<double>(micros) / 1000.0);
    line += took;
  }
  request = {};
  emit(line);
}

void RequestLog::note(std::string_view text) { emit(timestamp() + " " + std::string(text)); }

std::string RequestLog::printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, kMaxFieldLength)) {
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
  }
  if (text.size() > kMaxFieldLength) out += "...";
  return out;
}

void RequestLog::emit(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (sink_) {
    sink_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace orvo::server::http
