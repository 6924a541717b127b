/*
 * Turns keys, committed text and pointer positions into caret moves and range replacements on the
 * model. Committed text goes through break normalization, the restrict filter and the length
 * limit, in that order, before it reaches edit, where the text is replaced and the change listener
 * runs. Key moves and presses set the selection and then scroll to the caret. Vertical moves share
 * goalX_, the x they aim for; horizontal moves, edits and presses clear it.
 */
#include "platform/text/TextFieldEditor.h"

#include <algorithm>
#include <string>

#include "platform/text/detail/TextLayout.h"
#include "platform/text/detail/Utf16.h"

namespace orvo::platform::text {

namespace {

// LF for every CR LF, CR, U+2028 and U+2029; removes them instead when `keep` is false.
std::u16string normalizedBreaks(std::u16string_view text, bool keep) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (!detail::isLineBreak(c)) {
      out.push_back(c);
      continue;
    }
    // CR LF is one break: without this skip "a\r\nb" would come out with two LFs instead of one.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    if (keep) out.push_back(u'\n');
  }
  return out;
}

// Tests and copies whole characters, so a surrogate pair is kept or dropped as one. LF passes
// whatever the pattern says; that covers all breaks only because normalizedBreaks has run first. A
// null pattern lets everything through.
std::u16string restricted(std::u16string_view text, const RestrictPattern* pattern) {
  if (!pattern) return std::u16string(text);
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t w = detail::unitsAt(text, i);
    if (text[i] == u'\n' || pattern->allows(detail::codePointAt(text, i))) {
      out.append(text.substr(i, w));
    }
    i += w;
  }
  return out;
}

// The first `room` units of `text`, never ending inside a surrogate pair.
std::u16string_view limited(std::u16string_view text, int32_t room) {
  if (static_cast<int32_t>(text.size()) <= room) return text;
  // Room is negative when code has set a text longer than maxChars; it then counts as 0.
  size_t n = static_cast<size_t>(std::max(0, room));
  // With room 3 and a pair at units 2 and 3, the cut moves back to 2. Reading text[n] stays in
  // range because the text is longer than room here.
  if (n > 0 && detail::isHighSurrogate(text[n - 1]) && detail::isLowSurrogate(text[n])) --n;
  return text.substr(0, n);
}

}  // namespace

bool TextFieldEditor::keyDown(uint32_t keyCode, bool shift, bool ctrl) {
  // Caret keys too are refused outside input fields, even in a selectable one.
  if (!editable()) return false;
  const detail::TextLayout& layout = model_.layout();
  const int32_t caret = model_.caretIndex();
  const int32_t begin = model_.selectionBeginIndex(), end = model_.selectionEndIndex();
  const bool hasSelection = begin != end;
  switch (keyCode) {
    case kLeft:
      // Without Shift an arrow collapses a selection to its edge instead of stepping: with 2 to 5
      // selected, Left goes to 2 and Right to 5.
      moveCaret(hasSelection && !shift ? begin : layout.previousCursor(caret), shift);
      return true;
    case kRight:
      moveCaret(hasSelection && !shift ? end : layout.nextCursor(caret), shift);
      return true;
    case kUp:
      return verticalMove(-1, shift);
    case kDown:
      return verticalMove(1, shift);
    case kHome:
      moveCaret(ctrl ? 0 : layout.lines()[static_cast<size_t>(layout.lineOfCaret(caret))].begin,
                shift);
      return true;
    case kEnd: {
      if (ctrl) {
        moveCaret(model_.length(), shift);
        return true;
      }
      const auto& box = layout.lines()[static_cast<size_t>(layout.lineOfCaret(caret))];
      int32_t to = box.end;
      // Stop before a hard line break, so the caret stays on this line.
      const std::u16string& t = model_.text();
      // For a line "ab\n" spanning 0 to 3, the caret goes to 2, since 3 is already the start of
      // the next line.
      if (to > box.begin && detail::isLineBreak(t[static_cast<size_t>(to - 1)])) {
        to = std::max(box.begin, layout.previousCursor(to));
      }
      moveCaret(to, shift);
      return true;
    }
    case kBackspace:
      if (hasSelection) {
        edit(begin, end, u"");
      } else if (caret > 0) {
        edit(layout.previousCursor(caret), caret, u"");
      }
      // At the start of the text the key still counts as used, though nothing is deleted.
      return true;
    case kDelete:
      if (hasSelection) {
        edit(begin, end, u"");
      } else if (caret < model_.length()) {
        edit(caret, layout.nextCursor(caret), u"");
      }
      return true;
    case kEnter: {
      if (!model_.multiline()) return false;
      // The selection is replaced, so its units count as free: with maxChars 10, 10 units of text
      // and 2 selected, room is 2. With no limit, 1 stands for enough room.
      const int32_t room =
          model_.maxChars() > 0 ? model_.maxChars() - (model_.length() - (end - begin)) : 1;
      if (room >= 1) edit(begin, end, u"\n");
      return true;
    }
    default:
      return false;
  }
}

