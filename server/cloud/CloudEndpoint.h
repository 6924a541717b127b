#pragma once

namespace httplib {
class Server;
}

namespace orvo::server::cloud {

class CloudStore;

// The HTTP face of the cloud-store stand-in, on a port of its own:
// - POST / (multipart form): the field "token" must be the upload token (else 401) and the
//   field "file" holds the object (else 400); answers JSON {"key": "<new key>"}.
// - GET /<key>: the object; GET /<key>?imageView2/1/w/W/h/H: its W x H centre-cropped
//   thumbnail. W or H outside 1-2000, or any other query, answers 400; an unknown or
//   invalid key 404; an object that is no picture 415.
class CloudEndpoint {
 public:
  static void install(httplib::Server& server, CloudStore& store);
};

}  // namespace orvo::server::cloud
