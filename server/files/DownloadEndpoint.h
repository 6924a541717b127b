#pragma once

#include "server/http/FormFields.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace orvo::server::db {
class Database;
}

namespace orvo::server::files {

class FileStore;

// Server file requests: POST /download with the form fields `auid` (a file id) or `path`,
// and the address form GET /download?...&auid=ID or &path=PATH. `loginuid` is ignored.
// The form post's path is percent-encoded under the form encoding, so it is decoded twice
// (the form, then the path); the address form's query is decoded once and "+" stays "+".
// A path is confined to the file folder (no "..", absolute path, NUL or backslash once
// decoded). Answers 400 for a malformed request, 404 for a file that is not there.
class DownloadEndpoint {
 public:
  DownloadEndpoint(db::Database& db, FileStore& files) : db_(db), files_(files) {}

  void post(const httplib::Request& req, httplib::Response& res);
  void get(const httplib::Request& req, httplib::Response& res);

 private:
  void answer(const http::FormFields& fields, bool pathIsEncoded, httplib::Response& res);

  db::Database& db_;
  FileStore& files_;
};

}  // namespace orvo::server::files
