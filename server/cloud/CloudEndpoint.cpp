/*
 * Turns HTTP requests into CloudStore calls and the store's answers into status codes and bodies.
 * Uploads pass a chain of checks before anything is stored; reads take the key from the path and
 * either stream the object or ask for a thumbnail. The presence of a query string decides between
 * the two GET handlers. The handlers keep no state of their own and share only the store, which
 * install captures by reference, so it must outlive the routes.
 */
#include "server/cloud/CloudEndpoint.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "server/cloud/CloudStore.h"
#include "server/http/FileResponse.h"
#include "server/http/MultipartForm.h"
#include "server/http/Request.h"
#include "server/http/Response.h"
#include "server/http/Router.h"

namespace orvo::server::cloud {

namespace {

constexpr char kJson[] = "application/json";

// At most six digits are taken, so the largest value is 999999 and std::stoi cannot overflow.
// Signs, spaces and empty text give nullopt; the range of a side is left to CloudStore::thumbnail.
std::optional<int> smallNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  return std::stoi(std::string(digits));
}

// "imageView2/1/w/W/h/H" -> {W, H}; nullopt for anything else.
std::optional<std::pair<int, int>> thumbSize(std::string_view query) {
  constexpr std::string_view kPrefix = "imageView2/1/w/";
  if (query.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  query.remove_prefix(kPrefix.size());
  // For "imageView2/1/w/200/h/150" the rest is "200/h/150": the mark is at 3, the width is "200"
  // and the height starts at 6, "150". Text after the height fails the digit check, so the whole
  // query is refused.
  const size_t mark = query.find("/h/");
  if (mark == std::string_view::npos) return std::nullopt;
  const auto w = smallNumber(query.substr(0, mark));
  const auto h = smallNumber(query.substr(mark + 3));
  if (!w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
}

void upload(CloudStore& store, const http::Request& req, http::Response& res) {
  const auto form = http::MultipartForm::parse(req.header("Content-Type"), req.body);
  if (!form) {
    res.status = 400;
    res.setContent(R"({"error":"a multipart form is expected"})", kJson);
    return;
  }
  // The token is checked before the file is looked at, so a caller without it learns nothing about
  // the file rules and stores nothing.
  const auto* token = form->find("token");
  if (token == nullptr || !store.tokenMatches(token->content)) {
    res.status = 401;
    res.setContent(R"({"error":"bad token"})", kJson);
    return;
  }
  const auto* file = form->find("file");
  if (file == nullptr || file->content.empty()) {
    res.status = 400;
    res.setContent(R"({"error":"no file"})", kJson);
    return;
  }
  // Tested before the store writes, so a refused picture leaves no object behind.
  if (CloudStore::tooManyPixels(file->content)) {
    res.status = 413;
    res.setContent(R"({"error":"the picture is too large"})", kJson);
    return;
  }
  const std::string key = store.put(file->content);
  // Keys are URL-safe Base64, so they need no escaping inside JSON.
  res.setContent("{\"key\":\"" + key + "\"}", kJson);
}

// The object's key, from a target "/<key>" or "/<key>?query".
std::string_view keyOf(const http::Request& req) { return req.path().substr(1); }

void object(CloudStore& store, const http::Request& req, http::Response& res) {
  const auto found = store.object(keyOf(req));
  // A file that was found but cannot be sent is answered like an unknown key.
  if (!found || !http::FileResponse::send(req, res, found->path, found->contentType))
    res.status = 404;
}

void thumbnail(CloudStore& store, const http::Request& req, http::Response& res) {
  const std::string_view key = keyOf(req);
  const auto size = thumbSize(req.query());
  if (!size) {
    res.status = 400;
    return;
  }
  CloudStore::Thumb thumb = store.thumbnail(key, size->first, size->second);
  switch (thumb.status) {
    case CloudStore::ThumbStatus::BadSize:
      res.status = 400;
      return;
    case CloudStore::ThumbStatus::NoObject:
      res.status = 404;
      return;
    case CloudStore::ThumbStatus::NotAPicture:
      res.status = 415;
      return;
    case CloudStore::ThumbStatus::Ok:
      break;
  }
  // A cached size is sent from its file; one made for this request, or one past the cache limit,
  // exists only in bytes.
  if (thumb.file) {
    if (!http::FileResponse::send(req, res, *thumb.file, thumb.contentType)) res.status = 404;
    return;
  }
  res.setContent(std::string(thumb.bytes.begin(), thumb.bytes.end()), thumb.contentType);
}

}  // namespace

void CloudEndpoint::install(http::Router& router, CloudStore& store, http::WorkPool& work,
                            http::WorkPool& thumbnails) {
  router.add(
      "POST", "/",
      [&store](const http::Request& req, http::Response& res) { upload(store, req, res); }, work);
  // A GET with a query asks for a thumbnail.
  router.add(
      "GET", "/*",
      [&store](const http::Request& req, http::Response& res) { thumbnail(store, req, res); },
      thumbnails, [](const http::Request& req) { return !req.query().empty(); });
  router.add(
      "GET", "/*",
      [&store](const http::Request& req, http::Response& res) { object(store, req, res); }, work);
}

}  // namespace orvo::server::cloud
