/*
 * Checks the icons as a property editor uses them: the rows that propertyList() offers, a whole
 * record applied by setArgs(), and single properties read, written and reset by name. Rows are
 * identified by the valueField inside their args, which is the property name that getProperty()
 * and setProperty() take. The browse action is run with a stand-alone text editor and a temporary
 * chooser class in the global registry. Tiles that need a stage come from the scene, while the row
 * lists are read from icons built directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IconScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Text.h"
#include "framework/icon/Icon.h"
#include "framework/icon/MenuIcon.h"
#include "platform/debug/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::icon::test {
namespace {

using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

// Keeps the order of the rows, which the menu icon test relies on when it compares the first seven
// names.
std::vector<std::u16string> valueFields(const std::shared_ptr<ArrayList>& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < list->length(); ++i)
    out.push_back(list->getItemAt(i).get(u"args").get(u"valueField").toString());
  return out;
}

bool has(const std::vector<std::u16string>& names, std::u16string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Returns the first row for the field, or a null value when no row has it.
Value rowOf(const std::shared_ptr<ArrayList>& list, std::u16string_view field) {
  for (int32_t i = 0; i < list->length(); ++i) {
    const Value row = list->getItemAt(i);
    if (row.get(u"args").get(u"valueField").toString() == field) return row;
  }
  return Value::null();
}

class IconDesigner : public ::testing::Test {
 protected:
  IconScene scene;
};

TEST_F(IconDesigner, TheTileListsItsGroupsWithoutTheRowsItDoesNotUse) {
  Icon tile;
  const auto names = valueFields(tile.propertyList());
  for (const char16_t* kept : {u"x", u"value", u"click", u"change", u"background", u"fontColor",
                               u"icon", u"autoSelectMode", u"needCheck", u"selectedBorderAlpha"})
    EXPECT_TRUE(has(names, kept)) << utf8(kept);
  for (const char16_t* left :
       {u"complex", u"reg", u"validateTip", u"title", u"titleColor", u"leading", u"restrict",
        u"maxChars", u"oftenValidateAbled", u"isHtmlText", u"displayAsPassword",
        u"mouseOverTargetColor", u"selectedTargetColor"})
    EXPECT_FALSE(has(names, left)) << utf8(left);
  // The row for the picture also carries a button, and its click handler must be callable.
  EXPECT_NE(rowOf(tile.propertyList(), u"icon").get(u"args").get(u"buttonClick").asFunction(),
            nullptr);
}

TEST_F(IconDesigner, TheMenuIconListsFewerRowsAndTheInvertSwitch) {
  MenuIcon m;
  const auto list = m.propertyList();
  const auto names = valueFields(list);
  // The iterator range needs at least seven rows. These are the general ones, and their order is
  // part of the check.
  const std::vector<std::u16string> basic(names.begin(), names.begin() + 7);
  EXPECT_EQ(basic, (std::vector<std::u16string>{u"x", u"y", u"width", u"height", u"enabled",
                                                u"visible", u"printVisible"}));
  for (const char16_t* left : {u"fontSize", u"horizontalAlign", u"verticalAlign", u"value",
                               u"autoSelectMode", u"needCheck", u"selectedColor", u"click"})
    EXPECT_FALSE(has(names, left)) << utf8(left);
  for (const char16_t* kept : {u"icon", u"direction", u"iconFillMode", u"targetColor",
                               u"selectedBorderColor", u"mouseOverFontAlpha", u"cornerRadius"})
    EXPECT_TRUE(has(names, kept)) << utf8(kept);
  // The invert switch is expected as the very last row, after those shared with the tile.
  const Value invert = list->getItemAt(list->length() - 1);
  EXPECT_EQ(invert.get(u"label").toString(), u"是否反色");
  EXPECT_EQ(invert.get(u"classPath").toString(), u"Switch");
  EXPECT_EQ(invert.get(u"args").get(u"valueField").toString(), u"invert");
  EXPECT_EQ(invert.get(u"propertiesGroup").toString(), u"图标属性");
}

TEST_F(IconDesigner, TheBrowseActionAsksTheDesignersFileChooserForAPicture) {
  // The Icon is a temporary that is gone after this statement, so the action must work without a
  // living tile.
  const Value browse = rowOf(Icon().propertyList(), u"icon").get(u"args").get(u"buttonClick");
  auto editor = std::make_shared<component::Text>();
  {
    // Outside the designer there is nothing to ask.
    platform::debug::TraceCapture trace;
    // The call must not throw when the chooser class is unknown; it leaves the class path in the
    // trace instead.
    browse.asFunction()->call({Value(editor), Value(u"浏览")});
    EXPECT_TRUE(trace.contains(u"orvo.framework.file.AFile"));
  }

  // A callable value declares at most three parameters: the chooser gets (null, null, put).
  std::vector<Value> seen;
  platform::value::ClassInfo chooser;
  chooser.path = u"orvo.framework.file.AFile";
  // The chooser answers through its third argument. Calling put with a path is what fills the
  // editor's text.
  chooser.statics[u"selectFilePath"] = Value(makeFunction([&](Value a, Value b, Value put) {
    seen = {a, b};
    put.asFunction()->call({Value(u"图标/菜单/播放.png")});
  }));
  platform::value::ClassRegistry::global().add(chooser);
  browse.asFunction()->call({Value(editor), Value(u"浏览")});
  // The registry is global, so the chooser is removed right after the call and before the checks,
  // which keeps it out of other tests even if one of them fails.
  platform::value::ClassRegistry::global().remove(u"orvo.framework.file.AFile");
  EXPECT_EQ(editor->getText(), u"图标/菜单/播放.png");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].isNull());
  EXPECT_TRUE(seen[1].isNull());
}

TEST_F(IconDesigner, SetArgsSetsThePictureLastWithTheOtherSettingsInPlace) {
  auto tile = scene.add(0, 0);
  auto args = Record::make();
  // The icon goes into the record first on purpose. A tint only reaches a picture when it loads,
  // so setArgs must hold the icon back until targetColor has been set.
  args->set(u"icon", bytesValue(pngBytes(10, 10, 0xFF808080)));
  args->set(u"iconFillMode", Value(u"scale"));
  args->set(u"targetColor", Value(0x00FF00));
  args->set(u"direction", Value(u"none"));
  args->set(u"selected", Value(true));
  tile->setArgs(Value(args));
  ASSERT_NE(tile->image(), nullptr);
  EXPECT_EQ(tile->image()->fillMode(), u"scale");
  // The grey 0x808080 has become the tint 0x00FF00 with full alpha, which shows that the colour
  // was in place before the load.
  EXPECT_EQ(shownBitmap(*tile)->getPixel32(5, 5), 0xFF00FF00u);
  // With direction "none" the picture fills the 120-pixel tile except for the frame on both sides.
  EXPECT_EQ(tile->image()->width(), 120 - 2 * tile->borderSize());
  EXPECT_TRUE(tile->selected());
}

TEST_F(IconDesigner, PropertiesByNameFollowTheTilesRules) {
  auto tile = scene.add(0, 0);
  EXPECT_TRUE(tile->isDefault(u"direction"));
  EXPECT_EQ(tile->getProperty(u"direction").toString(), u"bottom");
  tile->setProperty(u"direction", Value(u"right"));
  EXPECT_FALSE(tile->isDefault(u"direction"));
  // While it is not set itself, useImageBackGround follows the direction: false for "right", and
  // true again once setDefault restores "bottom".
  EXPECT_FALSE(tile->getProperty(u"useImageBackGround").toBoolean());
  tile->setDefault(u"direction");
  EXPECT_TRUE(tile->getProperty(u"useImageBackGround").toBoolean());

  tile->setProperty(u"fontColor", Value(0x111111));
  tile->setProperty(u"selectedFontColor", Value(0x222222));
  EXPECT_EQ(tile->getProperty(u"fontColor").toNumber(), 0x111111);
  int changes = 0;
  tile->setProperty(u"selectedChange", Value(makeFunction([&] { ++changes; })));
  tile->setProperty(u"selected", Value(true));
  // Going from unselected to selected must fire the handler exactly once.
  EXPECT_EQ(changes, 1);
  // Reading fontColor gives the colour in effect, so a selected tile answers with
  // selectedFontColor, although 0x111111 was stored under this name.
  EXPECT_EQ(tile->getProperty(u"fontColor").toNumber(), 0x222222);

  EXPECT_EQ(tile->getProperty(u"leftMargin").toNumber(), 3);
  EXPECT_TRUE(tile->isDefault(u"leftMargin"));
  tile->setProperty(u"leftMargin", Value(8));
  // The new margin is checked on the text field after refresh(), which brings the field up to
  // date.
  tile->refresh();
  EXPECT_EQ(tile->textField()->defaultTextFormat().leftMargin, 8);

  EXPECT_FALSE(tile->getProperty(u"autoDrag").toBoolean());
  tile->setProperty(u"autoDrag", Value(true));
  // autoDrag still reads false straight after being set to true; it reads true once autoSelectMode
  // is "vertical".
  EXPECT_FALSE(tile->getProperty(u"autoDrag").toBoolean());
  tile->setProperty(u"autoSelectMode", Value(u"vertical"));
  EXPECT_TRUE(tile->getProperty(u"autoDrag").toBoolean());
  // The bounds are as high as the tile, 120, and start half of that above zero, so they run from
  // -60 to 60.
  EXPECT_EQ(tile->getProperty(u"dragBounds").get(u"height").toNumber(), 120);
  EXPECT_EQ(tile->getProperty(u"dragBounds").get(u"y").toNumber(), -60);

  tile->setProperty(u"width", Value(200));
  EXPECT_EQ(tile->width(), 200);
  // Resetting the width drops the 200 and brings back the tile's own 120, rather than zero.
  tile->setDefault(u"width");
  EXPECT_EQ(tile->width(), 120);
  EXPECT_TRUE(tile->isDefault(u"width"));
  MenuIcon menu;
  menu.setProperty(u"_height", Value(30));
  EXPECT_EQ(menu.height(), 30);
  // Null clears the explicit height of 30, and the menu icon falls back to its default of 80.
  menu.setProperty(u"_height", Value::null());
  EXPECT_EQ(menu.height(), 80);

  tile->setProperty(u"image", Value(u"x"));  // read only
  EXPECT_TRUE(tile->getProperty(u"image").isNull());
}

}  // namespace
}  // namespace orvo::framework::icon::test
