/*
 * Checks the text components on a headless stage, from style values through layout to taps,
 * keystrokes and drawn pixels. A test builds a ComponentScene, puts a Text, TextInput or Label on
 * it, changes styles, then reads either the component's getters or the TextField inside it. The
 * two can differ: getters answer from the current styles and Theme, while much of the field's
 * state follows only at refresh, so the place of a refresh call is part of what is tested. Text
 * written by code skips the restrict and maxChars checks that typed text goes through. Theme and
 * the Device facts are static state that tests write directly.
 */
#include "framework/component/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ComponentScene.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/system/Theme.h"
#include "platform/display/Stage.h"
#include "platform/input/Keyboard.h"
#include "platform/system/Device.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldType.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::text::TextFieldType;
using platform::text::TextFormat;
using platform::value::makeFunction;
using platform::value::Value;
using system::Theme;

// Pixels read from the scene carry alpha in the top byte, so white is 0xFFFFFFFF here although the
// components are given their background as 0xFFFFFF.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Texts are placed at (kX, kY), kW by kH, on the root's white background.
constexpr int kX = 50, kY = 50, kW = 240, kH = 80;

// Exposes the protected text writer and the last accepted text.
class ProbeText : public Text {
 public:
  using Text::setText;
  using Text::tempValue;
};

// Counts the edits that reach the component.
class CountingInput : public TextInput {
 public:
  using Text::setText;
  int edits = 0;

 protected:
  // Counts first and then forwards to TextInput, so the input still handles the edit as it
  // normally would while the test watches.
  void textChange() override {
    ++edits;
    TextInput::textChange();
  }
};

// A text of class T on a headless stage, white, refreshed; the field's text set by code.
template <class T>
std::shared_ptr<T> place(ComponentScene& scene, std::u16string text = u"") {
  // The text goes straight into the field, past setText, so neither decimalDigits nor the HTML
  // setting touches it. It is written before refresh so that the format and layout are applied to
  // it. Every call uses the same spot: two placed components on one scene overlap, and a test that
  // taps both must add the second one elsewhere.
  auto t = scene.add<T>(kX, kY, kW, kH, 0xFFFFFF);
  t->textField()->setText(text);
  t->refresh();
  return t;
}

// Taps the middle of the component's field.
void tapField(ComponentScene& scene, const Text& t) {
  // The field's position is relative to its component, hence the added kX and kY. This hits the
  // right point only for components placed at (kX, kY).
  const auto& f = *t.textField();
  scene.stage.tap(kX + f.x() + f.width() / 2, kY + f.y() + f.height() / 2);
}

TEST(TextStyles, UnsetStylesFollowTheThemeAtTheMomentOfReading) {
  ComponentScene scene;
  auto t = place<Text>(scene);
  Theme::fontFamily = u"Noto Sans CJK SC";
  Theme::fontSize = 31;
  Theme::fontColor = 0x123456;
  Theme::textBorderColor = 0x654321;
  Theme::ratio = 2;
  // The object was created before the theme changed, so these reads show that nothing was copied
  // at construction. The margins have a base of 10 that is multiplied by the ratio: 10 * 2 = 20.
  // The pressed font colour has no theme entry of its own in this test and falls back to the font
  // colour.
  EXPECT_EQ(t->fontFamily(), u"Noto Sans CJK SC");
  EXPECT_EQ(t->fontSize(), 31);
  EXPECT_EQ(t->fontColor(), 0x123456u);
  EXPECT_EQ(t->borderColor(), 0x654321u);
  EXPECT_EQ(t->leftMargin(), 20);
  EXPECT_EQ(t->rightMargin(), 20);
  EXPECT_EQ(t->mouseOverFontColor(), 0x123456u);
  // The field takes them at the next refresh.
  EXPECT_NE(t->textField()->defaultTextFormat().size, 31);
  t->refresh();
  const TextFormat f = t->textField()->defaultTextFormat();
  EXPECT_EQ(f.font, u"Noto Sans CJK SC");
  EXPECT_EQ(f.size, 31);
  EXPECT_EQ(f.color, 0x123456u);
  EXPECT_EQ(f.leftMargin, 20);

  // A set style no longer follows; setDefault lets it follow again.
  t->setProperty(u"fontSize", Value(18));
  // The theme moves to 40 after 18 was set, so the two sources differ and the next reads tell
  // which one answered: 18 while set, 40 once setDefault has dropped the own value.
  Theme::fontSize = 40;
  EXPECT_EQ(t->fontSize(), 18);
  EXPECT_FALSE(t->isDefault(u"fontSize"));
  t->setDefault(u"fontSize");
  EXPECT_TRUE(t->isDefault(u"fontSize"));
  EXPECT_EQ(t->fontSize(), 40);
}

