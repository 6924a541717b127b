/*
 * Activates a pending manager application from the operator's side. run() checks that the file
 * exists, migrates it and wraps approve() in a transaction; approve() goes from the typed number
 * to the account's pending membership, then to its institution, and changes the state last. Each
 * refusal returns before that write, with its reason as the message.
 */
#include "server/account/ManagerApproval.h"

#include "server/account/AccountService.h"
#include "server/account/Institutions.h"
#include "server/db/Database.h"
#include "server/db/Migrator.h"
#include "server/db/Schema.h"
#include "server/session/Session.h"

namespace orvo::server::account {

ManagerApproval::Outcome ManagerApproval::approve(db::Connection& db, std::string_view typed) {
  const std::string mobile = AccountService::normalizeMobile(typed);
  if (mobile.empty()) return {false, "not a mobile number"};
  // One call handles one application, the oldest: with memberships 4 and 9 pending, 4 is examined
  // and 9 is left as it is.
  auto q = db.prepare(
      "SELECT m.id, m.institution_id FROM memberships m JOIN users u ON u.id = m.user_id"
      " WHERE u.mobile = ? AND m.role = ? AND m.state = '未审核' ORDER BY m.id LIMIT 1");
  q.bind(1, mobile).bind(2, session::Membership::kManager);
  if (!q.step()) return {false, "no pending manager application of " + mobile};
  const int64_t membership = q.int64(0);
  const auto institution = Institutions::find(db, q.int64(1));
  if (!institution) return {false, "no pending manager application of " + mobile};
  // Checked at approval time, since another manager may have become active after this application
  // was made.
  if (institution->managerId != 0) return {false, institution->name + " has a manager already"};
  db.prepare("UPDATE memberships SET state = ? WHERE id = ?")
      .bind(1, session::Membership::kActive)
      .bind(2, membership)
      .run();
  return {true, mobile + " now manages " + institution->name};
}

ManagerApproval::Outcome ManagerApproval::run(const std::filesystem::path& database,
                                              std::string_view mobile) {
  std::error_code error;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!std::filesystem::is_regular_file(database, error))
    return {false, "no database at " + database.string()};
  db::Database db(database);
  db::Migrator::migrate(db, db::Schema::steps());
  Outcome outcome;
  db.transaction([&](db::Connection& c) { outcome = approve(c, mobile); });
  return outcome;
}

}  // namespace orvo::server::account
