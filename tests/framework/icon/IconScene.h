#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/component/DragManager.h"
#include "framework/icon/Icon.h"
#include "framework/system/OrvoSystem.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Value.h"

namespace orvo::framework::icon::test {

// A headless stage with a root system component (white), the drag layer on top and the
// root's empty pointer handlers, so that every pointer event passes the drag hooks. Theme,
// drag service and icon cache start from their initial state and are put back afterwards.
//
// The scene also runs in a scratch folder of its own (the working folder while it lives), in
// which packagedPicture() writes the app's packaged pictures.
class IconScene {
 public:
  explicit IconScene(int width = 400, int height = 400);
  ~IconScene();
  IconScene(const IconScene&) = delete;
  IconScene& operator=(const IconScene&) = delete;

  // A tile of class T at (x, y) on the root, below the drag layer, refreshed; a side left at
  // kUnset keeps its default.
  template <class T = Icon>
  std::shared_ptr<T> add(double x, double y, double w = kUnset, double h = kUnset) {
    auto tile = std::make_shared<T>();
    place(*tile, x, y, w, h);
    return tile;
  }

  // Writes a PNG of w by h pixels in `argb` under `relativePath` in the scratch folder.
  void packagedPicture(const std::string& relativePath, int w, int h, uint32_t argb);
  void removePicture(const std::string& relativePath);

  uint32_t pixel(int x, int y) { return stage.getPixel(x, y); }

  static constexpr double kUnset = -1;

  platform::headless::HeadlessStage stage;
  std::shared_ptr<system::OrvoSystem> root;
  std::shared_ptr<component::DragManager> layer;

 private:
  void place(Icon& tile, double x, double y, double w, double h);

  std::filesystem::path previousFolder_;
  std::filesystem::path folder_;
};

// PNG bytes of a w by h picture in `argb`, its four corners in `corner`.
std::vector<uint8_t> pngBytes(int w, int h, uint32_t argb, uint32_t corner);
inline std::vector<uint8_t> pngBytes(int w, int h, uint32_t argb) {
  return pngBytes(w, h, argb, argb);
}
platform::value::Value bytesValue(const std::vector<uint8_t>& bytes);

// The bitmap data the tile's picture shows, or null.
std::shared_ptr<platform::display::BitmapData> shownBitmap(const Icon& tile);

std::string utf8(std::u16string_view s);

}  // namespace orvo::framework::icon::test
