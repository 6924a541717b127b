#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::server::db {
class Connection;
class Statement;
}  // namespace orvo::server::db
namespace orvo::platform::value {
class Record;
}

namespace orvo::server::teach {

// The homework of the teachers' own libraries as the app reads it: LibraryTask maps {id,
// taskName, content_brief, fitAge, endAge (months), czy_name, createTime, myevalu_method
// (rich content)}.
class LibraryTasks {
 public:
  // The columns of a LibraryTask over library_tasks k, in the order put() reads them.
  static constexpr const char* kColumns =
      "k.id, k.taskName, k.content_brief, k.fitAge, k.endAge, k.czy_name, k.createTime,"
      " k.myevalu_method";
  static constexpr int kColumnCount = 8;

  // Sets the task's fields, read from kColumns starting at column `first`, on `task`.
  static void put(const db::Statement& q, int first, platform::value::Record& task);
  // The task of that id, or null.
  static platform::value::Value of(db::Connection& db, int64_t id);
  // A page of the library of `user` in `institutions`: the tasks whose name holds `name` (a
  // plain substring, "" for all) created before `bound` ("yyyy-MM-dd HH:mm:ss"), newest
  // first, as PageKey pages them.
  static platform::value::Value page(db::Connection& db, int64_t user,
                                     const std::vector<int64_t>& institutions,
                                     const std::u16string& name, const std::string& bound);
};

}  // namespace orvo::server::teach
