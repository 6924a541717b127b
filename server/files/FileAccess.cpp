/*
 * Decides whether a caller may read a file that was already looked up. Without a session the proof
 * token alone counts; with one the token is ignored and the file's row is weighed against the
 * user's id and memberships.
 */
#include "server/files/FileAccess.h"

#include <ctime>

#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/security/Secrets.h"
#include "server/session/Session.h"

namespace orvo::server::files {

namespace {

bool uploadedUnderProof(db::Connection& db, std::string_view proofToken, int64_t fileId) {
  auto query = db.prepare(
      "SELECT 1 FROM files f JOIN code_proofs p ON p.id = f.proof_id"
      " WHERE f.id = ? AND p.token_digest = ? AND p.used = 0 AND p.expires_at > ?");
  // The table holds a digest of the token, so the cookie's token is hashed before the comparison.
  query.bind(1, fileId)
      .bind(2, security::Secrets::sha256Hex(proofToken))
      .bind(3, static_cast<int64_t>(std::time(nullptr)));
  return query.step();
}

}  // namespace

bool FileAccess::mayRead(db::Connection& db, const session::Session* maybeSession,
                         std::string_view proofToken, const StoredFile& file) {
  if (!maybeSession)
    return file.id != 0 && !proofToken.empty() && uploadedUnderProof(db, proofToken, file.id);
  const session::Session& session = *maybeSession;
  if (file.id == 0) return !file.inUploads;
  // Only the reader's membership must be active; the uploader's may be in any state. A row without
  // an owner matches no owner test, so a signed-in user reads it only as a logo.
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