bool TextFieldEditor::insertText(std::u16string_view text) {
  if (!editable() || text.empty()) return false;
  std::u16string accepted =
      restricted(normalizedBreaks(text, model_.multiline()), model_.restrictPattern());
  const int32_t begin = model_.selectionBeginIndex(), end = model_.selectionEndIndex();
  // A view into accepted, which has to stay alive until edit returns.
  std::u16string_view fitted = accepted;
  if (model_.maxChars() > 0) {
    fitted = limited(fitted, model_.maxChars() - (model_.length() - (end - begin)));
  }
  // A keystroke that is refused entirely leaves the field as it was, selection included.
  if (fitted.empty()) return false;
  return edit(begin, end, fitted);
}

bool TextFieldEditor::selectAll() {
  if (!model_.selectable() && !editable()) return false;
  model_.setSelection(0, model_.length());
  // The caret has jumped, so an earlier vertical aim no longer applies.
  goalX_.reset();
  return true;
}

std::optional<std::u16string> TextFieldEditor::selectedText() const {
  const int32_t begin = model_.selectionBeginIndex(), end = model_.selectionEndIndex();
  if (begin == end || model_.displayAsPassword() || (!model_.selectable() && !editable()))
    return std::nullopt;
  return model_.text().substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

bool TextFieldEditor::deleteSelection() {
  if (!editable()) return false;
  // With nothing selected this replaces an empty range by an empty text, which edit answers with
  // false.
  return edit(model_.selectionBeginIndex(), model_.selectionEndIndex(), u"");
}

void TextFieldEditor::pointerDown(double x, double y, bool extend) {
  // Cleared first, so that a press the field refuses also makes the following pointer moves do
  // nothing.
  dragging_ = false;
  if (!model_.selectable() && !editable()) return;
  const int32_t at = model_.caretIndexAtPoint(x, y);
  model_.setSelection(extend ? model_.anchorIndex() : at, at);
  goalX_.reset();
  dragging_ = true;
  model_.scrollToCaret();
}

void TextFieldEditor::pointerMove(double x, double y) {
  if (!dragging_) return;
  // The anchor stays where the press left it, so dragging back past it selects in the other
  // direction.
  model_.setSelection(model_.anchorIndex(), model_.caretIndexAtPoint(x, y));
  model_.scrollToCaret();
}

void TextFieldEditor::moveCaret(int32_t to, bool extend) {
  goalX_.reset();
  model_.setSelection(extend ? model_.anchorIndex() : to, to);
  model_.scrollToCaret();
}

bool TextFieldEditor::verticalMove(int32_t delta, bool extend) {
  const detail::TextLayout& layout = model_.layout();
  const int32_t caret = model_.caretIndex();
  const int32_t line = layout.lineOfCaret(caret);
  const int32_t target = line + delta;
  // The first vertical move aims at the caret's own x and later ones reuse it: from x 80 through a
  // line only 30 wide, the caret returns to about 80 on the next long line.
  const double goal = goalX_.value_or(layout.caretX(caret));
  int32_t to;
  // Up from the first line goes to the start of the text, and down from the last line to its end.
  if (target < 0) {
    to = 0;
  } else if (target >= static_cast<int32_t>(layout.lines().size())) {
    to = model_.length();
  } else {
    to = layout.indexAtX(target, goal);
  }
  // Sets the selection directly because moveCaret would clear the goal.
  model_.setSelection(extend ? model_.anchorIndex() : to, to);
  model_.scrollToCaret();
  goalX_ = goal;
  return true;
}

bool TextFieldEditor::edit(int32_t begin, int32_t end, std::u16string_view text) {
  goalX_.reset();
  // Compared before the replacement, while the model still holds the old text.
  const bool same =
      std::u16string_view(model_.text())
          .substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)) == text;
  model_.replaceRange(begin, end, text);
  model_.scrollToCaret();
  // Replacing "a" by "a" still collapses the selection after it, but reports no change.
  if (same) return false;
  // The listener may destroy this editor: copy it, and touch no member afterwards.
  ChangeListener listener = onChange_;
  if (listener) listener();
  return true;
}

}  // namespace orvo::platform::text
