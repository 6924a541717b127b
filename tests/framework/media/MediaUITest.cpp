/*
 * Checks the camera launcher and the add tile's drawing without a real camera. The camera tests
 * install settings whose source is a folder, a file or nothing, launch a MediaUI and advance the
 * stage, which is when complete or cancel runs. The settings are shared by the whole process, so
 * the fixture saves the earlier ones and puts them back. The last test stands apart and reads the
 * dashes and the plus from the pixels of a small stage.
 */
#include "framework/component/MediaUI.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "framework/component/MediaButton.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/media/MediaEvent.h"
#include "platform/system/Settings.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"

using orvo::framework::component::MediaButton;
using orvo::framework::component::MediaUI;
using orvo::platform::system::Settings;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Value;
namespace fs = std::filesystem;

namespace {

// A camera whose source the test chooses: a folder of three "pictures" a, b, c (their bytes
// are their names), a single file, or nothing.
class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelo-camera-test-XXXXXX").string();
    // mkdtemp writes the final name into the string's own buffer, so the pattern must be a
    // writable string.
    folder = mkdtemp(pattern.data());
    // The files are not created in name order, so a camera that went by creation would give b
    // first. One extension is in capitals to show that its case does not matter.
    for (const char* name : {"b.jpg", "a.PNG", "c.jpeg"}) {
      std::ofstream(folder / name) << name[0];
    }
    std::ofstream(folder / "notes.txt") << "x";
    // A folder with a picture's extension, which a folder camera must pass over as it does
    // notes.txt.
    fs::create_directory(folder / "sub.png");
    std::ofstream(folder / "empty.png");
    previous = Settings::install(Settings::defaults(Settings::processEnvironment()));
  }
  ~CameraTest() override {
    Settings::install(previous);
    fs::remove_all(folder);
  }
  void useCamera(const std::string& source) {
    const std::vector<std::string> args{source.empty() ? "--camera-unset" : "--camera=" + source};
    // An empty source parses an empty argument list, which leaves the camera unset unless the
    // environment names one.
    auto parsed = Settings::parse(source.empty() ? std::vector<std::string>{} : args,
                                  Settings::processEnvironment());
    Settings::install(parsed.settings);
  }
  // Launches a camera and answers what its callbacks saw.
  std::vector<std::string> shoot() {
    std::vector<std::string> seen;
    auto camera = std::make_shared<MediaUI>();
    // The functions are set after launch, which works because the outcome arrives only when the
    // stage advances.
    camera->launch(u"image");
    camera->complete = Value(makeFunction([&seen](const Value&, const Value& e) {
      const auto bytes = e.asInstance()->getProperty(u"data").asBytes();
      seen.push_back(bytes ? std::string(bytes->bytes.begin(), bytes->bytes.end()) : "?");
    }));
    camera->cancel = Value(makeFunction([&seen](const Value&) { seen.push_back("cancel"); }));
    stage.advance(1);
    return seen;
  }

  orvo::platform::headless::HeadlessStage stage;
  fs::path folder;
  Settings previous = Settings::defaults(Settings::processEnvironment());
};

TEST_F(CameraTest, AFolderCameraTakesItsPicturesInTurnByName) {
  useCamera(folder.string());
  EXPECT_TRUE(MediaUI::isSupported());
  std::vector<std::string> taken;
  // Each shot uses a new MediaUI, so the turn through the folder is kept outside the object. By
  // name the order is a.PNG, b.jpg, c.jpeg, empty.png.
  for (int i = 0; i < 4; ++i)
    for (const auto& s : shoot()) taken.push_back(s);
  // empty.png cannot be read: a cancel, and the turn goes on.
  EXPECT_EQ(taken, (std::vector<std::string>{"a", "b", "c", "cancel"}));
  // The fifth shot starts over at the first picture.
  EXPECT_EQ(shoot(), std::vector<std::string>{"a"});
}

TEST_F(CameraTest, AFileCameraTakesTheFileAndEveryFailureIsACancel) {
  useCamera((folder / "b.jpg").string());
  EXPECT_EQ(shoot(), std::vector<std::string>{"b"});
  EXPECT_EQ(shoot(), std::vector<std::string>{"b"});
  // The first path does not exist, and the second is a folder with no picture in it.
  const std::string failing[] = {(folder / "missing.png").string(), (folder / "sub.png").string()};
  for (const auto& source : failing) {
    useCamera(source);
    EXPECT_EQ(shoot(), std::vector<std::string>{"cancel"}) << source;
  }
  useCamera("");
  EXPECT_FALSE(MediaUI::isSupported());
  EXPECT_EQ(shoot(), std::vector<std::string>{"cancel"});
}

