#include "server/cloud/CloudEndpoint.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "server/cloud/CloudStore.h"
#include "server/http/FileResponse.h"
#include "server/http/UrlCoding.h"

namespace orvo::server::cloud {

namespace {

constexpr char kJson[] = "application/json";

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
  const size_t mark = query.find("/h/");
  if (mark == std::string_view::npos) return std::nullopt;
  const auto w = smallNumber(query.substr(0, mark));
  const auto h = smallNumber(query.substr(mark + 3));
  if (!w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
}

void upload(CloudStore& store, const httplib::Request& req, httplib::Response& res) {
  if (!req.is_multipart_form_data()) {
    res.status = 400;
    res.set_content(R"({"error":"a multipart form is expected"})", kJson);
    return;
  }
  if (!req.has_file("token") || !store.tokenMatches(req.get_file_value("token").content)) {
    res.status = 401;
    res.set_content(R"({"error":"bad token"})", kJson);
    return;
  }
  if (!req.has_file("file") || req.get_file_value("file").content.empty()) {
    res.status = 400;
    res.set_content(R"({"error":"no file"})", kJson);
    return;
  }
  const std::string key = store.put(req.get_file_value("file").content);
  // Keys are URL-safe Base64, so they need no escaping inside JSON.
  res.set_content("{\"key\":\"" + key + "\"}", kJson);
}

void download(CloudStore& store, const httplib::Request& req, httplib::Response& res) {
  std::string_view key = http::UrlCoding::pathOf(req.target);
  key.remove_prefix(1);  // the leading "/"
  const std::string_view query = http::UrlCoding::queryOf(req.target);
  if (query.empty()) {
    const auto found = store.object(key);
    if (!found || !http::FileResponse::send(res, found->path, found->contentType)) res.status = 404;
    return;
  }
  const auto size = thumbSize(query);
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
  if (thumb.file) {
    if (!http::FileResponse::send(res, *thumb.file, thumb.contentType)) res.status = 404;
    return;
  }
  res.set_content(std::string(thumb.bytes.begin(), thumb.bytes.end()), thumb.contentType);
}

}  // namespace

void CloudEndpoint::install(httplib::Server& server, CloudStore& store) {
  server.Post("/", [&store](const httplib::Request& req, httplib::Response& res) {
    upload(store, req, res);
  });
  server.Get("/.*", [&store](const httplib::Request& req, httplib::Response& res) {
    download(store, req, res);
  });
}

}  // namespace orvo::server::cloud
