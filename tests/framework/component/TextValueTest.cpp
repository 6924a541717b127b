/*
 * Puts text into text components by code and by simulated keys, then checks the text shown, the
 * changes reported and the data kept for the designer. Typing mostly goes through ChangeScene: a
 * tap gives the field focus, keys go in through the stage, and handlers count what was reported.
 * Setting a value in code reports a change too, so tests that count only edits zero the counters
 * after their set-up. The last two tests compare property lists name by name and rebuild an input
 * from its stored data.
 */
#include "framework/component/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "platform/input/Keyboard.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::input::Keyboard;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

// The input covers x 50 to 290 and y 50 to 130, inside the 350 by 300 parent. A tap at (395, 395)
// therefore misses both of them.
constexpr int kX = 50, kY = 50, kW = 240, kH = 80;

// A text input in a plain parent component, both counting their change handler's runs with
// the origin each was given.
struct ChangeScene {
  ComponentScene scene;
  // Members are built in the order they are declared: the scene must exist before it can add the
  // parent, and the parent before the input is placed in it.
  std::shared_ptr<UIComponent> parent = scene.add(0, 0, 350, 300, 0xFFFFFF);
  std::shared_ptr<TextInput> input = scene.add<TextInput>(kX, kY, kW, kH, 0xFFFFFF, parent.get());
  int changes = 0;
  int parentChanges = 0;

  ChangeScene() {
    // The handlers capture this, so a ChangeScene must stay where it was built; a copy's handlers
    // would still count into the original.
    input->setChange(makeFunction([this](Value ui, Value origin) {
      EXPECT_EQ(ui.asInstance().get(), input.get());
      EXPECT_EQ(origin.asInstance().get(), input.get());
      ++changes;
    }));
    // The origin stays the input even when the parent's handler runs, which is how a parent can
    // tell which child changed.
    parent->setChange(makeFunction([this](Value, Value origin) {
      EXPECT_EQ(origin.asInstance().get(), input.get());
      ++parentChanges;
    }));
    // The refresh must not count as a change: SetValueWithOutChangeRunsNoHandler expects zero
    // without resetting the counters first.
    input->refresh();
  }
  // The field's position is relative to the input, so the input's own offset is added to get stage
  // coordinates. Tapping 2 pixels inside the right edge puts the caret behind the text, so typed
  // characters are appended: "12" and then "3" gives "123".
  void focus() {
    const auto& f = *input->textField();
    scene.stage.tap(kX + f.x() + f.width() - 2, kY + f.y() + f.height() / 2);
  }
  // Keys go to the stage, not to the input, so focus() has to be called first for them to reach
  // the field.
  void type(std::u16string text) { scene.stage.type(std::move(text)); }
  void backspace() { scene.stage.key(Keyboard::BACKSPACE); }
  std::u16string text() const { return input->getText(); }
};

