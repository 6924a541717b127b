#include "platform/media/CameraRoll.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/media/PictureFiles.h"
#include "platform/system/Settings.h"

using orvo::platform::media::CameraRoll;
using orvo::platform::media::PictureFiles;
using orvo::platform::system::Settings;
namespace fs = std::filesystem;

namespace {

class CameraRollTest : public ::testing::Test {
 protected:
  CameraRollTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelo-album-test-XXXXXX").string();
    folder = mkdtemp(pattern.data());
  }
  ~CameraRollTest() override {
    Settings::install(previous);
    fs::remove_all(folder);
  }
  static Settings with(std::map<std::string, std::string> env, std::vector<std::string> args = {}) {
    return Settings::parse(args,
                           [env](std::string_view name) -> std::optional<std::string> {
                             auto it = env.find(std::string(name));
                             if (it == env.end()) return std::nullopt;
                             return it->second;
                           })
        .settings;
  }

  fs::path folder;
  Settings previous = Settings::install(Settings::defaults(Settings::processEnvironment()));
};

TEST_F(CameraRollTest, TheAlbumIsThePicturesFolderUnlessSetAndTheCameraHasNoDefault) {
  EXPECT_EQ(with({{"HOME", "/home/u"}}).album(), "/home/u/Pictures");
  EXPECT_EQ(with({{"HOME", "/home/u"}, {"XDG_PICTURES_DIR", "/data/pics"}}).album(), "/data/pics");
  EXPECT_EQ(with({{"HOME", "/home/u"}, {"XDG_PICTURES_DIR", "relative"}}).album(),
            "/home/u/Pictures");
  EXPECT_EQ(with({{"TAVELO_ALBUM", "/a"}}, {"--album=/b"}).album(), "/b");
  EXPECT_EQ(with({{"TAVELO_ALBUM", "/a"}}).album(), "/a");
  EXPECT_EQ(with({}).camera(), "");
  EXPECT_EQ(with({{"TAVELO_CAMERA", "/shots"}}).camera(), "/shots");
  const std::string help = Settings::helpText([](std::string_view) { return std::nullopt; });
  EXPECT_NE(help.find("--camera=PATH"), std::string::npos);
  EXPECT_NE(help.find("--album=DIR"), std::string::npos);
}

TEST_F(CameraRollTest, ListsThePictureFilesOfTheFolderByName) {
  for (const char* name : {"b.JPG", "a.png", "c.jpeg", "notes.txt", "d.gif", ".png.txt"})
    std::ofstream(folder / name) << "x";
  fs::create_directory(folder / "e.png");
  Settings::install(with({}, {"--album=" + folder.string()}));
  EXPECT_TRUE(CameraRoll::supportsBrowseForImage());
  std::vector<std::string> names;
  for (const auto& p : CameraRoll::pictures()) names.push_back(p.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.JPG", "c.jpeg"}));

  Settings::install(with({}, {"--album=" + (folder / "missing").string()}));
  EXPECT_FALSE(CameraRoll::supportsBrowseForImage());
  EXPECT_TRUE(CameraRoll::pictures().empty());
}

TEST_F(CameraRollTest, ReadsOnlyWholeRegularFilesWithinTheCap) {
  std::ofstream(folder / "a.png") << "abc";
  std::ofstream(folder / "empty.png");
  fs::create_directory(folder / "dir.png");
  {
    std::ofstream big(folder / "big.png", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(PictureFiles::kMaxBytes));
    big.put('x');
  }
  const auto a = PictureFiles::read(folder / "a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(std::string(a->begin(), a->end()), "abc");
  for (const char* name : {"empty.png", "dir.png", "big.png", "missing.png"})
    EXPECT_FALSE(PictureFiles::read(folder / name)) << name;
}

}  // namespace
