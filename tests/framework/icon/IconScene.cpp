#include "IconScene.h"

#include <unistd.h>

#include <fstream>

#include "framework/component/Image.h"
#include "framework/icon/IconCache.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"

namespace orvo::framework::icon::test {

namespace fs = std::filesystem;

IconScene::IconScene(int width, int height) : StageScene(width, height) {
  previousFolder_ = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "icon-scene-XXXXXX").string();
  if (mkdtemp(pattern.data())) {
    folder_ = pattern;
    fs::current_path(folder_);
  }
  IconCache::clear();
  build({.background = 0xFFFFFF, .dragHooks = true, .dragLayer = true});
}

IconScene::~IconScene() {
  tearDown();
  IconCache::clear();
  std::error_code ignored;
  fs::current_path(previousFolder_, ignored);
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

void IconScene::place(Icon& tile, double x, double y, double w, double h) {
  tile.moveTo(x, y);
  if (w >= 0 || h >= 0) tile.sizeChange(w >= 0 ? w : tile.width(), h >= 0 ? h : tile.height());
  tile.refresh();
  addBelowLayer(std::dynamic_pointer_cast<Icon>(tile.shared_from_this()));
}

void IconScene::packagedPicture(const std::string& relativePath, int w, int h, uint32_t argb) {
  const fs::path path = fs::u8path(relativePath);
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  const std::vector<uint8_t> bytes = pngBytes(w, h, argb);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void IconScene::removePicture(const std::string& relativePath) {
  fs::remove(fs::u8path(relativePath));
}

std::vector<uint8_t> pngBytes(int w, int h, uint32_t argb, uint32_t corner) {
  platform::image::Bitmap b(w, h, argb);
  b.setPixel(0, 0, corner);
  b.setPixel(w - 1, 0, corner);
  b.setPixel(0, h - 1, corner);
  b.setPixel(w - 1, h - 1, corner);
  return platform::image::ImageCodec::encodePng(b).bytes;
}

platform::value::Value bytesValue(const std::vector<uint8_t>& bytes) {
  return platform::value::Value(platform::value::ByteArray::make(bytes));
}

std::shared_ptr<platform::display::BitmapData> shownBitmap(const Icon& tile) {
  if (!tile.image()) return nullptr;
  auto bitmap = std::dynamic_pointer_cast<platform::display::Bitmap>(tile.image()->content());
  return bitmap ? bitmap->bitmapData() : nullptr;
}

}  // namespace orvo::framework::icon::test