// Each case gets a new ChangeScene, so neither the text nor the counts of one case can leak into
// the next.
TEST(TextValue, SetValueConvertsToTextAndReportsRealChanges) {
  struct Case {
    const char* what;
    Value value;
    std::u16string shown;
  };
  const Case cases[] = {
      {"a number", Value(5), u"5"},     {"a fraction", Value(2.5), u"2.5"},
      {"a flag", Value(true), u"true"}, {"null", Value::null(), u""},
      {"undefined", Value(), u""},      {"a text", Value(u"abc"), u"abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChangeScene s;
    // Starting from "before" makes every case a real change. Null and undefined both show an empty
    // text, which on an untouched input would change nothing and leave the count at 0.
    s.input->setValue(Value(u"before"));
    s.changes = s.parentChanges = 0;
    s.input->setValue(c.value);
    EXPECT_EQ(s.text(), c.shown);
    // The value is compared as text, so a number set as 2.5 must read back as "2.5".
    EXPECT_EQ(s.input->getValue().toString(), c.shown);
    EXPECT_EQ(s.changes, 1);
    EXPECT_EQ(s.parentChanges, 1);  // the change bubbles
    // The same text again changes nothing and reports nothing.
    s.input->setValue(c.value);
    EXPECT_EQ(s.changes, 1);
  }
}

TEST(TextValue, SetValueWithOutChangeRunsNoHandler) {
  ChangeScene s;
  s.input->setValueWithOutChange(Value(u"quiet"));
  EXPECT_EQ(s.text(), u"quiet");
  EXPECT_EQ(s.changes, 0);
  EXPECT_EQ(s.parentChanges, 0);
  // 5 and "5" are the same text.
  s.input->setValue(Value(u"5"));
  s.input->setValue(Value(5));
  // The one change is from "quiet" to "5". The number 5 turns into the same text, so it adds
  // nothing: the comparison is made on the text and not on the value's type.
  EXPECT_EQ(s.changes, 1);
}

// Two keystrokes give two changes, each of which also reaches the parent. Setting "xyz" then
// brings the count to 3; a fourth would mean that writing into the field had been taken for an
// edit.
TEST(TextValue, UserEditsReportChangesAndCodeSetsDoNotTwice) {
  ChangeScene s;
  s.focus();
  s.type(u"a");
  s.type(u"b");
  EXPECT_EQ(s.text(), u"ab");
  EXPECT_EQ(s.changes, 2);
  EXPECT_EQ(s.parentChanges, 2);
  // Code writing the text is not an edit: one change from setValue, none from the field.
  s.input->setValue(Value(u"xyz"));
  EXPECT_EQ(s.changes, 3);
}

TEST(TextValue, RegPutsTheLastAcceptedTextBackSilently) {
  ChangeScene s;
  // The rule is in place before "12" is set, and "12" satisfies it, so it is the accepted text
  // that a failed edit falls back to.
  s.input->setReg(u"integer");
  s.input->setValue(Value(u"12"));
  s.changes = s.parentChanges = 0;
  int fieldChanges = 0;
  // This listener sits on the field itself, below the component's own change reports, so it sees
  // raw edits even when the component rejects them.
  s.input->textField()->addEventListener(platform::text::TextField::CHANGE,
                                         [&](platform::input::Event&) { ++fieldChanges; });
  s.focus();
  s.type(u"a");
  EXPECT_EQ(s.text(), u"12");
  EXPECT_EQ(s.changes, 0);
  EXPECT_EQ(s.parentChanges, 0);
  // The put-back is written by code: the field reported the user's edit only.
  EXPECT_EQ(fieldChanges, 1);
  // The key lands behind the restored "12", so the put-back must leave the caret at the end; at
  // the start the result would be "312".
  s.type(u"3");
  EXPECT_EQ(s.text(), u"123");
  EXPECT_EQ(s.changes, 1);
  EXPECT_EQ(s.parentChanges, 1);
  // 123 is now the accepted text.
  s.type(u"x");
  EXPECT_EQ(s.text(), u"123");
  EXPECT_EQ(s.changes, 1);
}

// Runs each edit from a fresh input with live validation left at its default, so a rejected key is
// undone at once and adds no change.
TEST(TextValue, EveryKeystrokeMustLeaveAValidText) {
  struct Case {
    const char* what;
    const char16_t* reg;
    bool required;
    std::u16string start;  // set by code; "" means never set
    std::u16string typed;
    int backspaces;
    std::u16string shown;
    int changes;
  };
  // For "1.5" the texts checked are "1", "1." and "1.5". All three must pass, so the unfinished
  // "1." counts as a number, and three changes are reported. Emptying "7" is refused only where
  // required is combined with a reg; with required alone, the backspace goes through and counts
  // once.
  const Case cases[] = {
      {"a lone minus is no number", u"number", false, u"", u"-", 0, u"", 0},
      {"a number grows digit by digit", u"number", false, u"", u"1.5", 0, u"1.5", 3},
      {"never set, a failed first key leaves it empty", u"integer", false, u"", u"a", 0, u"", 0},
      {"required cannot be emptied", u"integer", true, u"7", u"", 1, u"7", 0},
      {"not required can be emptied", u"integer", false, u"7", u"", 1, u"", 1},
      {"required without reg is not checked while typing", nullptr, true, u"7", u"", 1, u"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChangeScene s;
    if (c.reg) s.input->setReg(c.reg);
    s.input->setRequired(c.required);
    // An empty start skips the call altogether, because the case is about an input that has no
    // accepted text yet, not about one that was set to "".
    if (!c.start.empty()) s.input->setValue(Value(c.start));
    s.changes = 0;
    s.focus();
    // Characters go in one call at a time, so that each one is an edit of its own with its own
    // check.
    for (char16_t ch : c.typed) s.type(std::u16string(1, ch));
    for (int i = 0; i < c.backspaces; ++i) s.backspace();
    EXPECT_EQ(s.text(), c.shown);
    EXPECT_EQ(s.changes, c.changes);
  }
}

// With live validation off, keystrokes are neither checked nor reported until the edit ends. The
// loop shows that Enter and a tap elsewhere end it in the same way.
TEST(TextValue, WithoutLiveValidationEnterOrLeavingChecksTheWholeEditOnce) {
  for (bool byEnter : {true, false}) {
    SCOPED_TRACE(byEnter ? "enter" : "leaving");
    ChangeScene s;
    s.input->setOftenValidateAbled(false);
    s.input->setReg(u"integer");
    s.focus();
    s.type(u"1");
    s.type(u"2");
    EXPECT_EQ(s.changes, 0);
    if (byEnter)
      s.scene.stage.key(Keyboard::ENTER);
    else
      s.scene.stage.tap(395, 395);
    // Enter takes the focus away just as the tap does, which is why the second edit below has to
    // call focus() again.
    EXPECT_NE(s.scene.stage.stage().focus(), s.input->textField());
    EXPECT_EQ(s.text(), u"12");
    // Two keys were typed but only the finished "12" is reported, so the count is 1 and not 2.
    EXPECT_EQ(s.changes, 1);
    // A failing edit is put back when it ends.
    s.focus();
    s.type(u"x");
    // The wrong text stays visible during the edit. Enter then restores "12", and the count stays
    // at 1 because the accepted text did not change.
    EXPECT_EQ(s.text(), u"12x");
    s.scene.stage.key(Keyboard::ENTER);
    EXPECT_EQ(s.text(), u"12");
    EXPECT_EQ(s.changes, 1);
  }
}

// The digits are an upper limit, not a fixed width: 3.14159 becomes "3.14", but 3 stays "3" and
// not "3.00". A text that is no number, such as "abc", becomes empty.
TEST(TextValue, DecimalDigitsFormatsSetValueAndThePutBack) {
  ChangeScene s;
  s.input->setDecimalDigits(Value(2));
  s.input->setValue(Value(3.14159));
  EXPECT_EQ(s.text(), u"3.14");
  s.input->setValue(Value(3));
  EXPECT_EQ(s.text(), u"3");
  s.input->setValue(Value(u"abc"));
  EXPECT_EQ(s.text(), u"");
  // The put-back goes through setValue: the accepted text comes back rounded.
  s.input->setReg(u"number");
  s.input->setValue(Value(u"7.126"));
  EXPECT_EQ(s.text(), u"7.13");
  s.focus();
  s.type(u"a");
  EXPECT_EQ(s.text(), u"7.13");
}

// "abcdef" breaks both limits, with letters where digits are asked for and six characters where
// three are allowed, and is still taken whole.
TEST(TextValue, RestrictAndMaxCharsLeaveSetValueUnchecked) {
  ChangeScene s;
  s.input->setRestrict(u"0-9");
  s.input->setMaxChars(3);
  s.input->setValue(Value(u"abcdef"));
  EXPECT_EQ(s.text(), u"abcdef");
}

TEST(TextValue, GetValueIgnoresItsArgumentsAndHtmlAnswersMarkup) {
  ComponentScene scene;
  auto t = scene.add<Label>(kX, kY, kW, kH, 0xFFFFFF);
  t->setValue(Value(u"plain"));
  auto record = Record::make();
  // The record passed in must stay empty: getValue answers through its return value and does not
  // fill its argument.
  EXPECT_EQ(t->getValue(Value(record), false).toString(), u"plain");
  EXPECT_EQ(record->size(), 0u);
  t->setIsHtmlText(true);
  t->setValue(Value(u"<i>x</i>"));
  EXPECT_EQ(t->textField()->text(), u"x");
  // The field's plain text is just "x", while getValue keeps the tags. The markup is searched for
  // rather than compared, so the answer may have more markup around it.
  EXPECT_NE(t->getValue().toString().find(u"<i>x</i>"), std::u16string::npos);
}

TEST(TextValue, RegAndChangeSettersAttachTheEditHandler) {
  // Without a refresh while editable, reg or change alone make edits reach the checks.
  for (int which = 0; which < 2; ++which) {
    ComponentScene scene;
    auto t = std::make_shared<Text>();
    t->moveTo(kX, kY);
    t->sizeChange(kW, kH);
    scene.root->addChildAt(t, 0);
    int changes = 0;
    if (which == 0) {
      t->setReg(u"integer");
      // The silent set still has to record "1" as the accepted text, because the failed "z" below
      // is expected to bring it back.
      t->setValueWithOutChange(Value(u"1"));
    } else {
      t->setChange(makeFunction([&] { ++changes; }));
    }
    t->setEditable(true);  // the field's type at once; no refresh, no focus handlers
    // The focus is set directly, since the usual tap would rely on focus handlers that this
    // component has not been given.
    scene.stage.stage().setFocus(t->textField());
    scene.stage.type(u"z");
    if (which == 0)
      EXPECT_EQ(t->getText(), u"1");
    else
      EXPECT_EQ(changes, 1);
  }
}

TEST(TextDesigner, PropertyListsNameTheirPropertiesInOrder) {
  // Reads the property name from each row's args.valueField. The order of the rows is kept, so a
  // moved row fails the comparison as well as a missing one.
  auto names = [](const std::shared_ptr<ArrayList>& list) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < list->length(); ++i)
      out.push_back(list->getItemAt(i).get(u"args").get(u"valueField").toString());
    return out;
  };
  // The rows shared by the three components compared below. The text rows follow them, so a new
  // common property belongs here and a new text property in the next list.
  const std::vector<std::u16string> base = {u"x",
                                            u"y",
                                            u"width",
                                            u"height",
                                            u"value",
                                            u"valueField",
                                            u"title",
                                            u"reg",
                                            u"validateTip",
                                            u"click",
                                            u"change",
                                            u"complex",
                                            u"enabled",
                                            u"visible",
                                            u"printVisible",
                                            u"beginPrintEvent",
                                            u"endPrintEvent",
                                            u"required",
                                            u"titleColor",
                                            u"background",
                                            u"border",
                                            u"borderAlpha",
                                            u"borderSize",
                                            u"cornerRadius",
                                            u"backgroundAlpha",
                                            u"backgroundColor",
                                            u"borderColor",
                                            u"mouseOverColor",
                                            u"mouseOverAlpha"};
  const std::vector<std::u16string> text = {u"fontFamily",
                                            u"fontSize",
                                            u"fontAlpha",
                                            u"horizontalAlign",
                                            u"verticalAlign",
                                            u"fontColor",
                                            u"multiline",
                                            u"wordWrap",
                                            u"bold",
                                            u"italic",
                                            u"editable",
                                            u"underline",
                                            u"leading",
                                            u"leftMargin",
                                            u"rightMargin",
                                            u"restrict",
                                            u"maxChars",
                                            u"oftenValidateAbled",
                                            u"selectable",
                                            u"isHtmlText",
                                            u"displayAsPassword",
                                            u"mouseOverFontColor",
                                            u"mouseOverFontAlpha",
                                            u"decimalDigits"};
  // Works on its own copy and keeps the order of what remains. A name that is not in the list
  // drops nothing.
  auto without = [](std::vector<std::u16string> v, std::initializer_list<const char16_t*> drop) {
    for (const char16_t* d : drop) std::erase(v, std::u16string(d));
    return v;
  };
  auto join = [](std::vector<std::u16string> a, const std::vector<std::u16string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };

  const auto textList = join(base, text);
  EXPECT_EQ(names(Text().propertyList()), textList);
  auto inputList = join(textList, {u"signStyle"});
  EXPECT_EQ(names(TextInput().propertyList()), inputList);
  // Label's list is the text list with rows taken out of both halves, and the remaining order is
  // unchanged.
  EXPECT_EQ(names(Label().propertyList()),
            join(without(base, {u"complex", u"title", u"titleColor"}),
                 without(text, {u"underline", u"restrict", u"maxChars", u"oftenValidateAbled",
                                u"isHtmlText", u"displayAsPassword"})));

  // The sign-style row: a switch in the skin group.
  auto list = TextInput().propertyList();
  // The comparison above fixed signStyle as the input's last row, so the row can be fetched by
  // position.
  const Value row = list->getItemAt(list->length() - 1);
  EXPECT_EQ(row.get(u"label").toString(), u"签名样式");
  EXPECT_EQ(row.get(u"classPath").toString(), u"Switch");
  EXPECT_EQ(row.get(u"propertiesGroup").toString(), u"外观");
  EXPECT_EQ(row.get(u"args").get(u"width").toNumber(), 150);
  EXPECT_EQ(row.get(u"args").get(u"fontSize").toNumber(), 13);
  EXPECT_EQ(row.get(u"args").get(u"fontColor").toNumber(), 0xE1E1E1);
}

