/*
 * Builds pictures, labels, text fields, a bottom button and a search bar through the static
 * builders of Tool, then checks them by reading their properties back. Where a property is not
 * enough, the result goes onto a headless stage, which is tapped, typed into or read pixel by
 * pixel. A builder's property map comes after its positional arguments and is applied over the
 * builder's own presets. Theme is static state shared by the tests, so each one resets it first,
 * and the two that change Theme::ratio reset it again at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/component/Container.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/component/UIComponent.h"
#include "framework/system/Theme.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"

namespace orvo::teacher {
namespace {

using framework::component::Container;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

// The bitmap is made in memory from one solid colour, so the tests need no image file and only its
// proportions matter.
Value picture(int w, int h) {
  using platform::display::Bitmap;
  using platform::display::BitmapData;
  return Value(std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, 0xFF2080C0)));
}

TEST(ToolScreenBuilders, TheSecondPictureBuilderFitsThePictureAndTakesTheMap) {
  Theme::reset();
  auto parent = std::make_shared<UIComponent>();
  // The picture keeps its proportions: the smaller of 60/100 and 60/50 is 0.6, which gives 60 by
  // 30. The spare height of 30 is split evenly, hence the y of 15.
  auto fitted = Tool::createImage2(picture(100, 50), 60, 60, 0, 0, Value::null(), parent);
  const auto shown = fitted->content()->getBounds(fitted.get());
  EXPECT_DOUBLE_EQ(shown.width, 60);
  EXPECT_DOUBLE_EQ(shown.height, 30);
  EXPECT_DOUBLE_EQ(shown.y, 15);
  EXPECT_EQ(fitted->parent(), parent.get());

  // Both handlers do nothing. They are two separate function objects, so strictEquals can tell
  // which of them the image ended up with.
  const Value fromMap(platform::value::makeFunction([] {}));
  const Value given(platform::value::makeFunction([] {}));
  auto round = Tool::createImage2(
      picture(100, 50), 60, 60, 0, 0,
      Value(Record::make({{u"circularCuttingRadius", Value(0)}, {u"click", fromMap}})), nullptr,
      given);
  EXPECT_DOUBLE_EQ(round->circularCuttingRadius(), 0);
  EXPECT_TRUE(round->click().strictEquals(given)) << "the given handler replaces the map's";
}

TEST(ToolScreenBuilders, ALabelTakesItsMapAndIgnoresKeysItDoesNotHave) {
  Theme::reset();
  auto parent = std::make_shared<UIComponent>();
  // The unknown key comes last in the map. It must neither fail nor undo the two settings before
  // it.
  auto label = Tool::createLabel(Value(u"课堂"), 200, 40, 10, 20,
                                 Value(Record::make({{u"fontColor", Value(0x999999)},
                                                     {u"horizontalAlign", Value(u"center")},
                                                     {u"noSuchProperty", Value(3)}})),
                                 parent);
  EXPECT_EQ(label->getText(), u"课堂");
  EXPECT_EQ(label->fontColor(), 0x999999u);
  EXPECT_EQ(label->horizontalAlign(), u"center");
  EXPECT_DOUBLE_EQ(label->x(), 10);
  EXPECT_EQ(label->parent(), parent.get());
  auto bare = Tool::createLabel(Value(u"x"), 10, 10, 0, 0, Value::null(), nullptr);
  EXPECT_EQ(bare->parent(), nullptr);

  // The ratio builder multiplies the size and position by Theme::ratio: width 10 becomes 20 and y
  // 4 becomes 8.
  Theme::ratio = 2;
  auto scaled = Tool::createLabelRatio(Value(u"x"), 10, 20, 3, 4, Value::null(), nullptr);
  EXPECT_DOUBLE_EQ(scaled->width(), 20);
  EXPECT_DOUBLE_EQ(scaled->y(), 8);
  Theme::reset();
}

TEST(ToolScreenBuilders, TheTextFieldStartsAsACaptionThatTheMapCanMakeEditable) {
  Theme::reset();
  const Value tapped(platform::value::makeFunction([] {}));
  // With no map the field keeps its presets: read-only, HTML text, centred and without a border.
  // The 5 is kept as the field's data, separate from the text that it shows.
  auto caption = Tool::createTextInput(200, 60, Value(5), Value(u"第<b>4</b>周"), tapped);
  EXPECT_FALSE(caption->editable());
  EXPECT_TRUE(caption->isHtmlText());
  EXPECT_EQ(caption->horizontalAlign(), u"center");
  EXPECT_FALSE(caption->border());
  EXPECT_EQ(caption->data().toNumber(), 5);
  EXPECT_TRUE(caption->click().strictEquals(tapped));
  // These two keys contradict the presets checked above, so the field is editable only if the map
  // is applied after them.
  auto field = Tool::createTextInput(
      200, 60, Value::null(), Value(u"3"), Value::null(),
      Value(Record::make({{u"editable", Value(true)}, {u"isHtmlText", Value(false)}})));
  EXPECT_TRUE(field->editable());
  EXPECT_EQ(field->getText(), u"3");
}

TEST(ToolScreenBuilders, TheTextFieldsUnderlineIsPresetToTwoDesignPixelsInTheSystemColour) {
  Theme::reset();
  Theme::ratio = 1.5;
  platform::headless::HeadlessStage stage(720, 1280);
  // The background is switched off so that the pixels read around the line belong to the stage and
  // not to a fill of the field.
  const auto underlined =
      Value(Record::make({{u"signStyle", Value(true)}, {u"background", Value(false)}}));
  auto field =
      Tool::createTextInput(200, 60, Value::null(), Value(u"第4周"), Value::null(), underlined);
  stage.stage().addChild(field);
  // Three pixels (2 design pixels at this ratio) along the bottom edge, no frame elsewhere.
  for (int y : {57, 58, 59}) EXPECT_EQ(stage.getPixel(100, y) & 0xFFFFFF, Theme::systemColor) << y;
  // The line's first row is 57, so row 55 would catch one that is drawn two or more pixels too
  // thick.
  EXPECT_NE(stage.getPixel(100, 55) & 0xFFFFFF, Theme::systemColor);
  EXPECT_NE(stage.getPixel(100, 0) & 0xFFFFFF, Theme::systemColor) << "no frame on top";
  EXPECT_NE(stage.getPixel(0, 30) & 0xFFFFFF, Theme::systemColor) << "no frame at the side";

  // Without the underline the field shows no line, and the map may give the line its own look.
  auto plain = Tool::createTextInput(200, 60, Value::null(), Value(u"x"), Value::null(),
                                     Value(Record::make({{u"background", Value(false)}})));
  // The first field covers x 0 to 200. Moving this one to 300 keeps them apart, and the pixel at x
  // 400 lies 100 into it.
  plain->moveTo(300, 0);
  stage.stage().addChild(plain);
  EXPECT_NE(stage.getPixel(400, 59) & 0xFFFFFF, Theme::systemColor);
  auto red = Tool::createTextInput(
      200, 60, Value::null(), Value(u"x"), Value::null(),
      Value(Record::make({{u"signStyle", Value(true)}, {u"borderColor", Value(0xFF0000)}})));
  // At y 100 and 60 high, the field has its last row at 159. The map's borderColor must win there
  // over the preset system colour.
  red->moveTo(0, 100);
  stage.stage().addChild(red);
  EXPECT_EQ(stage.getPixel(100, 159) & 0xFFFFFF, 0xFF0000u);
  Theme::reset();
}

TEST(ToolScreenBuilders, ADisabledBottomButtonIsDimmedAndTakesNoTaps) {
  Theme::reset();
  platform::headless::HeadlessStage stage(720, 1280);
  // Both passes use the same stage, so each removes its button at the end. Otherwise the enabled
  // button would still be there during the disabled pass.
  for (const bool enabled : {true, false}) {
    int taps = 0;
    auto button = Tool::createPageButtom_Button(
        0xFFFFFF, true, Theme::systemColor, 0x000000, Value(u"录入表现"),
        Value(platform::value::makeFunction([&taps] { ++taps; })), enabled);
    EXPECT_DOUBLE_EQ(button->width(), 720);
    EXPECT_DOUBLE_EQ(button->height(), 100);
    EXPECT_TRUE(button->bold());
    EXPECT_TRUE(button->mouseOverrideEffect());
    EXPECT_DOUBLE_EQ(button->alpha(), enabled ? 1 : 0.7);
    button->refresh();
    stage.stage().addChild(button);
    stage.tap(360, 50);
    // The step of zero time lets work queued by the tap run before the counter is read.
    stage.advance(0);
    EXPECT_EQ(taps, enabled ? 1 : 0);
    stage.stage().removeChild(button.get());
  }
}

TEST(ToolScreenBuilders, TheSearchBarSwapsItsPlaceholderOnFocusAndKeepsTypedText) {
  Theme::reset();
  platform::headless::HeadlessStage stage(720, 1280);
  auto list = std::make_shared<Container>();
  list->setWidth(720);
  list->setHeight(1000);
  list->refresh();
  stage.stage().addChild(list);
  int searches = 0;
  auto input = Tool::createSearchUI(
      u"请输入姓名", list, Value(platform::value::makeFunction([&searches] { ++searches; })));
  ASSERT_TRUE(input);
  // The input leaves 160 of the bar's 720 free, and the search tap at the end of this test lands
  // in that strip.
  EXPECT_DOUBLE_EQ(input->width(), 720 - 160);
  EXPECT_EQ(list->numChildren(), 0) << "the bar stays outside the scrolling content";
  EXPECT_EQ(input->getText(), u"请输入姓名");
  EXPECT_EQ(input->fontColor(), 0xCCCCCCu);

  // The input's centre is converted to stage coordinates, so the helper works wherever the builder
  // places the bar.
  auto tapInput = [&] {
    const auto p = input->localToGlobal({input->width() / 2, input->height() / 2});
    stage.tap(p.x, p.y);
    stage.advance(0);
  };
  // Tapping in the list's area is followed by clearing the focus explicitly, so the input loses
  // focus whatever the tap itself hit.
  auto tapAway = [&] {
    stage.tap(360, 900);
    stage.advance(0);
    stage.stage().setFocus(nullptr);
    stage.advance(0);
  };
  // The first round types nothing, so leaving the field brings back the grey placeholder. The
  // second types one character, which has to stay, in black, once the focus is gone.
  tapInput();
  EXPECT_EQ(input->getText(), u"");
  EXPECT_EQ(input->fontColor(), 0x000000u);
  tapAway();
  EXPECT_EQ(input->getText(), u"请输入姓名");
  EXPECT_EQ(input->fontColor(), 0xCCCCCCu);
  tapInput();
  stage.type(u"王");
  tapAway();
  EXPECT_EQ(input->getText(), u"王");
  EXPECT_EQ(input->fontColor(), 0x000000u);

  // The tap goes 60 to the right of the input's edge, inside the 160 left free beside it, and
  // level with the input's middle.
  stage.tap(input->localToGlobal({input->width() + 60, input->height() / 2}).x,
            input->localToGlobal({0, input->height() / 2}).y);
  stage.advance(0);
  EXPECT_EQ(searches, 1);
  stage.stage().removeChild(list.get());
}

}  // namespace
}  // namespace orvo::teacher