TEST(TextStyles, DefaultsWhileUnsetAndConversionsByName) {
  ComponentScene scene;
  auto t = place<Text>(scene);
  struct Case {
    const char16_t* name;
    Value unset;
    Value given;
    Value reads;
  };
  // Each row gives the value read while unset, a value to set by name, and what is read
  // afterwards. Every given value reads differently from the unset one, so a setter that did
  // nothing would fail. The conversions show in rows such as leading, where 4.7 is cut to 4 and
  // not rounded to 5, and maxChars, where the string "12" becomes the number 12.
  const Case cases[] = {
      {u"fontAlpha", Value(1), Value(u"0.5"), Value(0.5)},
      {u"bold", Value(false), Value(1), Value(true)},
      {u"leading", Value(0), Value(4.7), Value(4)},
      {u"horizontalAlign", Value(u"left"), Value(u"center"), Value(u"center")},
      {u"verticalAlign", Value(u"center"), Value(u"top"), Value(u"top")},
      {u"multiline", Value(false), Value(true), Value(true)},
      {u"selectable", Value(false), Value(true), Value(true)},
      {u"editable", Value(false), Value(true), Value(true)},
      {u"displayAsPassword", Value(false), Value(true), Value(true)},
      {u"isHtmlText", Value(false), Value(true), Value(true)},
      {u"restrict", Value::null(), Value(u"0-9"), Value(u"0-9")},
      {u"maxChars", Value(0), Value(u"12"), Value(12)},
      {u"oftenValidateAbled", Value(true), Value(false), Value(false)},
      {u"mouseOverFontAlpha", Value(1), Value(0.3), Value(0.3)},
      {u"decimalDigits", Value::null(), Value(u"2"), Value(2)},
      {u"borderAlpha", Value(1), Value(0.5), Value(0.5)},
      {u"background", Value(true), Value(false), Value(false)},
      {u"border", Value(false), Value(true), Value(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.name));
    EXPECT_TRUE(t->isDefault(c.name));
    EXPECT_TRUE(t->getProperty(c.name).looseEquals(c.unset))
        << utf8(t->getProperty(c.name).toString());
    t->setProperty(c.name, c.given);
    EXPECT_FALSE(t->isDefault(c.name));
    EXPECT_TRUE(t->getProperty(c.name).looseEquals(c.reads))
        << utf8(t->getProperty(c.name).toString());
    t->setDefault(c.name);
    EXPECT_TRUE(t->isDefault(c.name));
  }
}

TEST(TextStyles, DecimalDigitsIsUnsetByNullEmptyAndNonNumbers) {
  ComponentScene scene;
  auto t = place<Text>(scene);
  // Each round first sets 3, so the value under test has something to remove; without that the
  // property would be unset from the start and the check would prove nothing.
  for (const Value& v : {Value::null(), Value(u""), Value(u"abc"), Value()}) {
    t->setProperty(u"decimalDigits", Value(3));
    t->setProperty(u"decimalDigits", v);
    EXPECT_TRUE(t->isDefault(u"decimalDigits")) << utf8(v.toString());
  }
  // Zero digits is a real setting, distinct from unset. That is why the unset state reads as null
  // and not as 0.
  t->setProperty(u"decimalDigits", Value(u"0"));
  EXPECT_EQ(t->decimalDigits(), 0);
}

