/*
 * Sets up and takes down the headless stage on which the icon tests run, and supplies helpers that
 * encode pictures and read back what a tile shows. The constructor enters a scratch folder, resets
 * the shared theme, drag and cache state, and then builds the root and the drag layer. Tiles are
 * inserted beneath that layer, so its position in the root has to stay valid. The destructor takes
 * the component tree down before it resets the shared state again and leaves the folder.
 */
#include "IconScene.h"

#include <unistd.h>

#include <fstream>

#include "framework/component/Image.h"
#include "framework/icon/IconCache.h"
#include "framework/system/Theme.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::framework::icon::test {

namespace fs = std::filesystem;
using platform::value::makeFunction;
using system::Theme;

IconScene::IconScene(int width, int height) : stage(width, height) {
  previousFolder_ = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "icon-scene-XXXXXX").string();
  // mkdtemp replaces the X's inside `pattern` itself, so the string then names the new folder. On
  // failure folder_ stays empty, the working folder is unchanged and the destructor deletes
  // nothing.
  if (mkdtemp(pattern.data())) {
    folder_ = pattern;
    fs::current_path(folder_);
  }
  Theme::reset();
  component::DragManager::reset();
  IconCache::clear();
  root = std::make_shared<system::OrvoSystem>();
  root->sizeChange(width, height);
  root->setBackgroundColor(0xFFFFFF);
  root->refresh();
  stage.stage().addChild(root);
  layer = std::make_shared<component::DragManager>();
  layer->sizeChange(width, height);
  root->addChild(layer);
  auto nothing = makeFunction([] {});
  root->setMouseMove(nothing);
  root->setTouchMove(nothing);
  root->setMouseOut(nothing);
  root->setTouchOut(nothing);
  root->setMouseUp(nothing);
  root->setTouchEnd(nothing);
  root->setMouseDown(nothing);
  root->setTouchBegin(nothing);
  root->setReleaseOutside(nothing);
}

IconScene::~IconScene() {
  root->destory();
  layer.reset();
  stage.stage().removeChild(root.get());
  root.reset();
  component::DragManager::reset();
  Theme::reset();
  IconCache::clear();
  std::error_code ignored;
  // The scratch folder is left before it is deleted. The error_code overloads report failure
  // without throwing, which matters in a destructor.
  fs::current_path(previousFolder_, ignored);
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

void IconScene::place(Icon& tile, double x, double y, double w, double h) {
  tile.moveTo(x, y);
  // A negative side means unset: w = 240 with h = -1 resizes to 240 by the current height.
  if (w >= 0 || h >= 0) tile.sizeChange(w >= 0 ? w : tile.width(), h >= 0 ? h : tile.height());
  tile.refresh();
  auto shared = std::dynamic_pointer_cast<Icon>(tile.shared_from_this());
  // Taking the layer's own index moves the layer up by one, so the tile lands above earlier tiles
  // and still below the layer.
  root->addChildAt(shared, root->getChildIndex(layer.get()));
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

std::string utf8(std::u16string_view s) { return platform::value::toUtf8(s); }

}  // namespace orvo::framework::icon::test
