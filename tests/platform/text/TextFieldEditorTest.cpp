/*
 * Drives an input field the way a user would, through inserted text, key presses and pointer
 * events, and checks the outcome on the model behind it. The editor works on a model it does not
 * own, so tests set up text, limits and selection directly on the model and then act through the
 * editor. Only edits through the editor that really alter the text may reach the change listener,
 * and many tests count those calls. Indices are UTF-16 units, yet the caret and the delete keys
 * must treat a surrogate pair or a cluster as one character.
 */
#include "platform/text/TextFieldEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/text/TextFieldModel.h"

using namespace orvo::platform::text;
using Editor = TextFieldEditor;

namespace {

// An input field with its editor, counting the change notifications.
struct Field {
  // Has to stay above the editor: members are built in declaration order and destroyed in reverse,
  // so the model exists for as long as the editor that uses it.
  TextFieldModel model;
  Editor editor{model};
  int changes = 0;

  // The listener captures this, so a Field must stay at the address where it was built.
  explicit Field(std::u16string_view text = u"", bool multiline = false) {
    model.setType(TextFieldType::Input);
    model.setWidth(300);
    model.setHeight(200);
    model.setMultiline(multiline);
    model.setText(text);
    // The caret starts behind the text, so typing appends unless a test moves it. This needs the
    // text to be set first, because the length is read from it.
    model.setSelection(model.length(), model.length());
    editor.setChangeListener([this] { ++changes; });
  }
};

TEST(TextFieldEditor, TypingAndPastingObeyRestrictAndMaxChars) {
  // Each row sets a text and a selection, types once, and gives the text and caret expected
  // afterwards. In "restrict then max", filtering comes first: 1a2b3c4d becomes abcd and is then
  // cut to abc, whereas cutting first would leave only the a of 1a2.
  const struct {
    const char* name;
    // No value lets everything through, while an empty pattern lets nothing through.
    std::optional<std::u16string> restrict;
    // 0 means no limit. Surrogate halves count singly: with a limit of 3 and ab in the field, one
    // unit is free and an emoji of two is refused whole.
    int32_t maxChars;
    std::u16string before;
    // The selected part counts as free room. With abc, a limit of 3 and 1 to 3 selected, one unit
    // remains, so two of the three typed characters fit.
    int32_t selBegin, selEnd;
    std::u16string typed;
    // When all typed text is refused, the selected text stays as well: x typed over a selected 12
    // in a digits-only field leaves 12.
    std::u16string after;
    int32_t caret;
  } cases[] = {
      {"plain", std::nullopt, 0, u"ab", 2, 2, u"中文", u"ab中文", 4},
      {"digits only", u"0-9", 0, u"12", 2, 2, u"3a4", u"1234", 4},
      {"refused keystroke", u"0-9", 0, u"12", 0, 2, u"x", u"12", 2},
      {"negated", u"^ ", 0, u"", 0, 0, u"a b c", u"abc", 3},
      {"nothing allowed", u"", 0, u"", 0, 0, u"abc", u"", 0},
      {"escaped minus", u"0-9\\-", 0, u"", 0, 0, u"-1-a", u"-1-", 3},
      {"max chars cut", std::nullopt, 4, u"ab", 2, 2, u"cdef", u"abcd", 4},
      {"max chars full", std::nullopt, 2, u"ab", 2, 2, u"c", u"ab", 2},
      {"selection frees room", std::nullopt, 3, u"abc", 1, 3, u"XYZ", u"aXY", 3},
      // maxChars never splits a surrogate pair.
      {"pair kept whole", std::nullopt, 3, u"ab", 2, 2, u"\U0001F600", u"ab", 2},
      {"pair fits", std::nullopt, 4, u"ab", 2, 2, u"\U0001F600x", u"ab\U0001F600", 4},
      {"restrict then max", u"a-z", 3, u"", 0, 0, u"1a2b3c4d", u"abc", 3},
      // Typed over a text set from code that is already too long: nothing more goes in.
      {"over the limit", std::nullopt, 2, u"abcd", 4, 4, u"e", u"abcd", 4},
      // Line breaks are dropped in single-line fields.
      {"paste lines", std::nullopt, 0, u"", 0, 0, u"a\r\nb\nc", u"abc", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text goes in before the limits are set, so a row can start with more text than its
    // maxChars allows.
    Field f(c.before);
    f.model.setRestrict(c.restrict);
    f.model.setMaxChars(c.maxChars);
    f.model.setSelection(c.selBegin, c.selEnd);
    const bool changed = f.editor.insertText(c.typed);
    EXPECT_EQ(f.model.text(), c.after);
    EXPECT_EQ(f.model.caretIndex(), c.caret);
    // The return value and the listener must agree, and both depend on whether the text differs,
    // not on whether something was typed.
    EXPECT_EQ(changed, c.after != c.before);
    EXPECT_EQ(f.changes, c.after != c.before ? 1 : 0);
  }
}

TEST(TextFieldEditor, MultilineFieldsKeepPastedBreaksAndBreakOnEnter) {
  Field f(u"ab", true);
  // CR LF and a lone CR each turn into a single LF.
  f.editor.insertText(u"1\r\n2\r3");
  EXPECT_EQ(f.model.text(), u"ab1\n2\n3");
  f.model.setSelection(1, 1);
  EXPECT_TRUE(f.editor.keyDown(Editor::kEnter));
  EXPECT_EQ(f.model.text(), u"a\nb1\n2\n3");
  EXPECT_EQ(f.model.caretIndex(), 2);
  // One for the paste and one for Enter: a paste of several lines is a single change.
  EXPECT_EQ(f.changes, 2);
  // Enter respects maxChars and is no key for single-line fields.
  f.model.setMaxChars(f.model.length());
  // maxChars now equals the length, so there is no room for even one break.
  f.editor.keyDown(Editor::kEnter);
  EXPECT_EQ(f.changes, 2);
  Field single(u"ab");
  // False tells the caller that the key was not used. In a multiline field the same key returned
  // true.
  EXPECT_FALSE(single.editor.keyDown(Editor::kEnter));
  EXPECT_EQ(single.model.text(), u"ab");
  // restrict does not hold back line breaks.
  Field digits(u"1", true);
  digits.model.setRestrict(u"0-9");
  digits.editor.insertText(u"2\n3");
  EXPECT_EQ(digits.model.text(), u"12\n3");
}

TEST(TextFieldEditor, CaretStepsOverSurrogatePairsAndClusters) {
  // a, 😀 (a pair), b, 👍🏽 (two pairs, one cluster), 中
  Field f(u"a\U0001F600b\U0001F44D\U0001F3FD中");
  f.model.setSelection(0, 0);
  // Caret positions after each character: a takes one unit, the emoji two (1 to 3), b one, the
  // cluster four (4 to 8) and the last character one.
  const int32_t stops[] = {1, 3, 4, 8, 9};
  for (int32_t stop : stops) {
    f.editor.keyDown(Editor::kRight);
    EXPECT_EQ(f.model.caretIndex(), stop);
  }
  f.editor.keyDown(Editor::kRight);
  EXPECT_EQ(f.model.caretIndex(), 9);  // stays at the end
  // The same stops backwards. The second 0 checks that the caret stays at the start.
  for (int32_t stop : {8, 4, 3, 1, 0, 0}) {
    f.editor.keyDown(Editor::kLeft);
    EXPECT_EQ(f.model.caretIndex(), stop);
  }
  // A caret placed inside a pair from code moves to the pair's start.
  f.model.setSelection(2, 2);
  EXPECT_EQ(f.model.caretIndex(), 1);
}

TEST(TextFieldEditor, BackspaceAndDeleteRemoveWholeCharacters) {
  Field f(u"a\U0001F600b\U0001F44D\U0001F3FD中");
  // Between the emoji and b. Backspace has to take both units of the pair, 1 to 3, which leaves
  // the caret at 1.
  f.model.setSelection(3, 3);
  f.editor.keyDown(Editor::kBackspace);
  EXPECT_EQ(f.model.text(), u"ab\U0001F44D\U0001F3FD中");
  EXPECT_EQ(f.model.caretIndex(), 1);
  f.model.setSelection(2, 2);
  // The caret stands before the four-unit cluster, and one key press removes all of it.
  f.editor.keyDown(Editor::kDelete);
  EXPECT_EQ(f.model.text(), u"ab中");
  f.editor.keyDown(Editor::kDelete);
  EXPECT_EQ(f.model.text(), u"ab");
  EXPECT_EQ(f.changes, 3);
  // Nothing to delete: no change.
  f.editor.keyDown(Editor::kDelete);
  // At the end Delete has nothing to remove, and at the start Backspace has nothing, so neither
  // may call the listener.
  f.model.setSelection(0, 0);
  f.editor.keyDown(Editor::kBackspace);
  EXPECT_EQ(f.changes, 3);
  // With a selection both keys delete the selection.
  f.model.setText(u"一二三四");
  // Given backwards, with the anchor at 3 and the caret at 1. The deleted range is still 1 to 3,
  // and the caret ends at its lower end.
  f.model.setSelection(3, 1);
  f.editor.keyDown(Editor::kBackspace);
  EXPECT_EQ(f.model.text(), u"一四");
  EXPECT_EQ(f.model.caretIndex(), 1);
  // CR LF goes as one.
  f.model.setText(u"x\r\ny");
  // Behind the LF. The result also shows that text set from code keeps its CR LF, unlike inserted
  // text, where it becomes LF.
  f.model.setSelection(3, 3);
  f.editor.keyDown(Editor::kBackspace);
  EXPECT_EQ(f.model.text(), u"xy");
}

TEST(TextFieldEditor, ArrowsHomeAndEndMoveAndExtendTheSelection) {
  // Line starts are at 0, 6 and 10, with the breaks at 5 and 9, and the length is 17. Column 3 is
  // therefore index 3, 9 and 13 on the three lines.
  Field f(u"第一行文字\n第二行\n第三行文字很长", true);
  f.model.setSelection(3, 3);  // after 第一行
  f.editor.keyDown(Editor::kDown);
  EXPECT_EQ(f.model.caretIndex(), 9);  // after 第二行 (its end)
  f.editor.keyDown(Editor::kDown);
  EXPECT_EQ(f.model.caretIndex(), 13);  // the remembered column: after 第三行
  f.editor.keyDown(Editor::kUp);
  f.editor.keyDown(Editor::kUp);
  EXPECT_EQ(f.model.caretIndex(), 3);
  f.editor.keyDown(Editor::kUp);
  EXPECT_EQ(f.model.caretIndex(), 0);  // up on the first line: the start
  f.editor.keyDown(Editor::kEnd);
  EXPECT_EQ(f.model.caretIndex(), 5);  // before the line break
  // The second argument keeps the anchor, here at 5, and moves only the caret, so 0 to 5 becomes
  // selected.
  f.editor.keyDown(Editor::kHome, true);
  EXPECT_EQ(f.model.selectionBeginIndex(), 0);
  EXPECT_EQ(f.model.selectionEndIndex(), 5);
  f.editor.keyDown(Editor::kRight);  // collapses to the selection's end
  EXPECT_EQ(f.model.caretIndex(), 5);
  EXPECT_EQ(f.model.anchorIndex(), 5);
  // The third argument makes Home and End go to the ends of the whole text instead of the line.
  // Together with the second it selects from 5 to the end, including both breaks, and the next
  // insertion replaces all that.
  f.editor.keyDown(Editor::kEnd, true, true);
  EXPECT_EQ(f.model.selectionEndIndex(), f.model.length());
  f.editor.insertText(u"!");
  EXPECT_EQ(f.model.text(), u"第一行文字!");
  f.editor.keyDown(Editor::kHome, false, true);
  EXPECT_EQ(f.model.caretIndex(), 0);
  f.editor.keyDown(Editor::kDown);
  EXPECT_EQ(f.model.caretIndex(), f.model.length());  // down on the last line: the end
  // Of all these keys only the one insertion counts as a change.
  EXPECT_EQ(f.changes, 1);
}

TEST(TextFieldEditor, OnlyUserEditsReportAChange) {
  Field f(u"abc");
  // From here to the pointer event the text, formats and selection are changed from code, or the
  // caret is merely moved, and none of that may be reported.
  f.model.setText(u"code");
  f.model.setHtmlText(u"<b>html</b>");
  f.model.replaceRange(0, 1, u"H");
  f.model.setTextFormat(TextFormat::defaults());
  f.model.setSelection(0, 2);
  f.editor.keyDown(Editor::kLeft);
  f.editor.pointerDown(5, 5);
  EXPECT_EQ(f.changes, 0);
  f.editor.insertText(u"x");
  EXPECT_EQ(f.changes, 1);
  // The next insertion changes nothing only if the first character is already an x. That relies on
  // the click at 5, 5 having put the caret before the first letter.
  f.model.setSelection(0, 1);
  f.editor.insertText(u"x");  // replaced by the same text: nothing changed
  EXPECT_EQ(f.changes, 1);
  // A dynamic field takes no edits at all.
  f.model.setType(TextFieldType::Dynamic);
  EXPECT_FALSE(f.editor.insertText(u"y"));
  EXPECT_FALSE(f.editor.keyDown(Editor::kBackspace));
  EXPECT_EQ(f.changes, 1);
}

TEST(TextFieldEditor, TheChangeListenerMayDestroyTheField) {
  // Both are held by pointer so that the listener can destroy them in the middle of the call.
  auto model = std::make_unique<TextFieldModel>();
  model->setType(TextFieldType::Input);
  auto editor = std::make_unique<Editor>(*model);
  std::u16string seen;
  editor->setChangeListener([&] {
    seen = model->text();
    // The editor goes first because it refers to the model. The lambda still uses its captures for
    // the next reset, so the callable has to outlive the editor it was given to.
    editor.reset();
    model.reset();
  });
  // Once the listener has run, this call is still returning from an editor that no longer exists,
  // so it must not touch the editor or the model after the notification.
  editor->insertText(u"走");
  EXPECT_EQ(seen, u"走");
  EXPECT_EQ(editor, nullptr);
}

TEST(TextFieldEditor, PasswordFieldsEditTheRealText) {
  Field f;
  f.model.setDisplayAsPassword(true);
  f.editor.insertText(u"pa\U0001F511");
  // Steps over the whole pair, from 4 to 2, so the caret index refers to the real text even though
  // a mask is shown.
  f.editor.keyDown(Editor::kLeft);
  EXPECT_EQ(f.model.caretIndex(), 2);
  f.editor.insertText(u"s");
  EXPECT_EQ(f.model.text(), u"pas\U0001F511");
  f.editor.keyDown(Editor::kDelete);
  EXPECT_EQ(f.model.text(), u"pas");
}

TEST(TextFieldEditor, PointerSelectsInSelectableFields) {
  Field f(u"选择一段文字");
  const TextRect second = *f.model.getCharBoundaries(1);
  const TextRect fifth = *f.model.getCharBoundaries(4);
  // One pixel inside the left edge lies in the character's left half, which puts the caret before
  // it, at 1. One pixel inside the right edge, used for the drag below, puts it after the
  // character, at 5.
  f.editor.pointerDown(second.x + 1, second.y + 1);
  EXPECT_EQ(f.model.caretIndex(), 1);
  f.editor.pointerMove(fifth.x + fifth.width - 1, fifth.y + 1);
  EXPECT_EQ(f.model.selectionBeginIndex(), 1);
  EXPECT_EQ(f.model.selectionEndIndex(), 5);
  f.editor.pointerUp();
  f.editor.pointerMove(0, 0);  // no longer dragging
  EXPECT_EQ(f.model.selectionEndIndex(), 5);
  // The anchor stays at 1 from the first press and the caret is clamped to 0, so the insertion
  // that follows replaces just the first character.
  f.editor.pointerDown(-50, 500, true);  // extends from the anchor, clamped into the text
  EXPECT_EQ(f.model.anchorIndex(), 1);
  EXPECT_EQ(f.model.caretIndex(), 0);
  f.editor.insertText(u"新");
  EXPECT_EQ(f.model.text(), u"新择一段文字");
  // A display-only field that is not selectable ignores the pointer.
  f.model.setType(TextFieldType::Dynamic);
  f.model.setSelectable(false);
  f.model.setSelection(0, 0);
  // The point lies on a character in the middle of the text, so a field that accepted the press
  // would move the caret away from 0.
  f.editor.pointerDown(fifth.x + 1, fifth.y + 1);
  EXPECT_EQ(f.model.caretIndex(), 0);
  EXPECT_FALSE(f.editor.dragging());
}

TEST(TextFieldEditor, TypingPastTheEdgeScrollsTheCaretIntoView) {
  Field f;
  f.model.setWidth(80);
  // Twenty characters are far wider than the 80 of the field, so the text has to scroll while it
  // is typed.
  for (int i = 0; i < 20; ++i) f.editor.insertText(u"字");
  EXPECT_GT(f.model.scrollH(), 0);
  const TextRect caret = f.model.caretBounds();
  // The caret bounds are measured in the field, after scrolling, so values from 0 to the width
  // mean that the caret is visible.
  EXPECT_GE(caret.x, 0);
  EXPECT_LE(caret.x, f.model.width());
  f.editor.keyDown(Editor::kHome);
  EXPECT_EQ(f.model.scrollH(), 0);

  Field lines(u"", true);
  lines.model.setHeight(60);
  // Eight breaks make nine empty lines, more than a height of 60 can show. scrollV counts from 1,
  // so a value above 1 means the view has moved, and the bottom visible line must be the last one,
  // where the caret is.
  for (int i = 0; i < 8; ++i) lines.editor.keyDown(Editor::kEnter);
  EXPECT_GT(lines.model.scrollV(), 1);
  EXPECT_EQ(lines.model.bottomScrollV(), lines.model.numLines());
}

}  // namespace
