#pragma once

#include <cstdint>
#include <string_view>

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
// A client registering before it has an account reads what it uploaded under its code's
// proof (the new store's logo) while that proof is good.
class FileAccess {
 public:
  // `session`: who is signed in, or null; `proofToken`: the token of the caller's proof
  // cookie, or empty.
  static bool mayRead(db::Connection& db, const session::Session* session,
                      std::string_view proofToken, const StoredFile& file);
};

}  // namespace orvo::server::files
