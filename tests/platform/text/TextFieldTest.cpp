/*
 * Drives a text field through a headless stage with simulated taps, keys, drags, wheel turns and
 * clock steps, then checks the text, selection, focus, pixels and events that result. Each test
 * builds a Scene, which places the field at a fixed offset and counts its change events. Text set
 * by code does not count as a change, while typed, deleted, cut and pasted text does. Typing
 * reaches the field only while it has focus, so tests tap it or set the focus before they send
 * keys.
 */
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/input/FocusEvent.h"
#include "platform/input/Keyboard.h"
#include "platform/system/Clipboard.h"
#include "platform/text/LinkEvent.h"

using namespace orvo::platform::text;
using orvo::platform::headless::HeadlessStage;
using orvo::platform::input::Event;
using orvo::platform::input::Keyboard;
using orvo::platform::system::Clipboard;

namespace {

// The field reports character and caret bounds in its own coordinates, so these are added before a
// point is tapped or probed on the stage.
constexpr double kX = 100, kY = 50;

// A field at (kX, kY) on a headless stage, counting its change events.
struct Scene {
  HeadlessStage h{400, 300};
  std::shared_ptr<TextField> field = std::make_shared<TextField>();
  int changes = 0;

  explicit Scene(TextFieldType type = TextFieldType::Input) {
    field->setX(kX);
    field->setY(kY);
    field->setWidth(200);
    field->setHeight(40);
    TextFormat f;
    f.size = 24;
    f.color = 0x000000;
    field->setDefaultTextFormat(f);
    field->setType(type);
    h.stage().addChild(field);
    // The listener holds a pointer to this Scene, so the Scene must stay at one address for as
    // long as the field can send events.
    field->addEventListener(TextField::CHANGE, [this](Event&) { ++changes; });
  }

