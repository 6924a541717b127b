#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::server::db {
class Connection;
}
namespace orvo::server::cloud {
class CloudStore;
}

namespace orvo::server::demo {

// The demo's portrait pictures: DemoPupils names the pupils' and a parent's portraits by
// placeholder keys ("demo-" + a name); here the placeholders become pictures of the cloud
// store (a head and shoulders on one of four colours, in turn) and the rows take the store's
// keys. Seeding again finds no placeholder and adds nothing.
class DemoPortraits {
 public:
  static constexpr const char* kPrefix = "demo-";

  static void seed(db::Connection& db, cloud::CloudStore& cloud);
  // A portrait PNG of side x side pixels on the colour `rgb`.
  static std::vector<uint8_t> picture(int side, uint32_t rgb);
};

}  // namespace orvo::server::demo
