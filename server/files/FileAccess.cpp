#include "server/files/FileAccess.h"

#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/session/Session.h"

namespace orvo::server::files {

bool FileAccess::mayRead(db::Connection& db, const session::Session& session,
                         const StoredFile& file) {
  if (file.id == 0) return !file.inUploads;
  auto query = db.prepare(
      "SELECT 1 FROM files f WHERE f.id = ?1 AND ("
      "  f.owner_user_id = ?2"
      "  OR EXISTS (SELECT 1 FROM institutions i WHERE i.logo = f.id)"
      "  OR EXISTS (SELECT 1 FROM memberships mine JOIN memberships theirs"
      "             ON theirs.institution_id = mine.institution_id"
      "             WHERE mine.user_id = ?2 AND mine.state = ?3"
      "               AND theirs.user_id = f.owner_user_id))");
  query.bind(1, file.id).bind(2, session.userId).bind(3, std::string(session::Membership::kActive));
  return query.step();
}

}  // namespace orvo::server::files
