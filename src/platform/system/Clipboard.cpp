/*
 * Keeps one process-wide pointer to the installed clipboard, without owning it, and answers a
 * static in-memory clipboard while that pointer is null.
 */
#include "platform/system/Clipboard.h"

namespace orvo::platform::system {

namespace {

Clipboard*& installed() {
  static Clipboard* clipboard = nullptr;
  return clipboard;
}

}  // namespace

Clipboard& Clipboard::current() {
  static MemoryClipboard fallback;
  Clipboard* c = installed();
  return c != nullptr ? *c : fallback;
}

Clipboard* Clipboard::install(Clipboard* clipboard) {
  Clipboard* previous = installed();
  installed() = clipboard;
  return previous;
}

}  // namespace orvo::platform::system
