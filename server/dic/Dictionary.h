#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::dic {

// The server's dictionary of labels: named tables from id to label. Its version is a whole
// number that grows with every change of a table; a client keeps the version it was last
// sent and gets back only the tables that changed since.
class Dictionary {
 public:
  using Entries = std::vector<std::pair<int64_t, std::string>>;

  // The current version; 0 while the dictionary is empty.
  static int64_t version(db::Connection& db);
  // Whether the table has an entry of that id.
  static bool hasEntry(db::Connection& db, const std::string& table, int64_t id);
  // Replaces a table whole and moves the dictionary to a new version.
  static void putTable(db::Connection& db, const std::string& name, const Entries& entries);
  // The change since `clientVersion` as the app reads it: {version, data: {table: {id text:
  // label}}} with every table newer than that version, or null when none is. A version that
  // is not a whole number (an app that has none sends an empty record) gets every table.
  static platform::value::Value delta(db::Connection& db,
                                      const platform::value::Value& clientVersion);
};

}  // namespace orvo::server::dic
