#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/InteractiveObject.h"
#include "platform/loop/MainLoop.h"
#include "platform/text/TextFieldEditor.h"
#include "platform/text/TextFieldModel.h"

namespace orvo::platform::text {

// A text field on the display tree: a TextFieldModel drawn at (0, 0) of its local space,
// taking the user's input. Queries and settings are those of TextFieldModel (indices in
// UTF-16 units, points in the field's local space); every setter redraws the field.
//
// Input: a press puts the caret (a drag in a selectable or input field selects), keys and
// the platform's text input edit an input field while it has keyboard focus, the wheel
// scrolls it (mouseWheelEnabled), and a click on an "event:" link sends a LinkEvent. Keys:
// Shift with the arrows, Home and End selects; Ctrl+A selects all; Ctrl+C and Ctrl+X copy
// and cut the selection to the platform's clipboard (system::Clipboard), never from a
// password field; Ctrl+V pastes its text as if typed. Events the field sends: CHANGE
// (bubbles) after each user edit that changed the text, never for text set by code;
// LinkEvent::LINK. Focus events come from the stage as usual; while an input field has focus
// it wants the platform's text input (the input method) and shows a blinking caret.
class TextField : public display::InteractiveObject {
 public:
  static constexpr std::u16string_view CHANGE{u"change"};
  // Half a period of the caret's blink.
  static constexpr double kCaretBlinkMs = 530;

  TextField();
  ~TextField() override;
  std::u16string classPath() const override;

  const std::u16string& text() const { return model_.text(); }
  void setText(std::u16string_view text);
  std::u16string htmlText() const { return model_.htmlText(); }
  void setHtmlText(std::u16string_view html);
  int32_t length() const { return model_.length(); }
  TextFormat defaultTextFormat() const { return model_.defaultTextFormat(); }
  void setDefaultTextFormat(const TextFormat& format);
  TextFormat getTextFormat(int32_t begin = -1, int32_t end = -1) const {
    return model_.getTextFormat(begin, end);
  }
  void setTextFormat(const TextFormat& format, int32_t begin = -1, int32_t end = -1);

  // The field's box (unscaled); width() and height() answer it in the parent's space.
  double width() const override { return model_.width() * scaleX(); }
  double height() const override { return model_.height() * scaleY(); }
  void setWidth(double w) override;
  void setHeight(double h) override;
  bool multiline() const { return model_.multiline(); }
  void setMultiline(bool on);
  bool wordWrap() const { return model_.wordWrap(); }
  void setWordWrap(bool on);
  TextFieldType type() const { return model_.type(); }
  void setType(TextFieldType type);
  bool selectable() const { return model_.selectable(); }
  void setSelectable(bool on);
  bool displayAsPassword() const { return model_.displayAsPassword(); }
  void setDisplayAsPassword(bool on);
  const std::optional<std::u16string>& restrict() const { return model_.restrict(); }
  void setRestrict(std::optional<std::u16string> pattern) {
    model_.setRestrict(std::move(pattern));
  }
  int32_t maxChars() const { return model_.maxChars(); }
  void setMaxChars(int32_t maxChars) { model_.setMaxChars(maxChars); }
  bool mouseWheelEnabled() const { return mouseWheelEnabled_; }
  void setMouseWheelEnabled(bool on) { mouseWheelEnabled_ = on; }

  int32_t caretIndex() const { return model_.caretIndex(); }
  int32_t selectionBeginIndex() const { return model_.selectionBeginIndex(); }
  int32_t selectionEndIndex() const { return model_.selectionEndIndex(); }
  void setSelection(int32_t begin, int32_t end);

  int32_t scrollV() const { return model_.scrollV(); }
  void setScrollV(int32_t line);
  int32_t maxScrollV() const { return model_.maxScrollV(); }
  int32_t bottomScrollV() const { return model_.bottomScrollV(); }
  double scrollH() const { return model_.scrollH(); }
  void setScrollH(double pixels);
  double maxScrollH() const { return model_.maxScrollH(); }

  double textWidth() const { return model_.textWidth(); }
  double textHeight() const { return model_.textHeight(); }
  int32_t numLines() const { return model_.numLines(); }
  int32_t getLineIndexOfChar(int32_t i) const { return model_.getLineIndexOfChar(i); }
  int32_t getLineIndexAtPoint(double x, double y) const { return model_.getLineIndexAtPoint(x, y); }
  int32_t getCharIndexAtPoint(double x, double y) const { return model_.getCharIndexAtPoint(x, y); }
  std::optional<TextRect> getCharBoundaries(int32_t i) const { return model_.getCharBoundaries(i); }

  // Whether the field has the keyboard focus (between its focusIn and focusOut).
  bool focused() const { return focused_; }
  // Whether the caret shows at this moment of its blink (read while focused).
  bool caretShown() const { return caretOn_; }
  const TextFieldModel& model() const { return model_; }

  void paintContent(display::detail::PaintContext& context) const override;
  display::Rectangle contentBounds() const override;
  bool needsSoftKeyboard() const override { return model_.type() == TextFieldType::Input; }

 private:
  void listen();
  // Ctrl with A, C, X or V; answers whether the key was one of those.
  bool clipboardKey(uint32_t keyCode);
  void redraw() { invalidateContent(); }
  // Redraws and, while focused, shows the caret and starts its blink over (so the caret is
  // seen where it moved to).
  void caretMoved();
  void startBlink();
  void stopBlink();

  TextFieldModel model_;
  TextFieldEditor editor_{model_};
  bool focused_ = false;
  bool caretOn_ = true;
  bool mouseWheelEnabled_ = true;
  loop::MainLoop* blinkLoop_ = nullptr;
  loop::MainLoop::TaskId blinkTimer_ = 0;
};

}  // namespace orvo::platform::text