TEST_F(CameraTest, TheLauncherReportsOnceWithTheArgumentsItsFunctionsDeclare) {
  useCamera((folder / "a.PNG").string());
  auto camera = std::make_shared<MediaUI>();
  std::vector<std::string> log;
  camera->launch(u"image");
  // This function declares one parameter and gets only the launcher; those that declare two also
  // get the event.
  camera->complete = Value(makeFunction([&](const Value& self) {
    log.push_back(self.asInstance() == camera ? "complete(self)" : "?");
  }));
  camera->cancel =
      Value(makeFunction([&](const Value&, const Value&) { log.push_back("cancel"); }));
  stage.advance(1);
  EXPECT_EQ(log, std::vector<std::string>{"complete(self)"});
  EXPECT_FALSE(camera->listening());
  // A later outcome runs nothing.
  camera->dispatchEvent(std::make_shared<orvo::platform::media::MediaEvent>(u"cancel", Value()));
  // Launching the same object again does not make it listen again, so the log keeps its single
  // entry.
  camera->launch(u"image");
  stage.advance(1);
  EXPECT_EQ(log.size(), 1u);

  // Anything but a still picture is a cancel; a null function is skipped.
  auto video = std::make_shared<MediaUI>();
  video->launch(u"video");
  // A cancel carries an event too, but its data is null.
  video->cancel = Value(makeFunction([&](const Value&, const Value& e) {
    log.push_back(e.asInstance()->getProperty(u"data").isNull() ? "cancel(null)" : "?");
  }));
  stage.advance(1);
  EXPECT_EQ(log.back(), "cancel(null)");
  auto silent = std::make_shared<MediaUI>();
  silent->launch(u"image");
  // Neither function is set here, and the launcher still has to stop listening once the outcome is
  // in.
  stage.advance(1);
  EXPECT_FALSE(silent->listening());
}

TEST(MediaButtonTile, DrawsADashedOutlineAndAPlusInItsBorderColour) {
  orvo::platform::headless::HeadlessStage stage(200, 200);
  auto tile = std::make_shared<MediaButton>();
  EXPECT_FALSE(tile->border());
  EXPECT_DOUBLE_EQ(tile->borderSize(), 4);
  EXPECT_FALSE(tile->mouseOverrideEffect());
  EXPECT_EQ(tile->borderColor(), 0xCCCCCCu);
  tile->sizeChange(150, 150);
  tile->moveTo(20, 20);
  tile->setBackground(true);
  tile->setBackgroundColor(0xFFFFFF);
  tile->refresh();
  stage.stage().addChild(tile);
  auto grey = [&](int x, int y) { return (stage.getPixel(x, y) & 0xFFFFFF) == 0xCCCCCC; };
  // Top edge: dashes over 0-8, 12-20, ..., 144-150 (13 of them, the last 6 long).
  EXPECT_TRUE(grey(20 + 4, 20));
  EXPECT_FALSE(grey(20 + 10, 20));
  // Dashes start every 12 pixels and are 8 long, so 142 falls in the gap from 140 to 144. The last
  // dash starts at 144 and is cut off at the tile's edge, 150.
  EXPECT_FALSE(grey(20 + 142, 20));
  EXPECT_TRUE(grey(20 + 147, 20));
  EXPECT_TRUE(grey(20, 20 + 16));  // left edge
  // On the left edge 16 is inside the dash from 12 to 20, and 22 is in the gap after it.
  EXPECT_FALSE(grey(20, 20 + 22));
  // The plus: 75 wide, 8 thick, through the centre.
  EXPECT_TRUE(grey(20 + 40, 20 + 75 + 3));
  EXPECT_TRUE(grey(20 + 75 + 3, 20 + 110));
  // In a tile of 150 the arms run from 37.5 to 112.5 and the bar from 71 to 79. So x 30 misses the
  // arm's end, and y 81 in the next check is just below the bar.
  EXPECT_FALSE(grey(20 + 30, 20 + 75));
  EXPECT_FALSE(grey(20 + 40, 20 + 75 + 6));
  tile->setBorderColor(0x112233);
  // The refresh comes before the pixel is read, so that the tile is drawn in its new colour.
  tile->refresh();
  EXPECT_EQ(stage.getPixel(20 + 40, 20 + 75) & 0xFFFFFF, 0x112233u);
  tile->destory();
}

}  // namespace
