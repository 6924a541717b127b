#pragma once

#include <cstdint>
#include <optional>

namespace orvo::server::db {
class Connection;
}
namespace orvo::server::session {
struct Session;
}

namespace orvo::server::files {

struct StoredFile;

// Who may read a server file. A signed-in user reads a file they uploaded, a file uploaded by
// a member of an institution in which they hold an active membership (the pictures of that
// institution's records), and any institution's logo. A file the files table does not list
// (the server's own pictures) is readable by every signed-in user, except in the upload
// folder, where every file has a row: one without is nobody's.
class FileAccess {
 public:
  static bool mayRead(db::Connection& db, const session::Session& session, const StoredFile& file);
};

}  // namespace orvo::server::files
