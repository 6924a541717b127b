#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::account {

// An institution with who manages it, as registration and the institution search see it.
struct Institution {
  int64_t id = 0;
  std::string name;
  int64_t logo = 0;              // a server file id, 0 for none
  int64_t managerId = 0;         // the user of its active manager membership; 0: none
  int64_t pendingManagerId = 0;  // the user whose manager application pends; 0: none
};

// The store record the app's institution form yields, as far as the server takes it.
struct StoreFields {
  std::string name;  // trimmed of spaces
  std::string telephone;
  std::string address;
  std::string briefAddress;
  std::string profile;
  int64_t logo = 0;  // the file id when the record's "logo" is a whole number above 0

  // From the record's keys; a key that is missing or not a text reads as "".
  static StoreFields of(const platform::value::Value& record);
};

class Institutions {
 public:
  // Which institutions a search answers.
  enum class Managed {
    Any,
    WithManager,  // with an active manager: the ones a teacher may join
    Open,         // with neither manager nor pending manager application: a manager's
  };

  Institutions() = delete;

  // An institution id as the app sends it (a text of digits, or a whole number); nullopt
  // otherwise.
  static std::optional<int64_t> idOf(const platform::value::Value& v);
  static std::optional<Institution> find(db::Connection& db, int64_t id);
  // The institutions whose name contains `filter` as plain text ("" for all), by id.
  static std::vector<Institution> search(db::Connection& db, std::string_view filter,
                                         Managed managed);
  // Whether an institution other than `except` is named `name`.
  static bool nameTaken(db::Connection& db, std::string_view name, int64_t except = 0);
  // Why a new store may not be opened as described: no name, a name another institution
  // has, or no logo of the applicant's own (`logoIsOwn` says whether a file id is one);
  // nullopt when it may.
  static std::optional<std::u16string> refuseNewStore(
      db::Connection& db, const StoreFields& store, const std::function<bool(int64_t)>& logoIsOwn);
  // Adds a store; answers its id.
  static int64_t create(db::Connection& db, const StoreFields& store);

  // The app's OrgRecord: id (text), name, logo, manager_id (0: none) and apply_manager_id
  // while an application pends.
  static platform::value::Value record(const Institution& institution);
};

}  // namespace orvo::server::account