  // Taps the middle of character i.
  void tapChar(int32_t i) {
    // The result is dereferenced unchecked, so i must name a character that has bounds.
    const TextRect r = *field->getCharBoundaries(i);
    h.tap(kX + r.x + r.width / 2, kY + r.y + r.height / 2);
  }
  // Whether the stage shows ink (a dark pixel) anywhere in the field's column at local x.
  bool inkInColumn(double localX) {
    const int x = static_cast<int>(std::floor(kX + localX));
    for (int y = static_cast<int>(kY); y < kY + 40; ++y) {
      // The text is 0x000000, so one colour byte is enough to tell ink from a lighter background.
      // Faint edge pixels of 100 and above do not count.
      if ((h.getPixel(x, y) & 0xFF) < 100) return true;
    }
    return false;
  }
};

TEST(TextField, TapFocusesAnInputFieldAndTypingEditsIt) {
  Scene s;
  s.field->setText(u"你好");
  EXPECT_EQ(s.changes, 0);  // set by code
  s.tapChar(0);             // left half of 你: caret before it... its middle is the boundary
  EXPECT_TRUE(s.field->focused());
  EXPECT_EQ(s.h.stage().focus(), s.field);
  EXPECT_TRUE(s.h.stage().wantsTextInput());
  // The tap on the middle may leave the caret on either side of 你, so it is set behind both
  // characters before typing.
  s.field->setSelection(2, 2);
  s.h.type(u"，世界");
  EXPECT_EQ(s.field->text(), u"你好，世界");
  // Three characters that arrive in one piece of input make one change event, not three.
  EXPECT_EQ(s.changes, 1);
  // Backspace removes 界 and leaves the caret at 4, LEFT moves it to 3 without a change event, and
  // DELETE removes 世 behind it. That makes two more changes, three in all.
  s.h.key(Keyboard::BACKSPACE);
  s.h.key(Keyboard::LEFT);
  s.h.key(Keyboard::DELETE);
  EXPECT_EQ(s.field->text(), u"你好，");
  EXPECT_EQ(s.changes, 3);
  s.h.key(Keyboard::HOME);
  EXPECT_EQ(s.field->caretIndex(), 0);
  EXPECT_EQ(s.changes, 3);
  // Tapping the stage's own area takes the focus away; typing then goes nowhere.
  s.h.tap(10, 250);
  EXPECT_FALSE(s.field->focused());
  EXPECT_FALSE(s.h.stage().wantsTextInput());
  s.h.type(u"x");
  EXPECT_EQ(s.field->text(), u"你好，");
}

TEST(TextField, DynamicFieldsTakeNoEditsAndNoTextInput) {
  Scene s(TextFieldType::Dynamic);
  s.field->setText(u"只读");
  s.tapChar(1);
  // Focus and editing are separate: a dynamic field is focused by a tap, yet the stage asks for no
  // text input.
  EXPECT_TRUE(s.field->focused());
  EXPECT_FALSE(s.h.stage().wantsTextInput());
  s.h.type(u"x");
  s.h.key(Keyboard::BACKSPACE);
  EXPECT_EQ(s.field->text(), u"只读");
  EXPECT_EQ(s.changes, 0);
}

constexpr orvo::platform::input::KeyModifiers kCtrl{true, false, false};
constexpr orvo::platform::input::KeyModifiers kShift{false, true, false};

TEST(TextField, CtrlKeysSelectAllCopyCutAndPasteThroughThePlatformsClipboard) {
  Scene s;
  // The checks below read the stage's clipboard, so they mean something only if it is also the
  // current one.
  ASSERT_EQ(&Clipboard::current(), &s.h.clipboard()) << "the headless stage's clipboard";
  s.field->setText(u"你好世界");
  s.tapChar(0);
  s.h.key('A', 'a', kCtrl);
  EXPECT_EQ(s.field->selectionBeginIndex(), 0);
  EXPECT_EQ(s.field->selectionEndIndex(), 4);
  s.h.key('C', 'c', kCtrl);
  EXPECT_EQ(s.h.clipboard().text(), u"你好世界");
  EXPECT_EQ(s.field->text(), u"你好世界") << "a copy changes nothing";
  EXPECT_EQ(s.changes, 0);

  s.field->setSelection(2, 4);
  s.h.key('X', 'x', kCtrl);
  EXPECT_EQ(s.field->text(), u"你好");
  EXPECT_EQ(s.h.clipboard().text(), u"世界");
  EXPECT_EQ(s.changes, 1);
  // With the caret at 0 the two pasted characters go in front, and the caret ends up behind them
  // at 2.
  s.field->setSelection(0, 0);
  s.h.key('V', 'v', kCtrl);
  EXPECT_EQ(s.field->text(), u"世界你好");
  EXPECT_EQ(s.field->caretIndex(), 2);
  EXPECT_EQ(s.changes, 2);
  // A paste is typed text: a single-line field drops the line breaks of what it pastes.
  s.h.clipboard().setText(u"一\n二");
  s.h.key('V', 'v', kCtrl);
  EXPECT_EQ(s.field->text(), u"世界一二你好");
  // Without Ctrl the letters are no commands (their text comes through the text input).
  s.h.key('A', 'a');
  EXPECT_EQ(s.field->selectionBeginIndex(), s.field->selectionEndIndex());
  // Shift with an arrow extends the selection from the keyboard.
  s.h.key(Keyboard::LEFT, 0, kShift);
  s.h.key(Keyboard::LEFT, 0, kShift);
  // The last paste left the caret at 4, so two steps to the left select 2 to 4, the pasted 一二.
  EXPECT_EQ(s.field->selectionBeginIndex(), 2);
  EXPECT_EQ(s.field->selectionEndIndex(), 4);
}

TEST(TextField, APasswordFieldNeverGivesItsTextToTheClipboard) {
  Scene s;
  s.field->setDisplayAsPassword(true);
  s.field->setText(u"secret");
  s.tapChar(0);
  // A known text on the clipboard shows that copy and cut leave it untouched, not merely that the
  // password is absent from it.
  s.h.clipboard().setText(u"kept");
  s.h.key('A', 'a', kCtrl);
  EXPECT_EQ(s.field->selectionEndIndex(), 6) << "select-all still works";
  s.h.key('C', 'c', kCtrl);
  s.h.key('X', 'x', kCtrl);
  EXPECT_EQ(s.h.clipboard().text(), u"kept");
  EXPECT_EQ(s.field->text(), u"secret");
  EXPECT_EQ(s.changes, 0);
  s.h.key('V', 'v', kCtrl);  // pasting into it is fine
  // All six characters were still selected, so the paste replaces them in a single change.
  EXPECT_EQ(s.field->text(), u"kept");
  EXPECT_EQ(s.changes, 1);
}

TEST(TextField, AReadOnlyFieldCopiesButTakesNoCutOrPaste) {
  Scene s(TextFieldType::Dynamic);
  s.field->setText(u"只读");
  s.tapChar(1);
  s.h.key('A', 'a', kCtrl);
  s.h.key('C', 'c', kCtrl);
  EXPECT_EQ(s.h.clipboard().text(), u"只读");
  // This differs from the field's text, so a cut would show up on the clipboard and a paste in the
  // field.
  s.h.clipboard().setText(u"x");
  s.h.key('X', 'x', kCtrl);
  s.h.key('V', 'v', kCtrl);
  EXPECT_EQ(s.field->text(), u"只读");
  EXPECT_EQ(s.h.clipboard().text(), u"x");
  EXPECT_EQ(s.changes, 0);
}

TEST(TextField, DragSelectsAndTapPlacesTheCaret) {
  Scene s;
  s.field->setText(u"选择一段文字");
  const TextRect a = *s.field->getCharBoundaries(1), b = *s.field->getCharBoundaries(3);
  // The drag runs from just inside the left edge of character 1 to just inside the right edge of
  // character 3. Each end goes to the nearer boundary, which gives the selection 1 to 4.
  s.h.drag({kX + a.x + 2, kY + a.y + 5}, {kX + b.x + b.width - 2, kY + b.y + 5}, 5);
  EXPECT_EQ(s.field->selectionBeginIndex(), 1);
  EXPECT_EQ(s.field->selectionEndIndex(), 4);
  // The typed character replaces the selected 择一段.
  s.h.type(u"段");
  EXPECT_EQ(s.field->text(), u"选段文字");
  // The bounds are read again because the edit moved the characters. A tap near the right edge of
  // character 2 puts the caret behind it, at 3.
  const TextRect c = *s.field->getCharBoundaries(2);
  s.h.tap(kX + c.x + c.width - 2, kY + c.y + 5);
  EXPECT_EQ(s.field->caretIndex(), 3);
  EXPECT_EQ(s.field->selectionBeginIndex(), s.field->selectionEndIndex());
}

TEST(TextField, LinksSendTheirEventText) {
  Scene s(TextFieldType::Dynamic);
  s.field->setWidth(300);
  s.field->setHtmlText(
      u"同意<a href=\"event:服务协议\">《协议》</a><a href=\"https://example.com\">网址</a>");
  std::vector<std::u16string> links;
  s.field->addEventListener(LinkEvent::LINK,
                            [&](Event& e) { links.push_back(static_cast<LinkEvent&>(e).text()); });
  // Tags take no index: the visible text is 同意《协议》网址, so 0 is 同, 3 is 协 and 7 is 址.
  s.tapChar(0);  // plain text
  s.tapChar(3);  // inside 《协议》
  s.tapChar(7);  // a link that is no "event:" link
  EXPECT_EQ(links, std::vector<std::u16string>{u"服务协议"});
}

TEST(TextField, DrawsItsTextAndABlinkingCaretWhileFocused) {
  Scene s;
  s.field->setText(u"汉字");
  EXPECT_TRUE(s.inkInColumn(s.field->getCharBoundaries(0)->x + 8));
  const double caretX = s.field->model().caretBounds().x;  // caret at 0, before any ink
  s.field->setSelection(2, 2);
  const double endX = s.field->model().caretBounds().x;
  EXPECT_FALSE(s.inkInColumn(endX));  // not focused: no caret
  s.h.stage().setFocus(s.field);
  EXPECT_TRUE(s.inkInColumn(endX));
  s.h.advance(TextField::kCaretBlinkMs);
  EXPECT_FALSE(s.field->caretShown());
  EXPECT_FALSE(s.inkInColumn(endX));
  s.h.advance(TextField::kCaretBlinkMs);
  EXPECT_TRUE(s.inkInColumn(endX));
  // The first blink period hid the caret and the second showed it. This third one hides it again,
  // so that HOME has to bring it back without waiting for the timer.
  s.h.advance(TextField::kCaretBlinkMs);
  s.h.key(Keyboard::HOME);  // moving the caret shows it at once
  EXPECT_TRUE(s.field->caretShown());
  EXPECT_TRUE(s.inkInColumn(caretX));
  s.h.stage().setFocus(nullptr);
  EXPECT_FALSE(s.inkInColumn(caretX));
}

TEST(TextField, WheelScrollsOnlyWhenEnabled) {
  Scene s;
  s.field->setMultiline(true);
  s.field->setText(u"一\n二\n三\n四\n五");
  // Five lines do not fit into a height of 40. If they did, the field could not scroll and the
  // wheel checks would prove nothing.
  ASSERT_GT(s.field->maxScrollV(), 1);
  // scrollV counts from 1, so a delta of -2 moves from 1 to 3 and the +1 below goes back to 2.
  s.h.wheel(kX + 10, kY + 10, -2);
  EXPECT_EQ(s.field->scrollV(), 3);
  s.h.wheel(kX + 10, kY + 10, 1);
  EXPECT_EQ(s.field->scrollV(), 2);
  // From 2 there is still a line to scroll up to, so if the next turn moves nothing, that is due
  // to this switch and not to the end of the range.
  s.field->setMouseWheelEnabled(false);
  s.h.wheel(kX + 10, kY + 10, 1);
  EXPECT_EQ(s.field->scrollV(), 2);
}

TEST(TextField, AChangeListenerMayRemoveAndDropTheField) {
  Scene s;
  s.h.stage().setFocus(s.field);
  // A shared_ptr here would itself keep the field alive and defeat the check.
  std::weak_ptr<TextField> weak = s.field;
  // This takes away the stage's reference and then the Scene's while the field is still sending
  // its own event.
  s.field->addEventListener(TextField::CHANGE, [&s](Event&) {
    s.h.stage().removeChild(s.field.get());
    s.field.reset();
  });
  s.h.type(u"走");
  // Whatever kept the field alive during the event has let go once type returns, and having had
  // the focus does not hold it either.
  EXPECT_TRUE(weak.expired());
  s.h.advance(3 * TextField::kCaretBlinkMs);  // its blink timer finds it gone
  s.h.type(u"x");
  SUCCEED();
}

TEST(TextField, AFieldThatLeavesTheStageWhileFocusedStopsBlinking) {
  Scene s;
  s.h.stage().setFocus(s.field);
  // The sprite is never added to the stage, so the field has a parent again but is still off the
  // stage.
  auto holder = std::make_shared<orvo::platform::display::Sprite>();
  s.h.stage().removeChild(s.field.get());
  holder->addChild(s.field);
  s.h.advance(2 * TextField::kCaretBlinkMs);
  EXPECT_FALSE(s.field->focused());
  EXPECT_TRUE(s.field->caretShown());
}

}  // namespace