TEST(TextInputRules, RestrictAndMaxCharsActOnTypingOnly) {
  struct Case {
    const char* what;
    Value restrict;
    int32_t maxChars;
    std::u16string typed;
    std::u16string shown;
  };
  // A maxChars of 0 means no limit. In the last row the refused letters do not use up the limit:
  // typing x1y2z3 drops x, takes 1, drops y, takes 2, and the limit of 2 then stops the 3. If x
  // and y counted, only "1" would be shown.
  const Case cases[] = {
      {"digits only", Value(u"0-9"), 0, u"a1b2c3", u"123"},
      {"refused letters", Value(u"^a-z"), 0, u"a1B2c", u"1B2"},
      {"the empty pattern allows nothing", Value(u""), 0, u"abc", u""},
      {"null allows everything", Value::null(), 0, u"a-1", u"a-1"},
      {"at most four", Value::null(), 4, u"123456", u"1234"},
      {"both", Value(u"0-9"), 2, u"x1y2z3", u"12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each row keeps the focus, caret and text of one case out of the next.
    ComponentScene scene;
    auto t = place<TextInput>(scene);
    // Both reach the field at once, without a refresh.
    t->setProperty(u"restrict", c.restrict);
    t->setMaxChars(c.maxChars);
    tapField(scene, *t);
    scene.stage.type(c.typed);
    EXPECT_EQ(t->getText(), c.shown);
  }
  // Text from code is written unchecked.
  ComponentScene scene;
  auto t = place<ProbeText>(scene);
  t->setRestrict(u"0-9");
  t->setMaxChars(2);
  t->setText(u"abcdef");
  EXPECT_EQ(t->getText(), u"abcdef");
}

TEST(TextInputRules, PasswordMaskingDrawsEveryCharacterAsTheMask) {
  // A password field showing "WiW" draws exactly what a plain field showing "***" draws.
  ComponentScene scene(400, 300);
  // W and i have different widths in a proportional font, so masking that only painted over the
  // glyphs would leave the stars at other positions than in the plain field. Both inputs have the
  // same size and x and differ only in y, 20 against 150, which lets the loop compare them pixel
  // by pixel at equal offsets.
  auto masked = scene.add<TextInput>(20, 20, 200, 60, 0xFFFFFF);
  masked->setDisplayAsPassword(true);
  masked->textField()->setText(u"WiW");
  masked->refresh();
  auto plain = scene.add<TextInput>(20, 150, 200, 60, 0xFFFFFF);
  plain->textField()->setText(u"***");
  plain->refresh();
  EXPECT_EQ(masked->getText(), u"WiW");
  int inked = 0, differing = 0;
  for (int y = 2; y < 58; ++y) {
    // The loops leave out the outer 2 pixels on each side, where the border of an input is drawn.
    for (int x = 2; x < 198; ++x) {
      const uint32_t a = scene.pixel(20 + x, 20 + y), b = scene.pixel(20 + x, 150 + y);
      if (a != kWhite) ++inked;
      if (a != b) ++differing;
    }
  }
  // Two blank fields would also be equal, so some ink is required before the comparison means
  // anything.
  EXPECT_GT(inked, 20);
  EXPECT_EQ(differing, 0);
}

TEST(TextDisplay, PlainAndHtmlText) {
  ComponentScene scene;
  auto t = place<ProbeText>(scene);
  t->setText(u"<b>a</b>&amp;");
  EXPECT_EQ(t->getText(), u"<b>a</b>&amp;");  // plain: taken literally

  t->setIsHtmlText(true);
  t->setText(u"<b>bold</b> <font color=\"#FF0000\">red</font>");
  EXPECT_EQ(t->textField()->text(), u"bold red");
  // The length counts the characters shown, not the markup: 4 for "bold", 1 for the space and 3
  // for "red" make 8. Index 5 is therefore the r of "red", which the format checks below rely on.
  EXPECT_EQ(t->length(), 8);
  EXPECT_EQ(t->textField()->getTextFormat(0, 1).bold, true);
  EXPECT_EQ(t->textField()->getTextFormat(5, 6).color, 0xFF0000u);
  // getText answers the HTML form, which reads back to the same text.
  const std::u16string html = t->getText();
  EXPECT_NE(html.find(u"<b>bold</b>"), std::u16string::npos) << utf8(html);

  // Markup given before the styles reached the field follows them after refresh wherever it
  // says nothing itself.
  t->setFontSize(33);
  t->setFontColor(0x0000FF);
  t->refresh();
  EXPECT_EQ(t->textField()->getTextFormat(0, 1).size, 33);
  EXPECT_EQ(t->textField()->getTextFormat(0, 1).color, 0x0000FFu);
  // Refresh merges the styles under the markup. The red run keeps the colour its tag names but
  // takes size 33, which the tag leaves open; the bold run names no colour and turns blue.
  EXPECT_EQ(t->textField()->getTextFormat(5, 6).color, 0xFF0000u);
  EXPECT_EQ(t->textField()->getTextFormat(5, 6).size, 33);
}

TEST(TextDisplay, PlainTextTakesTheDefaultFormatWholeAtRefresh) {
  ComponentScene scene;
  auto t = place<ProbeText>(scene, u"abc");
  TextFormat red;
  red.color = 0xFF0000;
  // Colours one character only. Unlike HTML text, plain text keeps no such range: the refresh
  // below writes the default format over all three characters, and the red is lost along with it.
  t->setTextFormat(red, 0, 1);
  EXPECT_EQ(t->textField()->getTextFormat(0, 1).color, 0xFF0000u);
  t->setBold(true);
  t->refresh();
  EXPECT_EQ(t->textField()->getTextFormat(0, 3).color, Theme::fontColor);
  EXPECT_EQ(t->textField()->getTextFormat(0, 3).bold, true);
}

TEST(TextDisplay, DecimalDigitsRoundsWhatIsWritten) {
  struct Case {
    std::u16string given;
    std::u16string shown;
  };
  // Rounding limits the digits but does not pad, so "3" stays "3". The value 2.005 is stored in
  // binary slightly below 2.005, and simply rounding that double would give 2.00; the expected
  // 2.01 needs rounding by the decimal digits. Input that is not a number is written as empty
  // text.
  const Case cases[] = {
      {u"3.14159", u"3.14"}, {u"3", u"3"}, {u"2.005", u"2.01"}, {u"abc", u""}, {u"", u""},
  };
  ComponentScene scene;
  auto t = place<ProbeText>(scene);
  t->setDecimalDigits(Value(2));
  for (const Case& c : cases) {
    t->setText(c.given);
    EXPECT_EQ(t->getText(), c.shown) << utf8(c.given);
  }
  t->setDecimalDigits(Value::null());
  t->setText(u"3.14159");
  EXPECT_EQ(t->getText(), u"3.14159");
}

TEST(TextDisplay, PixelProbeShowsTheTextInTheFontColour) {
  ComponentScene scene;
  auto t = scene.add<Label>(kX, kY, kW, kH, 0xFFFFFF);
  t->setFontColor(0xFF0000);
  t->textField()->setText(u"文字WWW");
  t->refresh();
  int red = 0;
  for (int y = kY; y < kY + kH; ++y)
    for (int x = kX; x < kX + kW; ++x) {
      // The pixel is split as 0xAARRGGBB. The limits accept slightly blended glyph edges but
      // reject the white background, whose green and blue are 255.
      const uint32_t p = scene.pixel(x, y);
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r > 200 && g < 80 && b < 80) ++red;
    }
  EXPECT_GT(red, 30);
  // Nothing is drawn left of the left margin.
  for (int y = kY; y < kY + kH; ++y) EXPECT_EQ(scene.pixel(kX + 3, y), kWhite);
}

