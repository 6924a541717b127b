/*
 * Draws plain head-and-shoulders pictures and puts them in place of the demo- placeholder
 * portraits of children and users. seed() passes one list of keys through both tables, so a colour
 * stored for a child is reused for a user.
 */
#include "server/demo/DemoPortraits.h"

#include <cmath>
#include <iterator>
#include <string_view>

#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "server/cloud/CloudStore.h"
#include "server/db/Database.h"

namespace orvo::server::demo {

namespace {

constexpr int kSide = 200;
constexpr uint32_t kColours[] = {0x8EC9F0, 0xF5B7C8, 0xB8E0A0, 0xF7D08A};

// Moves each channel the given share of its way to 255 and makes the result opaque: 0x8E (142) at
// 0.75 becomes 226.75, cut to 226.
uint32_t mix(uint32_t rgb, double towardWhite) {
  const auto channel = [&](int shift) {
    const double c = (rgb >> shift) & 0xFF;
    return static_cast<uint32_t>(c + (255 - c) * towardWhite) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Replaces every placeholder portrait of `table` by one of the pictures, taken in turn; each
// picture is stored once (every store is written through to the disk).
void replace(db::Connection& db, cloud::CloudStore& cloud, std::string_view table,
             std::vector<std::string>& keys) {
  // The ids are collected first, so the updates do not change rows the query is still reading.
  std::vector<int64_t> ids;
  auto q = db.prepare("SELECT id FROM " + std::string(table) +
                      " WHERE portrait LIKE 'demo-%' ORDER BY id");
  while (q.step()) ids.push_back(q.int64(0));
  auto update = db.prepare("UPDATE " + std::string(table) + " SET portrait = ? WHERE id = ?");
  for (size_t i = 0; i < ids.size(); ++i) {
    const size_t colour = i % std::size(kColours);
    if (keys[colour].empty()) {
      const auto bytes = DemoPortraits::picture(kSide, kColours[colour]);
      // A picture that could not be encoded leaves the placeholder in place, and the next row of
      // that colour tries again.
      if (bytes.empty()) continue;
      keys[colour] =
          cloud.put(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    update.reset();
    update.bind(1, keys[colour]).bind(2, ids[i]);
    update.run();
  }
}

}  // namespace

std::vector<uint8_t> DemoPortraits::picture(int side, uint32_t rgb) {
  platform::image::Bitmap bitmap(side, side, 0xFF000000u | rgb);
  const uint32_t figure = mix(rgb, 0.75);
  const double s = side;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // All measures scale with the side. At 200 the head is a disc of radius 36 around (100, 80),
      // and the shoulders are the upper half of one of radius 68 around (100, 196).
      const double headX = x - s / 2, headY = y - s * 0.4;
      const double body = std::hypot((x - s / 2) / (s * 0.34), (y - s * 0.98) / (s * 0.34));
      if (std::hypot(headX, headY) <= s * 0.18 || (body <= 1 && y <= s * 0.98))
        bitmap.setPixel(x, y, figure);
    }
  auto encoded = platform::image::ImageCodec::encodePng(bitmap);
  return encoded.ok ? encoded.bytes : std::vector<uint8_t>{};
}

void DemoPortraits::seed(db::Connection& db, cloud::CloudStore& cloud) {
  std::vector<std::string> keys(std::size(kColours));
  replace(db, cloud, "children", keys);
  replace(db, cloud, "users", keys);
}

}  // namespace orvo::server::demo
