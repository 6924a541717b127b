#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvo::platform::debug {

// The runtime's debug trace: one line per diagnostic, no levels. It goes to stderr unless a
// sink is installed (tests capture it). Never write a password, digest, token or request
// body here.
class Trace {
 public:
  using Sink = std::function<void(const std::u16string& line)>;

  static void write(std::u16string_view line);
  static void write(std::string_view utf8);
  static void write(const char* utf8) { write(std::string_view(utf8)); }
  // Installs a sink and answers the previous one; an empty sink restores stderr.
  static Sink setSink(Sink sink);
};

// Captures trace lines while alive and restores the previous sink afterwards.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::u16string& text() const { return text_; }
  bool contains(std::u16string_view part) const {
    return text_.find(part) != std::u16string::npos;
  }

 private:
  std::u16string text_;
  Trace::Sink previous_;
};

}  // namespace orvo::platform::debug
