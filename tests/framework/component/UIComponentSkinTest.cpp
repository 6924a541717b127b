/*
 * Draws components on a white scene and reads single pixels to check corners, fill, border,
 * transparency and the design frame, then checks the same styles through their property names. A
 * setter stores its value, and the tests call drawSkin before they look at the pixels; enabling
 * and disabling needs no such call. A style that is unset takes its value from the theme, or from
 * another style, at the moment it is read. The tests therefore change the theme after the
 * component exists and expect the next drawing to follow it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "ComponentScene.h"
#include "framework/ArrayList.h"
#include "framework/component/UIComponent.h"
#include "framework/system/Theme.h"
#include "platform/display/PixelProbe.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Pixels are read as alpha, red, green and blue, while the setters take colours without the alpha
// byte.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Components are drawn at (100, 100), 200 by 100, on the root's white background.
constexpr int kX = 100, kY = 100, kW = 200, kH = 100;

TEST(UIComponentSkin, CornerRadiiRoundOnlyTheirCorners) {
  struct Case {
    const char* what;
    Value radius;
    bool topLeft, topRight, bottomLeft, bottomRight;  // curved?
  };
  // The list order is top left, top right, bottom left, bottom right. A missing entry counts as 0,
  // so three entries ending in 10 round only the bottom left corner.
  const Case cases[] = {
      {"unset", Value::null(), false, false, false, false},
      {"one number", Value(12), true, true, true, true},
      {"top corners", Value(Array::of({10, 10, 0, 0})), true, true, false, false},
      {"a list with missing entries", Value(ArrayList::make(Value(Array::of({0, 0, 10})))), false,
       false, true, false},
      {"nonsense radii are square", Value(Array::of({u"x", -4, kNaN, 10})), false, false, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComponentScene scene;
    auto ui = scene.add(kX, kY, kW, kH, 0xFF0000);
    ui->setCornerRadius(c.radius);
    ui->drawSkin();
    auto corner = [&](int x, int y, bool curved) {
      EXPECT_EQ(scene.pixel(x, y), curved ? kWhite : kRed) << x << "," << y;
    };
    // The probes sit one pixel in from each corner. With radius 10 the centre of that pixel is
    // about 12 from the centre of the arc, so it is outside the curve and shows the white root.
    corner(kX + 1, kY + 1, c.topLeft);
    corner(kX + kW - 2, kY + 1, c.topRight);
    corner(kX + 1, kY + kH - 2, c.bottomLeft);
    corner(kX + kW - 2, kY + kH - 2, c.bottomRight);
    EXPECT_EQ(scene.pixel(kX + kW / 2, kY + kH / 2), kRed);
  }
}

TEST(UIComponentSkin, BackgroundFillsTheLogicalSizeAndBorderOutlinesIt) {
  struct Case {
    const char* what;
    bool background, border;
    uint32_t edge, centre;
  };
  // With the border alone, the centre stays white, so a border must not bring a fill with it. With
  // both, the border wins at the edge.
  const Case cases[] = {
      {"background only", true, false, kRed, kRed},
      {"border only", false, true, kBlue, kWhite},
      {"both", true, true, kBlue, kRed},
      {"neither", false, false, kWhite, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComponentScene scene;
    auto ui = scene.add(kX, kY, kW, kH, 0xFF0000);
    ui->setBackground(c.background);
    ui->setBorder(c.border);
    ui->setBorderColor(0x0000FF);
    // A width of 4 makes the probes one pixel inside the left and right edges land on the border
    // and not on the fill.
    ui->setBorderSize(4);
    ui->drawSkin();
    EXPECT_EQ(scene.pixel(kX + 1, kY + kH / 2), c.edge);
    EXPECT_EQ(scene.pixel(kX + kW - 2, kY + kH / 2), c.edge);
    EXPECT_EQ(scene.pixel(kX + kW / 2, kY + kH / 2), c.centre);
    // Nothing is drawn outside the logical size.
    EXPECT_EQ(scene.pixel(kX - 1, kY + kH / 2), kWhite);
    // The component covers x 100 to 299 and y 100 to 199, so (300, 200) is the first pixel past
    // its bottom right corner.
    EXPECT_EQ(scene.pixel(kX + kW, kY + kH), kWhite);
    if (c.background && !c.border) {
      // The fill's own one-pixel outline reaches the edges of the logical size.
      EXPECT_EQ(scene.pixel(kX, kY + kH / 2), kRed);
      EXPECT_EQ(scene.pixel(kX + kW - 1, kY + kH / 2), kRed);
      EXPECT_EQ(scene.pixel(kX + kW / 2, kY), kRed);
      EXPECT_EQ(scene.pixel(kX + kW / 2, kY + kH - 1), kRed);
    }
  }
}

TEST(UIComponentSkin, AlphasBlendAndNaNReturnsToTheTheme) {
  ComponentScene scene;
  auto ui = scene.add(kX, kY, kW, kH, 0xFF0000);
  ui->setBackgroundAlpha(0.5);
  ui->drawSkin();
  // Red at one half over white leaves green and blue at about 128, or 0x80. At one quarter they
  // stay near 191, or 0xBF.
  EXPECT_TRUE(colorNear(scene.pixel(kX + 50, kY + 50), 0xFFFF8080));
  // For this setter NaN means unset, so the theme's alpha, changed on a later line, is used by the
  // next drawing.
  ui->setBackgroundAlpha(kNaN);
  EXPECT_TRUE(ui->isDefault(u"backgroundAlpha"));
  Theme::backgroundAlpha = 0.25;
  ui->drawSkin();
  EXPECT_TRUE(colorNear(scene.pixel(kX + 50, kY + 50), 0xFFFFBFBF));

  ui->setBorder(true);
  ui->setBorderColor(0x000000);
  ui->setBorderSize(6);
  ui->setBorderAlpha(0.5);
  ui->drawSkin();
  // 0x808080 is black at one half over plain white, without the pink of the fill.
  EXPECT_TRUE(colorNear(scene.pixel(kX + 2, kY + 50), 0xFF808080));
  ui->setBorderAlpha(kNaN);  // back to Theme::textBorderAlpha
  ui->drawSkin();
  EXPECT_TRUE(colorNear(scene.pixel(kX + 2, kY + 50), 0xFF000000));
  ui->setBorderSize(kNaN);
  EXPECT_EQ(ui->borderSize(), Theme::borderSize);
}

TEST(UIComponentSkin, ADisabledComponentIsFadedAndTakesNoInput) {
  ComponentScene scene;
  auto ui = scene.add(kX, kY, kW, kH, 0xFF0000);
  int taps = 0;
  ui->setClick(makeFunction([&taps] { ++taps; }));
  EXPECT_TRUE(ui->enabled());
  EXPECT_EQ(ui->alpha(), 1);

  ui->setEnabled(false);
  EXPECT_EQ(ui->alpha(), 0.7);
  // At alpha 0.7, white shows through by 0.3, so green and blue are about 77, or 0x4D. The pixel
  // changes without a call to drawSkin.
  EXPECT_TRUE(colorNear(scene.pixel(kX + 50, kY + 50), 0xFFFF4D4D));
  scene.stage.tap(kX + 50, kY + 50);
  EXPECT_EQ(taps, 0);

  struct Case {
    int mode;
    bool enabled;
    bool input;
    double alpha;
  };
  // In mode 0, input and fading follow the enabled flag. Modes 1 and 2 take no input even from an
  // enabled component, while modes 3 and 4 take it even from a disabled one and do not fade it.
  const Case cases[] = {{0, false, false, 0.7}, {0, true, true, 1},  {1, true, false, 1},
                        {2, true, false, 1},    {3, false, true, 1}, {4, false, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The rows run on one component, so mode and flag are both set for each row, and nothing
    // depends on the row before.
    ui->setDesignMode(c.mode);
    ui->setEnabled(c.enabled);
    EXPECT_EQ(ui->mouseEnabled(), c.input);
    EXPECT_EQ(ui->mouseChildren(), c.input);
    EXPECT_EQ(ui->alpha(), c.alpha);
  }
  ui->setDesignMode(0);
  ui->setEnabled(false);
  ui->setDefault(u"enabled");  // back to the never-set state
  EXPECT_TRUE(ui->isDefault(u"enabled"));
  EXPECT_TRUE(ui->mouseEnabled());
  EXPECT_EQ(ui->alpha(), 1);
  scene.stage.tap(kX + 50, kY + 50);
  // The count is 1 and not 2, since the tap made while the component was disabled did not count.
  EXPECT_EQ(taps, 1);
}

TEST(UIComponentSkin, DesignModesTwoAndThreeDrawTheFrame) {
  for (int mode : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    ComponentScene scene;
    auto ui = scene.add(kX, kY, kW, kH, 0xFF0000);
    ui->setDesignMode(mode);
    ui->drawSkin();
    const bool frame = mode == 2 || mode == 3;
    // A half-transparent blue line: blue stays full, red and green drop.
    const uint32_t p = scene.pixel(kX - 2, kY + 50);
    EXPECT_EQ(p & 0xFF, 0xFFu);
    EXPECT_EQ(((p >> 16) & 0xFF) < 0xE0, frame) << argbText(p);
  }
}

TEST(UIComponentSkin, UnsetStylesFollowTheThemeWhenRead) {
  ComponentScene scene;
  auto ui = scene.add(kX, kY, kW, kH, 0xFF0000);
  // The scene gave the component its own red, which has to be unset before the theme's colour can
  // show.
  ui->setDefault(u"backgroundColor");
  EXPECT_TRUE(ui->isDefault(u"backgroundColor"));
  Theme::backgroundColor = 0x00FF00;
  ui->drawSkin();
  EXPECT_EQ(scene.pixel(kX + 50, kY + 50), 0xFF00FF00u);
  EXPECT_EQ(ui->mouseOverColor(), 0x00FF00u);  // unset: follows the background

  // A colour of its own hides the theme's, so the theme's change on the next line has no effect
  // until the colour is unset again.
  ui->setBackgroundColor(0x0000FF);
  Theme::backgroundColor = 0xFF00FF;
  ui->drawSkin();
  EXPECT_EQ(scene.pixel(kX + 50, kY + 50), kBlue);
  EXPECT_EQ(ui->mouseOverColor(), 0x0000FFu);
  ui->setDefault(u"backgroundColor");
  ui->drawSkin();
  EXPECT_EQ(scene.pixel(kX + 50, kY + 50), 0xFFFF00FFu);

  struct Case {
    const char16_t* name;
    // A function and not a number, so the theme is read at the time of comparison, just as the
    // component reads it.
    std::function<double()> themeValue;
  };
  const Case follows[] = {
      {u"borderColor", [] { return double(Theme::borderColor); }},
      {u"borderAlpha", [] { return Theme::textBorderAlpha; }},
      {u"borderSize", [] { return Theme::borderSize; }},
      {u"titleColor", [] { return double(Theme::fontColor); }},
      {u"height", [] { return Theme::componentHeight; }},
  };
  for (const Case& c : follows) {
    SCOPED_TRACE(utf8(c.name));
    ui->setProperty(c.name, 7);
    EXPECT_EQ(ui->getProperty(c.name).toNumber(), 7);
    ui->setDefault(c.name);
    EXPECT_TRUE(ui->isDefault(c.name));
    // The name with an underscore reads the stored value, which is null while unset; the plain
    // name reads the value in effect.
    EXPECT_TRUE(ui->getProperty(std::u16string(u"_") + c.name).isNull());
    EXPECT_EQ(ui->getProperty(c.name).toNumber(), c.themeValue());
  }
}

TEST(UIComponentSkin, PressColoursStoreNaNAndFollowTheFillWhileUnset) {
  UIComponent ui;
  ui.setBackgroundAlpha(0.4);
  EXPECT_EQ(ui.mouseOverAlpha(), 0.4);
  // Here NaN is stored as a value, unlike in setBackgroundAlpha, where it unsets. Only setDefault
  // makes the press alpha follow the background again.
  ui.setMouseOverAlpha(kNaN);
  EXPECT_FALSE(ui.isDefault(u"mouseOverAlpha"));
  EXPECT_TRUE(std::isnan(ui.mouseOverAlpha()));
  ui.setDefault(u"mouseOverAlpha");
  EXPECT_EQ(ui.mouseOverAlpha(), 0.4);
  ui.setMouseOverColor(0xB8B8B8);
  ui.setBackgroundColor(0x123456);
  EXPECT_EQ(ui.mouseOverColor(), 0xB8B8B8u);
  ui.setCornerRadius(Value(8));
  ui.setCornerRadius(Value::null());
  // Null unsets the radius, so the earlier 8 is gone and reading it gives 0.
  EXPECT_TRUE(ui.isDefault(u"cornerRadius"));
  EXPECT_EQ(ui.cornerRadius().toNumber(), 0);
}

TEST(UIComponentSkin, PropertiesByName) {
  UIComponent ui;
  auto args = Record::make({{u"width", 200},
                            {u"backgroundColor", 0xFF0000},
                            {u"border", true},
                            {u"title", u"首页"},
                            {u"cornerRadius", Value(Array::of({10, 10, 0, 0}))},
                            {u"noSuchProperty", 1}});
  ui.setArgs(Value(args));
  EXPECT_EQ(ui.width(), 200);
  EXPECT_EQ(ui.backgroundColor(), 0xFF0000u);
  EXPECT_TRUE(ui.border());
  EXPECT_EQ(ui.title(), u"首页");
  EXPECT_TRUE(ui.cornerRadius().isArray());
  // Setting an unknown name through args must be harmless: the known entries still arrive, and the
  // name does not become a property.
  EXPECT_FALSE(ui.hasProperty(u"noSuchProperty"));
  ui.setArgs(Value(5));  // not a record: ignored

  // x, y and visible are never unset; their fields read the current values.
  ui.moveTo(12, 34);
  ui.setVisible(false);
  EXPECT_FALSE(ui.isDefault(u"x"));
  EXPECT_EQ(ui.getProperty(u"_x").toNumber(), 12);
  EXPECT_TRUE(ui.getProperty(u"_visible").isBool());
  // Null written to these fields restores the starting values, 0 for the position and true for
  // visible, since they have no unset state.
  ui.setProperty(u"_x", Value::null());
  ui.setProperty(u"_visible", Value::null());
  ui.setDefault(u"y");
  EXPECT_EQ(ui.x(), 0);
  EXPECT_EQ(ui.y(), 0);
  EXPECT_TRUE(ui.visible());

  // Handler values by name: the listener follows the slot.
  ui.setProperty(u"mouseDown", Value(makeFunction([] {})));
  EXPECT_TRUE(ui.hasEventListener(u"mouseDown"));
  ui.setDefault(u"mouseDown");
  EXPECT_FALSE(ui.hasEventListener(u"mouseDown"));
  // A method name is accepted as a click handler and attaches the same touch listeners as a
  // function would.
  ui.setProperty(u"click", Value(u"refresh"));
  EXPECT_TRUE(ui.hasEventListener(u"touchEnd"));
  ui.setDefault(u"click");
  EXPECT_TRUE(ui.click().isNull());
  EXPECT_FALSE(ui.hasEventListener(u"touchEnd"));

  // dragBounds travels as a record.
  ui.setProperty(u"dragBounds", Value(Record::make({{u"x", 1}, {u"width", 30}})));
  ASSERT_TRUE(ui.dragBounds().has_value());
  EXPECT_EQ(ui.dragBounds()->width, 30);
  EXPECT_EQ(ui.getProperty(u"_dragBounds").get(u"x").toNumber(), 1);
  ui.setProperty(u"dragBounds", Value::null());
  EXPECT_FALSE(ui.dragBounds().has_value());  // no parent: no bounds

  // Unknown names are the instance's dynamic keys.
  ui.setProperty(u"extra", Value(u"kept"));
  EXPECT_EQ(ui.getProperty(u"extra").toString(), u"kept");
  EXPECT_FALSE(ui.isDefault(u"extra"));
}

}  // namespace
}  // namespace orvo::framework::component::test