TEST(TextLayout, VerticalAlignPlacesTheFieldInsideTheBorder) {
  ComponentScene scene;
  auto t = place<Text>(scene, u"x");
  t->setBorder(true);
  t->setBorderSize(3);
  const double textHeight = t->textHeight();
  // The text must be lower than the inner height, 80 - 2 * 3 = 74. Otherwise it would be capped
  // and the expected positions below would not hold.
  ASSERT_LT(textHeight, kH - 6);
  struct Case {
    const char16_t* align;
    double y, height;
  };
  // For a text height of 30 the field would sit at y = 25 when centred and at 80 - 30 - 3 = 47 at
  // the bottom. Top alignment differs in that the field fills the whole inner height of 74,
  // whatever the text needs.
  const Case cases[] = {
      {u"center", (kH - textHeight) / 2, textHeight},
      {u"bottom", kH - textHeight - 3, textHeight},
      {u"top", 3, kH - 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.align));
    t->setVerticalAlign(c.align);
    t->refresh();
    const auto& f = *t->textField();
    EXPECT_DOUBLE_EQ(f.x(), 3);
    EXPECT_DOUBLE_EQ(f.width(), kW - 6);
    EXPECT_DOUBLE_EQ(f.y(), c.y);
    EXPECT_DOUBLE_EQ(f.height(), c.height);
  }
  // The text height is capped by the inner height.
  t->setVerticalAlign(u"center");
  // With a height of 10 and borders of 3 only 10 - 6 = 4 remains, and centring gives (10 - 4) / 2
  // = 3, exactly below the border. The size change lays the field out by itself, without a
  // refresh.
  t->sizeChange(kW, 10);
  EXPECT_DOUBLE_EQ(t->textField()->height(), 4);
  EXPECT_DOUBLE_EQ(t->textField()->y(), 3);
}

