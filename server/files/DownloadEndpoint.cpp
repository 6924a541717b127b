/*
 * Answers a file request made by form post or by address. post and get differ only in how they
 * parse the fields and whether the path still needs percent-decoding; both hand over to answer.
 * That checks the fields, reads the session and proof tokens from the cookies, looks the file up
 * and tests access within one database callback, and sends the file after the callback has ended.
 */
#include "server/files/DownloadEndpoint.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "server/account/CodeProofs.h"
#include "server/db/Database.h"
#include "server/files/FileAccess.h"
#include "server/files/FileStore.h"
#include "server/http/FileResponse.h"
#include "server/http/Request.h"
#include "server/http/Response.h"
#include "server/http/UrlCoding.h"
#include "server/session/SessionStore.h"

namespace orvo::server::files {

namespace {

std::optional<int64_t> fileId(const std::string& text) {
  // Eighteen digits at most stay below the 64-bit limit of about 9.2e18, so stoll cannot overflow;
  // a sign or a space is refused as well.
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  return std::stoll(text);
}

}  // namespace

void DownloadEndpoint::post(const http::Request& req, http::Response& res) {
  const auto fields = http::FormFields::parse(req.body, true);
  if (!fields) {
    res.status = 400;
    return;
  }
  answer(req, *fields, true, res);
}

void DownloadEndpoint::get(const http::Request& req, http::Response& res) {
  const auto fields = http::FormFields::parse(req.query(), false);
  if (!fields) {
    res.status = 400;
    return;
  }
  answer(req, *fields, false, res);
}

void DownloadEndpoint::answer(const http::Request& req, const http::FormFields& fields,
                              bool pathIsEncoded, http::Response& res) {
  const std::string* auid = fields.find("auid");
  const std::string* path = fields.find("path");
  if ((auid == nullptr) == (path == nullptr)) {  // neither, or both
    res.status = 400;
    return;
  }
  std::optional<int64_t> id;
  std::optional<std::string> decodedPath;
  if (auid) {
    id = fileId(*auid);
  } else {
    decodedPath = pathIsEncoded ? http::UrlCoding::percentDecode(*path, false) : *path;
  }
  // Reached by an id that is not a plain number and by a path whose decoding failed.
  if (!id && !decodedPath) {
    res.status = 400;
    return;
  }
  const std::string token = session::SessionStore::tokenFromCookies(req.header("Cookie"));
  const std::string proof = session::SessionStore::tokenFromCookies(
      req.header("Cookie"), account::CodeProofs::kCookieName);
  std::optional<StoredFile> file;
  db_.readOrWrite([&](db::Connection& c) {
    // Starts each run of the callback with no file, so that nothing is carried over should it run
    // more than once.
    file.reset();
    const auto session = token.empty() ? std::nullopt : session::SessionStore::find(c, token);
    // A caller with neither a live session nor a proof leaves before any lookup, and the empty
    // `file` becomes the 404 below.
    if (!session && proof.empty()) return true;
    file = id ? files_.byId(c, *id) : files_.byPath(c, *decodedPath);
    if (file && !FileAccess::mayRead(c, session ? &*session : nullptr, proof, *file)) file.reset();
    return true;
  });
  if (!file || !http::FileResponse::send(req, res, file->path, file->contentType)) res.status = 404;
}

}  // namespace orvo::server::files
