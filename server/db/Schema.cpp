#include "server/db/Schema.h"

namespace orvo::server::db {

namespace {

// Times are seconds since 1970 UTC.
constexpr Migration kSteps[] = {
    {1, "accounts, institutions and sessions",
     R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  mobile TEXT UNIQUE,
  name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE institutions (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
-- role: 'manager' or 'teacher'; state: the membership state text ('正常' is active).
CREATE TABLE memberships (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  institution_id INTEGER NOT NULL REFERENCES institutions(id) ON DELETE CASCADE,
  role TEXT NOT NULL,
  state TEXT NOT NULL,
  PRIMARY KEY (user_id, institution_id)
);
CREATE INDEX memberships_by_institution ON memberships(institution_id);
-- Only a digest of each token is kept: the file alone does not let anyone in.
CREATE TABLE sessions (
  token_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_by_user ON sessions(user_id);
)sql"},
    {2, "files kept by the server",
     R"sql(
-- stored_name: the file's path inside the server's file folder.
CREATE TABLE files (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  stored_name TEXT NOT NULL UNIQUE,
  content_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  owner_user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL
);
)sql"},
    {3, "folder labels of uploaded files",
     R"sql(
-- label: the folder the app filed the upload under; a name to show, never a path.
ALTER TABLE files ADD COLUMN label TEXT NOT NULL DEFAULT '';
)sql"},
};

}  // namespace

std::span<const Migration> Schema::steps() { return kSteps; }

}  // namespace orvo::server::db