TEST(TextLayout, MeasuresAddMarginsPaddingAndBorders) {
  ComponentScene scene;
  auto t = place<Text>(scene);
  // An empty text still measures its two margins of 10 and a padding of 4.
  EXPECT_DOUBLE_EQ(t->textWidth(), 24);
  t->setBorder(true);
  t->setBorderSize(2);
  t->setLeftMargin(5);
  EXPECT_DOUBLE_EQ(t->textWidth(), 5 + 10 + 4 + 4);
  t->textField()->setText(u"abc");
  EXPECT_DOUBLE_EQ(t->textWidth(), t->textField()->textWidth() + 23);
  EXPECT_DOUBLE_EQ(t->textHeight(), t->textField()->textHeight() + 4);
  Theme::ratio = 2;
  // The extra height grows with the ratio, from 4 to 8.
  EXPECT_DOUBLE_EQ(t->textHeight(), t->textField()->textHeight() + 8);
  // On Windows the height adds a quarter of the font size instead.
  auto previous =
      platform::system::Device::setFacts(platform::system::Device::Facts{u"Windows 10", true});
  t->setFontSize(30);
  // A quarter of 30 is 7.5. Neither the ratio of 2 nor the border, which is still on, adds to it.
  EXPECT_DOUBLE_EQ(t->textHeight(), t->textField()->textHeight() + 7.5);
  // The facts are shared by the whole process, so they have to be put back for later tests. The
  // checks before this are EXPECTs, which carry on after a failure; an ASSERT would return early
  // and skip this line.
  platform::system::Device::setFacts(previous);
}

TEST(TextLayout, SizeChangeMovesTheFieldWithTheComponent) {
  ComponentScene scene;
  auto t = place<Text>(scene, u"x");
  EXPECT_TRUE(t->sizeChange(300, 120));
  EXPECT_DOUBLE_EQ(t->textField()->width(), 300);
  EXPECT_DOUBLE_EQ(t->textField()->y(), (120 - t->textHeight()) / 2);
  // The result tells whether the size changed, so repeating the same size answers false.
  EXPECT_FALSE(t->sizeChange(300, 120));
}

TEST(TextEditing, ATapMakesAnEditableTextTakeFocusAndTheInputMethod) {
  ComponentScene scene;
  auto input = place<TextInput>(scene, u"abc");
  auto& stage = scene.stage.stage();
  tapField(scene, *input);
  // The focus belongs to the inner field, not to the component that was tapped.
  EXPECT_EQ(stage.focus(), input->textField());
  EXPECT_EQ(input->textField()->type(), TextFieldType::Input);
  EXPECT_TRUE(stage.wantsTextInput());
  scene.stage.type(u"d");
  EXPECT_EQ(input->getText().size(), 4u);

  // A display-only label takes no input and wants no input method.
  auto label = scene.add<Label>(kX, 250, kW, kH, 0xFFFFFF);
  label->textField()->setText(u"abc");
  label->refresh();
  scene.stage.tap(kX + kW / 2, 250 + kH / 2);
  EXPECT_FALSE(stage.wantsTextInput());
  scene.stage.type(u"x");
  EXPECT_EQ(label->getText(), u"abc");

  // Focus given to the component from code lands in its field.
  input->setFocus();
  EXPECT_EQ(stage.focus(), input->textField());
  EXPECT_TRUE(stage.wantsTextInput());
}

