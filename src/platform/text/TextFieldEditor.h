#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/text/TextFieldModel.h"

namespace orvo::platform::text {

// The user's side of a text field: keys, text committed by the input method, and pointer
// selection, applied to a TextFieldModel. Edits happen only in input fields; they take the
// default format, obey restrict (line breaks excepted) and maxChars, and each edit that
// changes the text reports one change, after the model is consistent again. Text set from
// code never reports one.
//
// Pointer coordinates are the field's own pixels (as TextFieldModel's queries take them).
class TextFieldEditor {
 public:
  // Key codes, as the display platform's key events carry them.
  static constexpr uint32_t kBackspace = 8;
  static constexpr uint32_t kEnter = 13;
  static constexpr uint32_t kEnd = 35;
  static constexpr uint32_t kHome = 36;
  static constexpr uint32_t kLeft = 37;
  static constexpr uint32_t kUp = 38;
  static constexpr uint32_t kRight = 39;
  static constexpr uint32_t kDown = 40;
  static constexpr uint32_t kDelete = 46;

  // The listener may destroy the editor and its model; nothing touches them after it runs.
  using ChangeListener = std::function<void()>;

  explicit TextFieldEditor(TextFieldModel& model) : model_(model) {}

  void setChangeListener(ChangeListener listener) { onChange_ = std::move(listener); }

  // Arrows, Home and End move the caret (Shift extends the selection; Ctrl with Home or End
  // goes to the start or end of the text); Backspace and Delete delete; Enter breaks the
  // line in multiline fields. Answers whether the key was used.
  bool keyDown(uint32_t keyCode, bool shift = false, bool ctrl = false);
  // Text committed by the input method (typing, pasting): replaces the selection with what
  // restrict and maxChars let through. In a single-line field line breaks are dropped.
  // Answers whether the text changed.
  bool insertText(std::u16string_view text);

  // Selects the whole text, in selectable and input fields; answers whether it did.
  bool selectAll();
  // The selected text, for a copy: nullopt with nothing selected, in a field that is neither
  // selectable nor input, and in a password field, whose text never leaves it.
  std::optional<std::u16string> selectedText() const;
  // Deletes the selection as the user's edit (input fields only); answers whether it did.
  bool deleteSelection();

  // Selection by pointer in selectable and input fields: a press puts the caret at the
  // nearest position (extend: moves only the caret), a drag moves the caret with it.
  void pointerDown(double x, double y, bool extend = false);
  void pointerMove(double x, double y);
  void pointerUp() { dragging_ = false; }
  bool dragging() const { return dragging_; }

 private:
  bool editable() const { return model_.type() == TextFieldType::Input; }
  void moveCaret(int32_t to, bool extend);
  bool verticalMove(int32_t delta, bool extend);
  // Replaces [begin, end) as the user's edit; false when that changes nothing.
  bool edit(int32_t begin, int32_t end, std::u16string_view text);

  TextFieldModel& model_;
  ChangeListener onChange_;
  std::optional<double> goalX_;  // where up and down aim, kept across vertical moves
  bool dragging_ = false;
};

}  // namespace orvo::platform::text
