/*
 * Sets up the surroundings for gallery tests and undoes them again: a temporary data folder,
 * settings that point to it, a headless stage and a root component on it. The constructor depends
 * on the member order in the class, since the folder must exist before the settings that name it
 * are installed. The destructor detaches the root first, then restores the settings and deletes
 * the folder last.
 */
#include "GalleryScene.h"

#include <stdlib.h>

#include <filesystem>

#include "framework/component/Container.h"
#include "framework/component/PictureCache.h"
#include "framework/system/Theme.h"
#include "framework/tools/Qiniu.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"

namespace {

std::filesystem::path freshFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tavelo-gallery-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern must be writable. The result points into
  // that string and is copied into a path before the string goes; on failure the path is empty.
  const char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

orvo::platform::system::Settings withDataFolder(const std::filesystem::path& folder) {
  const std::vector<std::string> args{"--data-dir=" + folder.string()};
  return orvo::platform::system::Settings::parse(
             args, orvo::platform::system::Settings::processEnvironment())
      .settings;
}

}  // namespace

namespace orvo::framework::component::test {

GalleryScene::GalleryScene(int width, int height)
    : dataFolder(freshFolder()),
      previous(platform::system::Settings::install(withDataFolder(dataFolder))),
      stage(width, height) {
  system::Theme::reset();
  Container::canScroll = true;
  root = std::make_shared<system::OrvoSystem>();
  root->sizeChange(width, height);
  root->refresh();
  stage.stage().addChild(root);
}

GalleryScene::~GalleryScene() {
  root->destory();
  stage.stage().removeChild(root.get());
  root.reset();
  system::Theme::reset();
  Container::canScroll = true;
  platform::system::Settings::install(previous);
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder, ignored);
}

std::u16string GalleryScene::seed(const std::u16string& key) {
  const platform::image::Bitmap b(40, 30, 0xFF00AA00);
  const auto bytes = platform::image::ImageCodec::encodePng(b).bytes;
  const std::u16string thumb = tools::Qiniu::createThumbUrl(platform::value::Value(key)).asString();
  // Both addresses are stored because a viewer shows the thumbnail first and then asks for the
  // full-size one.
  for (const std::u16string& url : {thumb, u"qiniu:" + key})
    PictureCache::write(u"qiniu/" + PictureCache::qiniuName(url), bytes);
  return thumb;
}

void GalleryScene::swipe(double x, double y, double dx, double ms) {
  stage.drag({x, y}, {x + dx, y}, 5, ms / 5);
}

}  // namespace orvo::framework::component::test
