/*
 * Connects a text model and its editor to input events, the clipboard, the main loop and painting.
 * Pointer, key and text events go to the editor, whose change listener redraws and then dispatches
 * CHANGE; the setters go straight to the model and redraw. Moving the caret while focused restarts
 * a blink timer, which toggles one flag that painting reads. Focus decides whether keys and typed
 * text are taken at all.
 */
#include "platform/text/TextField.h"

#include <cmath>
#include <memory>

#include "platform/display/detail/PaintContext.h"
#include "platform/input/FocusEvent.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TextEvent.h"
#include "platform/system/Clipboard.h"
#include "platform/text/LinkEvent.h"
#include "platform/text/detail/TextPainter.h"

namespace orvo::platform::text {

namespace {

constexpr std::u16string_view kEventScheme = u"event:";

}  // namespace

TextField::TextField() {
  editor_.setChangeListener([this] {
    // The field's own state is brought up to date before the event is dispatched, so listeners run
    // last.
    caretMoved();
    dispatchEvent(std::make_shared<input::Event>(std::u16string(CHANGE), true));
  });
  listen();
}

// The timer may still be registered with the loop and has to be cancelled.
TextField::~TextField() { stopBlink(); }

std::u16string TextField::classPath() const { return u"orvo.platform.text.TextField"; }

void TextField::listen() {
  // The field's own reactions run before any listener added later (the component's).
  using input::MouseEvent;
  addEventListener(MouseEvent::MOUSE_DOWN, [this](input::Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    editor_.pointerDown(m.localX(), m.localY());
    if (focused_) caretMoved();
  });
  addEventListener(MouseEvent::MOUSE_MOVE, [this](input::Event& e) {
    // Moves matter only during a drag that began with a press.
    if (!editor_.dragging()) return;
    auto& m = static_cast<MouseEvent&>(e);
    editor_.pointerMove(m.localX(), m.localY());
    caretMoved();
  });
  addEventListener(MouseEvent::MOUSE_UP, [this](input::Event&) { editor_.pointerUp(); });
  // A release away from the field must end the drag as well, or later moves would go on selecting.
  addEventListener(MouseEvent::RELEASE_OUTSIDE, [this](input::Event&) { editor_.pointerUp(); });
  addEventListener(MouseEvent::CLICK, [this](input::Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    std::optional<std::u16string> url = model_.linkAtPoint(m.localX(), m.localY());
    // The scheme is compared exactly, case included. "event:help" dispatches a LinkEvent with
    // "help"; a link with another scheme dispatches nothing here.
    if (!url || std::u16string_view(*url).substr(0, kEventScheme.size()) != kEventScheme) return;
    dispatchEvent(std::make_shared<LinkEvent>(url->substr(kEventScheme.size())));
  });
  addEventListener(MouseEvent::MOUSE_WHEEL, [this](input::Event& e) {
    if (!mouseWheelEnabled_) return;
    setScrollV(model_.scrollV() - static_cast<MouseEvent&>(e).delta());
  });
  addEventListener(input::FocusEvent::FOCUS_IN, [this](input::Event& e) {
    // Focus events of another target can reach this listener and must not change the field's
    // focus.
    if (e.target().get() != this) return;
    focused_ = true;
    caretMoved();
  });
  addEventListener(input::FocusEvent::FOCUS_OUT, [this](input::Event& e) {
    if (e.target().get() != this) return;
    focused_ = false;
    // Losing focus also ends a drag in progress.
    editor_.pointerUp();
    stopBlink();
    redraw();
  });
  addEventListener(input::KeyboardEvent::KEY_DOWN, [this](input::Event& e) {
    if (!focused_) return;
    const auto& key = static_cast<input::KeyboardEvent&>(e);
    // Clipboard keys come first; other Ctrl combinations go on to the editor.
    if (key.ctrlKey() && clipboardKey(key.keyCode())) return;
    if (editor_.keyDown(key.keyCode(), key.shiftKey(), key.ctrlKey())) caretMoved();
  });
  addEventListener(input::TextEvent::TEXT_INPUT, [this](input::Event& e) {
    if (!focused_) return;
    // No redraw is needed here: a change comes back through the editor's change listener.
    editor_.insertText(static_cast<input::TextEvent&>(e).text());
  });
}

// Answers whether the key is one of the four shortcuts, even when it had no effect, such as
// copying without a selection; the editor then does not see it.
bool TextField::clipboardKey(uint32_t keyCode) {
  system::Clipboard& clipboard = system::Clipboard::current();
  switch (keyCode) {
    case 'A':
      if (editor_.selectAll()) caretMoved();
      return true;
    case 'C':
      if (auto text = editor_.selectedText()) clipboard.setText(*text);
      return true;
    case 'X':
      // Nothing of a password field leaves it, and only an input field gives text up.
      if (auto text = editor_.selectedText(); text && model_.type() == TextFieldType::Input) {
        clipboard.setText(*text);
        editor_.deleteSelection();  // last: its change listener may remove the field
      }
      return true;
    case 'V':
      editor_.insertText(clipboard.text());
      return true;
    default:
      return false;
  }
}

// To be called after anything that may move the caret or alter the selection; without focus it
// just redraws.
void TextField::caretMoved() {
  redraw();
  if (focused_) startBlink();
}

void TextField::startBlink() {
  // Starting afresh shows the caret for a full period after each move, so it does not vanish while
  // the user types.
  stopBlink();
  caretOn_ = true;
  loop::MainLoop* loop = loop::MainLoop::current();
  // Without a loop, or in a field that takes no input, no timer runs and the flag stays on.
  if (!loop || model_.type() != TextFieldType::Input) return;
  // A weak pointer, so the timer does not keep the field alive.
  std::weak_ptr<value::Instance> weak = weak_from_this();
  if (weak.expired()) return;  // not owned by a shared pointer: the caret stays on
  // The task needs its own id to cancel itself, but the id is known only once addTimer() returns;
  // the shared cell lets the callback read it later.
  auto id = std::make_shared<loop::MainLoop::TaskId>(0);
  *id = loop->addTimer(kCaretBlinkMs, 0, [weak, id, loop] {
    auto self = std::static_pointer_cast<TextField>(weak.lock());
    // A field that is gone, or has left the stage while focused, blinks no more.
    if (!self || !self->stage()) {
      loop->cancel(*id);
      if (self) self->focused_ = false;
      return;
    }
    self->caretOn_ = !self->caretOn_;
    self->redraw();
  });
  blinkLoop_ = loop;
  blinkTimer_ = *id;
}

void TextField::stopBlink() {
  // Only the current loop is known to be alive.
  if (blinkTimer_ != 0 && blinkLoop_ == loop::MainLoop::current()) blinkLoop_->cancel(blinkTimer_);
  blinkLoop_ = nullptr;
  blinkTimer_ = 0;
  // Leaves the caret on, so that stopping in an off phase does not keep it hidden.
  caretOn_ = true;
}

void TextField::setText(std::u16string_view text) {
  model_.setText(text);
  redraw();
}

void TextField::setHtmlText(std::u16string_view html) {
  model_.setHtmlText(html);
  redraw();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
  model_.setDefaultTextFormat(format);
  redraw();
}

void TextField::setTextFormat(const TextFormat& format, int32_t begin, int32_t end) {
  model_.setTextFormat(format, begin, end);
  redraw();
}

void TextField::setWidth(double w) {
  if (!std::isfinite(w)) return;
  // The width is given as it appears after scaling, while the model holds the unscaled one: 100 at
  // a scale of 2 stores 50. At scale 0 the value is stored as given, which avoids dividing by
  // zero. Infinite and NaN widths are ignored.
  model_.setWidth(scaleX() != 0 ? w / scaleX() : w);
  redraw();
}

void TextField::setHeight(double h) {
  if (!std::isfinite(h)) return;
  // Follows the same rule as setWidth(), with the vertical scale.
  model_.setHeight(scaleY() != 0 ? h / scaleY() : h);
  redraw();
}

void TextField::setMultiline(bool on) {
  model_.setMultiline(on);
  redraw();
}

void TextField::setWordWrap(bool on) {
  model_.setWordWrap(on);
  redraw();
}

void TextField::setType(TextFieldType type) {
  model_.setType(type);
  // startBlink() looks at the type, so the timer has to be started or stopped after the model has
  // changed.
  if (focused_) caretMoved();  // an input field shows its caret, a dynamic one does not
  redraw();
}

void TextField::setSelectable(bool on) {
  model_.setSelectable(on);
  redraw();
}

void TextField::setDisplayAsPassword(bool on) {
  model_.setDisplayAsPassword(on);
  redraw();
}

void TextField::setSelection(int32_t begin, int32_t end) {
  model_.setSelection(begin, end);
  // Redraws and, with focus, restarts the blinking so the caret shows at its new place.
  caretMoved();
}

void TextField::setScrollV(int32_t line) {
  model_.setScrollV(line);
  redraw();
}

void TextField::setScrollH(double pixels) {
  model_.setScrollH(pixels);
  redraw();
}

void TextField::paintContent(display::detail::PaintContext& context) const {
  detail::TextPaintState state;
  // Focus and blink phase live in the field, not in the model, so they are handed to the painter
  // with each paint.
  state.focused = focused_;
  state.caretOn = caretOn_;
  state.alpha = context.alpha();
  detail::TextPainter::paint(context.cairo(), model_, 0, 0,
                             TextRect{0, 0, model_.width(), model_.height()}, state);
}

display::Rectangle TextField::contentBounds() const {
  // The bounds are the model's box in unscaled units, the same one that paintContent() passes to
  // the painter.
  return display::Rectangle{0, 0, model_.width(), model_.height()};
}

}  // namespace orvo::platform::text