TEST(TextEditing, TapsOutsideTheFieldPutTheCaretAtAnEnd) {
  ComponentScene scene;
  auto t = place<TextInput>(scene, u"hello");
  const auto& f = *t->textField();
  ASSERT_GT(f.y(), 10);  // the field is lower than the component
  // Starts the caret in the middle, so that finding it at 0 after the tap above the field is a
  // real move. The later taps alternate in the same way, from 0 to 5 and back to 0.
  t->setSelection(2, 2);
  scene.stage.tap(kX + kW / 2, kY + 3);  // above the field
  EXPECT_EQ(t->caretIndex(), 0);
  EXPECT_EQ(scene.stage.stage().focus(), t->textField());
  scene.stage.tap(kX + kW / 2, kY + kH - 3);  // below it
  EXPECT_EQ(t->caretIndex(), 5);
  EXPECT_EQ(t->selectionBeginIndex(), 5);
  // Inside the field the caret goes where the field put it: before the first character.
  scene.stage.tap(kX + f.x() + 1, kY + f.y() + f.height() / 2);
  EXPECT_EQ(t->caretIndex(), 0);
}

TEST(TextEditing, DesignModeThreeMakesEveryTextEditable) {
  ComponentScene scene;
  auto label = place<Label>(scene, u"abc");
  EXPECT_FALSE(label->editable());
  label->setDesignMode(3);
  EXPECT_TRUE(label->editable());
  EXPECT_EQ(label->textField()->type(), TextFieldType::Input);  // refreshed by the setter
  label->setDesignMode(0);
  EXPECT_EQ(label->textField()->type(), TextFieldType::Dynamic);
}

TEST(TextEditing, EditableReachesTheFieldAtOnceAndTheFocusHandlersAtRefresh) {
  ComponentScene scene;
  auto t = place<Text>(scene, u"abc");
  t->setEditable(true);
  EXPECT_EQ(t->textField()->type(), TextFieldType::Input);
  t->setEditable(false);
  EXPECT_EQ(t->textField()->type(), TextFieldType::Dynamic);
  // A tap does nothing to a text that is not editable.
  tapField(scene, *t);
  EXPECT_EQ(t->textField()->type(), TextFieldType::Dynamic);
  // Editable alone changes the field's type, but the component handles focus only after the
  // refresh, so it must come before setFocus.
  t->setEditable(true);
  t->refresh();
  t->setFocus();
  EXPECT_TRUE(scene.stage.stage().wantsTextInput());
}

TEST(TextEditing, MultilineHeightFollowsTheTypedText) {
  ComponentScene scene;
  auto t = place<TextInput>(scene, u"one");
  // Makes room for a second line, since the field's height is capped by the component's inner
  // height.
  t->sizeChange(kW, 200);
  t->setMultiline(true);
  t->refresh();
  const double before = t->textField()->height();
  tapField(scene, *t);
  // The tap may leave the caret anywhere in the text; END puts it after "one" so that ENTER starts
  // a new line there.
  scene.stage.key(platform::input::Keyboard::END);
  scene.stage.key(platform::input::Keyboard::ENTER);
  scene.stage.type(u"two");
  EXPECT_EQ(t->numLines(), 2);
  EXPECT_GT(t->textField()->height(), before + 10);
}

TEST(TextEditing, EnterEndsTheEditOnlyWithoutLiveValidation) {
  ComponentScene scene;
  auto t = place<TextInput>(scene, u"abc");
  auto& stage = scene.stage.stage();
  tapField(scene, *t);
  scene.stage.key(platform::input::Keyboard::ENTER);
  EXPECT_EQ(stage.focus(), t->textField());
  // Takes effect on the next key without a refresh. The first ENTER, with live validation on by
  // default, left the focus where it was.
  t->setOftenValidateAbled(false);
  scene.stage.key(platform::input::Keyboard::ENTER);
  EXPECT_EQ(stage.focus(), nullptr);
  EXPECT_FALSE(stage.wantsTextInput());
}

TEST(TextEditing, LeavingTheFieldScrollsItBackToItsStart) {
  ComponentScene scene;
  auto t = place<TextInput>(scene, std::u16string(80, u'w'));
  tapField(scene, *t);
  scene.stage.key(platform::input::Keyboard::END);
  // If 80 letters did not overflow the field, scrollH would be 0 from the start and the final
  // check would pass without testing anything.
  ASSERT_GT(t->textField()->scrollH(), 0);
  scene.stage.tap(5, 390);  // the root: focus leaves the text
  EXPECT_EQ(t->textField()->scrollH(), 0);
}

