#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::teach {

// The five rating scales of a performance entry, in the rating panel's order: the entry's
// key, the server dictionary its ids come from and the caption the history shows.
class PerformScales {
 public:
  struct Scale {
    const char16_t* key;
    const char* dictionary;
    const char* caption;
  };
  // One option of a scale as the history shows it: its label and its place in the
  // dictionary, counted from 1 in id order.
  struct Option {
    std::string label;
    int level = 0;
  };

  static constexpr size_t kCount = 5;
  static const std::array<Scale, kCount>& all();

  // Whether the scale's dictionary has an entry of that id.
  static bool hasEntry(db::Connection& db, const Scale& scale, int64_t id);
  // The scale's options by id.
  static std::map<int64_t, Option> options(db::Connection& db, const Scale& scale);
};

}  // namespace orvo::server::teach
