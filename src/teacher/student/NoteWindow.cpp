/*
 * Shows a pop-up with a heading, a confirm button and a text area, and hands the typed text to the
 * `confirm` callback. show() rebuilds the content through refresh() and then gives the window to
 * PopUpWindow, which also closes it and tells which pop-up is current. The size is fixed in design
 * pixels and scaled by the theme's ratio.
 */
#include "teacher/student/NoteWindow.h"

#include "framework/component/Label.h"
#include "framework/component/TextArea.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"

namespace orvo::teacher::student {

using framework::component::Label;
using framework::component::TextArea;
using framework::component::UIComponent;
using framework::system::PopUpWindow;
using framework::system::Theme;
using platform::value::Value;

namespace {

// Sizes in design pixels.
constexpr double kWidth = 600;
constexpr double kHeight = 420;
constexpr double kPad = 24;
constexpr double kHead = 80;
constexpr double kPicture = 40;
constexpr double kButton = 110;

}  // namespace

// The heading is only stored here; refresh() turns it into a label.
NoteWindow::NoteWindow(std::u16string heading) : heading_(std::move(heading)) {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
  setCornerRadius(Value(Theme::cornerRadius));
}

NoteWindow::~NoteWindow() = default;

std::u16string NoteWindow::classPath() const { return std::u16string(kClassPath); }

void NoteWindow::refresh() {
  // Everything is rebuilt, the text area included, so text typed before another refresh() is lost.
  clearChildren();
  const double r = Theme::ratio;
  setWidth(kWidth * r);
  setHeight(kHeight * r);
  const auto self = std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  // The picture is centred in the head: (80 - 40) / 2 puts it 20 from the top.
  Tool::createImage2(Value(kNoteImage), kPicture * r, kPicture * r, kPad * r,
                     (kHead - kPicture) / 2 * r, Value::null(), self);
  // The heading takes what picture, button and three pads leave: 600 - 72 - 40 - 110 = 378. It
  // starts at 88 and ends at 466, just where the button begins.
  Tool::createLabel(Value(heading_), (kWidth - 3 * kPad - kPicture - kButton) * r, kHead * r,
                    (2 * kPad + kPicture) * r, 0,
                    Value(platform::value::Record::make({{u"fontSize", Value(Theme::fontSize_big)},
                                                         {u"fontColor", Value(Theme::fontColor)}})),
                    self);

  // The window owns the button and the button keeps the click handler, so the handler holds the
  // window weakly to avoid a cycle.
  const std::weak_ptr<NoteWindow> weak = std::dynamic_pointer_cast<NoteWindow>(shared_from_this());
  // The button is 56 high in a head of 80, which leaves 12 above and below.
  button_ = Tool::createLabel(
      Value(u"确定"), kButton * r, 56 * r, (kWidth - kPad - kButton) * r, (kHead - 56) / 2 * r,
      Value(platform::value::Record::make({{u"horizontalAlign", Value(u"center")},
                                           {u"fontColor", Value(0xFFFFFF)},
                                           {u"background", Value(true)},
                                           {u"backgroundColor", Value(Theme::systemColor)},
                                           {u"backgroundAlpha", Value(1)},
                                           {u"cornerRadius", Value(Theme::cornerRadius)}})),
      self);
  button_->setClick(Value(platform::value::makeFunction([weak] {
    // The locked pointer keeps the window alive while `confirm` runs, even if the callback closes
    // it. The handler itself does not close the window, and a null text is passed on as an empty
    // string.
    auto window = weak.lock();
    // `confirm` is looked up at the click, so it may be set after refresh(); while it is unset the
    // button does nothing.
    if (window && window->confirm && window->text_)
      window->confirm(*window, window->text_->getValue().isNullish()
                                   ? u""
                                   : window->text_->getValue().toString());
  })));

  // The text area fills the rest below the head with a pad at the sides and the bottom: 552 by
  // 316, placed at (24, 80).
  text_ = std::make_shared<TextArea>();
  text_->setWidth((kWidth - 2 * kPad) * r);
  text_->setHeight((kHeight - kHead - kPad) * r);
  text_->moveTo(kPad * r, kHead * r);
  text_->refresh();
  addChild(text_);
  UIComponent::refresh();
}

void NoteWindow::show() {
  // Gives the window its size and content before it is shown, so each show() starts with a fresh
  // text area.
  refresh();
  PopUpWindow::show(std::dynamic_pointer_cast<UIComponent>(shared_from_this()), true, u"normal",
                    Value::null(), false);
}

void NoteWindow::close() {
  PopUpWindow::close(std::dynamic_pointer_cast<UIComponent>(shared_from_this()));
}

bool NoteWindow::shown() const {
  auto* layer = PopUpWindow::global();
  // True only while this window is the layer's current pop-up; without a layer the answer is
  // false.
  return layer && layer->currentPop().get() == this;
}

platform::value::ClassInfo NoteWindow::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  // No heading is passed here, so a window created by class path gets the constructor's default.
  c.factory = [] { return std::make_shared<NoteWindow>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return NoteWindow::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::student
