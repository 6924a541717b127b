#pragma once

namespace orvo::server::http {
class Router;
class WorkPool;
}  // namespace orvo::server::http

namespace orvo::server::cloud {

class CloudStore;

// The HTTP face of the cloud-store stand-in, on a port of its own:
// - POST / (multipart form): the field "token" must be the upload token (else 401) and the
//   field "file" holds the object (else 400); a picture of more than
//   CloudStore::kMaxPixels pixels is refused (413). Answers JSON {"key": "<new key>"}.
// - GET /<key>: the object; GET /<key>?imageView2/1/w/W/h/H: its W x H centre-cropped
//   thumbnail. W or H outside 1-2000, or any other query, answers 400; an unknown or
//   invalid key 404; an object that is no picture 415.
// Thumbnails are made on `thumbnails`, a pool of their own, so that a burst of new sizes
// never holds up the other requests, which run on `work`.
class CloudEndpoint {
 public:
  static void install(http::Router& router, CloudStore& store, http::WorkPool& work,
                      http::WorkPool& thumbnails);
};

}  // namespace orvo::server::cloud
