#pragma once

#include <cstdint>
#include <string_view>

namespace orvo::server::db {
class Connection;
}
namespace orvo::server::files {
class FileStore;
}

namespace orvo::server::demo {

// The demo's lesson video: the 2-second MP4 the build encodes, carried inside the server, kept
// in the file store under the label kLabel as the demo manager's upload (so the institution's
// members may read it) and named by file id in a "video" item of the
// teaching content of the demo institution's first course, so that its lessons show it.
// Seeding again adds nothing.
class DemoVideo {
 public:
  static constexpr std::string_view kLabel = "演示/课程视频";

  // The file id of the demo video, stored now when it is not there yet; the course's
  // teaching content gets its item when it has no video item yet.
  static int64_t seed(db::Connection& db, files::FileStore& files);
  // The MP4's bytes (generated at build time).
  static std::string_view clip();
};

}  // namespace orvo::server::demo
