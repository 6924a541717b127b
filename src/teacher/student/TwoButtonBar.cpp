/*
 * Draws a bar split into two halves, each with a picture and a caption centred as one group. The
 * constructor fixes size and background from the screen ratio; refresh() then builds the halves
 * from buttons_ and records them in halves_ in the same order. half() relies on that shared index
 * to find a half by its caption, so it finds nothing before the first refresh().
 */
#include "teacher/student/TwoButtonBar.h"

#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"

namespace orvo::teacher::student {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// Sizes in design pixels.
constexpr double kHeight = 100;
constexpr double kPicture = 44;
constexpr double kGap = 12;
constexpr uint32_t kLine = 0xE2E2E2;

}  // namespace

TwoButtonBar::TwoButtonBar(std::vector<Button> buttons) : buttons_(std::move(buttons)) {
  const double r = Theme::ratio;
  setWidth(720 * r);
  setHeight(kHeight * r);
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

TwoButtonBar::~TwoButtonBar() = default;

std::u16string TwoButtonBar::classPath() const { return std::u16string(kClassPath); }

void TwoButtonBar::refresh() {
  clearChildren();
  // Emptied together with the children; otherwise the indexes would no longer match buttons_ after
  // a second refresh().
  halves_.clear();
  const double r = Theme::ratio;
  const double halfW = width() / 2;
  const double h = height();
  // Entries after the second are ignored; with a single entry the right half stays empty.
  for (size_t i = 0; i < buttons_.size() && i < 2; ++i) {
    auto half = std::make_shared<UIComponent>();
    half->setWidth(halfW);
    half->setHeight(h);
    half->moveTo(halfW * static_cast<double>(i), 0);
    half->setMouseOverrideEffect(true);
    half->setMouseOverColor(0xF0F0F0);
    half->setMouseOverAlpha(1);
    half->refresh();
    auto caption = Tool::createLabel(Value(buttons_[i].caption), halfW, h, 0, 0,
                                     Value(Record::make({{u"fontSize", Value(Theme::fontSize)},
                                                         {u"fontColor", Value(Theme::fontColor)}})),
                                     nullptr);
    // Shrunk from the half's full width to the text, since the centring below needs the real
    // width.
    caption->sizeChange(caption->textWidth() + 8, h);
    // With ratio 1, a 360 wide half and a 68 wide caption: (360 - 44 - 12 - 68) / 2 = 118. The
    // picture spans 118 to 162 and the caption 174 to 242, leaving 118 on the right as well.
    const double start = (halfW - kPicture * r - kGap * r - caption->width()) / 2;
    Tool::createImage2(Value(buttons_[i].picture), kPicture * r, kPicture * r, start,
                       (h - kPicture * r) / 2, Value::null(), half);
    caption->setX(start + (kPicture + kGap) * r);
    half->addChild(caption);
    // Copied, so the handler needs no pointer to the bar.
    const auto action = buttons_[i].action;
    half->setClick(Value(platform::value::makeFunction([action] {
      // Calling an empty std::function would throw, so a button without an action just ignores the
      // tap.
      if (action) action();
    })));
    addChild(half);
    halves_.push_back(half);
  }
  addChild(Tool::createGapUI(kLine, width(), 1));
  // The divider covers the middle 60% of the height: 20 to 80 on a bar 100 high.
  addChild(Tool::createGapUI(kLine, 1, h * 0.6, 1, halfW, h * 0.2));
  UIComponent::refresh();
}

std::shared_ptr<UIComponent> TwoButtonBar::half(std::u16string_view caption) const {
  for (size_t i = 0; i < halves_.size(); ++i)
    if (buttons_[i].caption == caption) return halves_[i];
  return nullptr;
}

platform::value::ClassInfo TwoButtonBar::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<TwoButtonBar>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return TwoButtonBar::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::student