TEST(TextPressEffect, FontColourAndAlphaFollowThePress) {
  ComponentScene scene;
  auto t = place<Label>(scene, u"abc");
  t->setMouseOverFontColor(0xFF0000);
  t->setMouseOverFontAlpha(0.5);
  t->setMouseOverrideEffect(true);
  const auto& f = *t->textField();
  const double x = kX + f.x() + 5, y = kY + f.y() + f.height() / 2;
  scene.stage.press(x, y);
  // The press reaches the field's format directly, with no refresh in between.
  EXPECT_EQ(f.getTextFormat(0, 3).color, 0xFF0000u);
  EXPECT_DOUBLE_EQ(f.alpha(), 0.5);
  scene.stage.release(x, y);
  EXPECT_EQ(f.getTextFormat(0, 3).color, Theme::fontColor);
  EXPECT_DOUBLE_EQ(f.alpha(), 1);
}

TEST(TextInputAndLabel, DefaultsOfTheSubclasses) {
  ComponentScene scene;
  auto input = place<TextInput>(scene);
  EXPECT_TRUE(input->editable());
  EXPECT_TRUE(input->border());
  EXPECT_TRUE(input->selectable());
  // The border is on and yet counts as default: TextInput supplies its own unset value, where a
  // plain Text has no border. Label does the same with its background, so setDefault returns it to
  // off, not to the on of Text.
  EXPECT_TRUE(input->isDefault(u"border"));
  EXPECT_FALSE(input->signStyle());
  EXPECT_TRUE(input->isDefault(u"signStyle"));
  input->setProperty(u"border", Value(false));
  EXPECT_FALSE(input->border());

  auto label = place<Label>(scene);
  EXPECT_FALSE(label->background());
  EXPECT_FALSE(label->editable());
  label->setBackground(true);
  EXPECT_TRUE(label->background());
  label->setDefault(u"background");
  EXPECT_FALSE(label->background());
}

TEST(TextInputAndLabel, BorderAndSignStyleLine) {
  ComponentScene scene;
  // Set before the input is placed, because the refresh inside place is what draws the border.
  Theme::textBorderColor = 0x0000FF;
  auto input = place<TextInput>(scene, u"");
  const uint32_t blue = 0xFF0000FF;
  // The border in the text border colour all round.
  EXPECT_EQ(scene.pixel(kX + kW / 2, kY), blue);
  EXPECT_EQ(scene.pixel(kX + kW / 2, kY + kH - 1), blue);
  EXPECT_EQ(scene.pixel(kX, kY + kH / 2), blue);

  input->setSignStyle(true);
  input->refresh();
  EXPECT_FALSE(input->border());
  EXPECT_EQ(scene.pixel(kX + kW / 2, kY), kWhite);
  EXPECT_EQ(scene.pixel(kX, kY + kH / 2), kWhite);
  // Of the four sides only the bottom row remains, and it starts at the left edge, as the pixel at
  // kX + 1 shows.
  EXPECT_EQ(scene.pixel(kX + kW / 2, kY + kH - 1), blue);
  EXPECT_EQ(scene.pixel(kX + 1, kY + kH - 1), blue);

  // Switched off again, the border stays off and the line goes.
  input->setSignStyle(false);
  input->refresh();
  EXPECT_FALSE(input->border());
  EXPECT_EQ(scene.pixel(kX + kW / 2, kY + kH - 1), kWhite);
  EXPECT_EQ(scene.pixel(kX + kW / 2, kY), kWhite);
}

TEST(TextLifeCycle, OnlyUserEditsReachTheEditHandlerUntilDestory) {
  ComponentScene scene;
  auto t = place<CountingInput>(scene, u"a");
  t->setText(u"from code");
  EXPECT_EQ(t->edits, 0);
  tapField(scene, *t);
  scene.stage.type(u"b");
  EXPECT_EQ(t->edits, 1);
  t->destory();
  EXPECT_EQ(t->numChildren(), 1);  // the field stays
  // Focus is given to the field through the stage, so the typed letter has a target. The count
  // staying at 1 then shows that the edit handler was detached, though the field is still a child.
  scene.stage.stage().setFocus(t->textField());
  scene.stage.type(u"c");
  EXPECT_EQ(t->edits, 1);
}

}  // namespace
}  // namespace orvo::framework::component::test
