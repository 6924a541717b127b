#pragma once

#include "server/http/FormFields.h"

namespace orvo::server::db {
class Database;
}
namespace orvo::server::http {
struct Request;
struct Response;
}  // namespace orvo::server::http

namespace orvo::server::files {

class FileStore;

// Server file requests: POST /download with the form fields `auid` (a file id) or `path`,
// and the address form GET /download?...&auid=ID or &path=PATH. `loginuid` is ignored: the
// caller is the one its session cookie names, and only files it may read are answered (see
// FileAccess; a registering client's proof cookie stands in for a session there). The form
// post's path is percent-encoded under the form encoding, so it is decoded twice (the form,
// then the path); the address form's query is decoded once and "+" stays "+". A path is confined to the file folder (no "..", absolute path, NUL or backslash
// once decoded). Answers 400 for a malformed request and 404 without a session or for a file
// that is not there or not the caller's to read (which are not told apart, so that counting
// ids up learns nothing); byte ranges are served (206).
class DownloadEndpoint {
 public:
  DownloadEndpoint(db::Database& db, FileStore& files) : db_(db), files_(files) {}

  void post(const http::Request& req, http::Response& res);
  void get(const http::Request& req, http::Response& res);

 private:
  void answer(const http::Request& req, const http::FormFields& fields, bool pathIsEncoded,
              http::Response& res);

  db::Database& db_;
  FileStore& files_;
};

}  // namespace orvo::server::files
