/*
 * Passes trace lines to one process-wide sink, or to stderr as UTF-8 while none is set.
 */
#include "platform/debug/Trace.h"

#include <cstdio>

#include "platform/value/Utf.h"

namespace orvo::platform::debug {

namespace {
Trace::Sink& sink() {
  static Trace::Sink s;
  return s;
}
}  // namespace

void Trace::write(std::u16string_view line) {
  if (auto& s = sink()) {
    s(std::u16string(line));
    return;
  }
  std::string utf8 = value::toUtf8(line);
  std::fprintf(stderr, "%s\n", utf8.c_str());
}

void Trace::write(std::string_view utf8) { write(value::fromUtf8(utf8)); }

Trace::Sink Trace::setSink(Sink s) {
  Sink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

// The sink holds this, so the capture must stay where it was built until destroyed.
TraceCapture::TraceCapture() {
  previous_ = Trace::setSink([this](const std::u16string& line) {
    text_ += line;
    text_ += u'\n';
  });
}

// Nested captures must end in reverse order, as each restores the sink it found.
TraceCapture::~TraceCapture() { Trace::setSink(std::move(previous_)); }

}  // namespace orvo::platform::debug
