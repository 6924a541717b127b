#pragma once

#include <optional>
#include <string>

#include "platform/value/Value.h"

namespace orvo::server::teach {

// The page keys of the teaching lists that come newest first, page by page: each next page is
// asked for with a time of the last row shown, and holds what is older. Times are kept as
// "yyyy-MM-dd HH:mm:ss" texts in the server's local time, so that they sort as texts.
class PageKey {
 public:
  // Rows a page holds at least, unless fewer are left. A page also holds the rows of the same
  // second as its last one, so that the next page, bounded by that second, misses none.
  static constexpr int kPageSize = 10;

  // The bound as the stored times read: the app's text "yyyy-MM-dd HH:mm:ss", or a date in
  // local time (years 1970 to 9999); nullopt for anything else.
  static std::optional<std::string> bound(const platform::value::Value& key);
  // A stored time as a date value; null for a text that is no such time.
  static platform::value::Value dateOf(const std::string& stored);
};

}  // namespace orvo::server::teach
