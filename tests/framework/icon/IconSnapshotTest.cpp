#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "IconScene.h"
#include "framework/icon/BaseIcon.h"
#include "framework/icon/Icon.h"
#include "framework/icon/IconLabel2.h"
#include "framework/icon/MenuIcon.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace orvo::framework::icon::test {
namespace {

using platform::value::Value;

// A play sign drawn in code on a transparent box.
class PlaySign : public BaseIcon {
 public:
  static constexpr char16_t kPath[] = u"orvo.test.icon.PlaySign";
  PlaySign() {
    background_ = false;
    draw();
  }
  std::u16string classPath() const override { return kPath; }
  void draw() override {
    BaseIcon::draw();
    auto& g = graphics();
    g.beginFill(0x3366CC);
    g.moveTo(30, 20);
    g.lineTo(80, 50);
    g.lineTo(30, 80);
    g.lineTo(30, 20);
    g.endFill();
  }
};

const platform::value::ClassRegistration playRegistration{[] {
  platform::value::ClassInfo c;
  c.path = PlaySign::kPath;
  c.basePath = BaseIcon::kClassPath;
  c.factory = [] { return std::make_shared<PlaySign>(); };
  return c;
}};

// Into TAVELO_SNAPSHOT_DIR when set (to look at), else into the scene's scratch folder.
std::string snapshotPath() {
  const char* dir = std::getenv("TAVELO_SNAPSHOT_DIR");
  return dir ? (std::filesystem::path(dir) / "icon-tiles.png").string() : "icon-tiles.png";
}

// Tiles as a screen shows them: selected with its check mark and a count, a plain one with a
// large count, a "right" row with its count in the corner, and the circular menu icon.
TEST(IconSnapshot, TilesWithSelectionCheckMarkAndBadges) {
  IconScene scene(560, 200);
  scene.root->setBackgroundColor(0xDDDDDD);
  scene.root->refresh();

  auto selected = scene.add(20, 20);
  selected->setArgs(Value(platform::value::Record::make({{u"icon", Value(PlaySign::kPath)},
                                                         {u"backgroundColor", Value(0xFFFFFF)},
                                                         {u"selectedColor", Value(0xFFF4D0)},
                                                         {u"needCheck", Value(true)},
                                                         {u"selected", Value(true)}})));
  selected->setValue(Value(u"播放"));
  selected->refresh();
  selected->setLabel2ByNum(3);

  auto plain = scene.add(160, 20);
  plain->setBackgroundColor(0xFFFFFF);
  plain->setIcon(Value(PlaySign::kPath));
  plain->setValue(Value(u"课程"));
  plain->refresh();
  plain->setLabel2ByNum(120);

  auto row = scene.add(300, 20, 240, 70);
  row->setDirection(u"right");
  row->setBackgroundColor(0xFFFFFF);
  row->setIcon(Value(PlaySign::kPath));
  row->setValue(Value(u"今日课程"));
  row->refresh();
  row->setLabel2(Value(u"新"));

  auto menu = scene.add<MenuIcon>(300, 100);
  menu->setBackgroundColor(0x333333);
  menu->setBackgroundAlpha(1);
  menu->setIcon(Value(PlaySign::kPath));
  menu->setValue(Value(u"播放"));
  menu->refresh();

  ASSERT_TRUE(scene.stage.writePng(snapshotPath()));
  // The check mark's corner and tick, and a badge of each tile.
  EXPECT_EQ(scene.pixel(20 + 85 + 30, 20 + 3), 0xFF392969u);
  EXPECT_EQ(scene.pixel(20 + 85 + 26, 20 + 11), 0xFFFFFFFFu);
  EXPECT_EQ(scene.pixel(160 + static_cast<int>(plain->text2()->width() / 2), 20 + 6), 0xFFFF0000u);
  const IconLabel2& corner = *row->text2();
  EXPECT_EQ(scene.pixel(300 + static_cast<int>(corner.x() + corner.width() / 2),
                        20 + static_cast<int>(corner.y() + corner.height() - 6)),
            0xFFFF0000u);
}

}  // namespace
}  // namespace orvo::framework::icon::test
