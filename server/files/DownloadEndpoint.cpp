#include "server/files/DownloadEndpoint.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/http/FileResponse.h"
#include "server/http/UrlCoding.h"

namespace orvo::server::files {

namespace {

std::optional<int64_t> fileId(const std::string& text) {
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  return std::stoll(text);
}

}  // namespace

void DownloadEndpoint::post(const httplib::Request& req, httplib::Response& res) {
  const auto fields = http::FormFields::parse(req.body, true);
  if (!fields) {
    res.status = 400;
    return;
  }
  answer(*fields, true, res);
}

void DownloadEndpoint::get(const httplib::Request& req, httplib::Response& res) {
  const auto fields = http::FormFields::parse(http::UrlCoding::queryOf(req.target), false);
  if (!fields) {
    res.status = 400;
    return;
  }
  answer(*fields, false, res);
}

void DownloadEndpoint::answer(const http::FormFields& fields, bool pathIsEncoded,
                              httplib::Response& res) {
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
  if (!id && !decodedPath) {
    res.status = 400;
    return;
  }
  std::optional<StoredFile> file;
  db_.transaction(
      [&](db::Connection& c) { file = id ? files_.byId(c, *id) : files_.byPath(c, *decodedPath); });
  if (!file || !http::FileResponse::send(res, file->path, file->contentType)) {
    res.status = 404;
    return;
  }
  // The status stays unset: the HTTP layer answers 200, or 206 for a byte range.
}

}  // namespace orvo::server::files