TEST(TextDesigner, StoreDataSavesStylesAndTextAndRebuildsThem) {
  ComponentScene scene;
  auto t = scene.add<TextInput>(kX, kY, kW, kH, 0xFFFFFF);
  t->setFontSize(19);
  t->setRestrict(u"0-9");
  t->setSignStyle(true);
  // One decimal turns "4.25" into "4.3": the half is rounded up. The rounded text is what gets
  // stored, so the lost digit does not return in the copy.
  t->setDecimalDigits(Value(1));
  t->setValue(Value(u"4.25"));
  auto data = t->getStoreData();
  EXPECT_EQ(data->get(u"classPath").toString(), u"TextInput");
  EXPECT_EQ(data->get(u"value").toString(), u"4.3");
  EXPECT_FALSE(data->has(u"childComponents"));  // the field is no stored child
  const Value args = data->get(u"args");
  EXPECT_EQ(args.get(u"fontSize").toNumber(), 19);
  EXPECT_EQ(args.get(u"restrict").toString(), u"0-9");
  EXPECT_EQ(args.get(u"signStyle").toBoolean(), true);
  // The text is stored beside args and not in it, so it has a single place in the data.
  EXPECT_FALSE(args.asRecord()->has(u"value"));

  auto copy = std::make_shared<TextInput>();
  copy->setStoreData(Value(data), false, false, nullptr, true);
  EXPECT_EQ(copy->fontSize(), 19);
  EXPECT_EQ(copy->restrict(), u"0-9");
  EXPECT_TRUE(copy->signStyle());
  // The restriction "0-9" has no dot, yet "4.3" comes back whole, because restoring a text is not
  // checked as typing is.
  EXPECT_EQ(copy->getText(), u"4.3");
  // The one display child is the text field that the copy makes for itself; the stored data listed
  // no children.
  EXPECT_EQ(copy->numChildren(), 1);
  EXPECT_FALSE(copy->storeChildren());
}

}  // namespace
}  // namespace orvo::framework::component::test
