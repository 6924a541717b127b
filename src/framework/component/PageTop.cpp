/*
 * Builds a page's title bar, places its items and turns taps into actions. refresh() makes the
 * items whose fields are set, then layout() positions them from barHeight_ and topInset_; a
 * changed size goes through sizeChange() to layout() alone. Clicks arrive at beginClick(), which
 * picks backUp() or clickTheRight() by position, while the segments of a title carry their own
 * handlers. The last part publishes fields and methods by name.
 */
#include "framework/component/PageTop.h"

#include <functional>
#include <span>
#include <vector>

#include "framework/component/ComponentProperties.h"
#include "framework/component/HGroup.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Application.h"
#include "framework/system/IMain.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "platform/input/MouseEvent.h"
#include "platform/system/Device.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

namespace {

// Heights in millimetres: the bar, and the strip above its items on iOS.
constexpr double kBarMillimetres = 8;
constexpr double kIOSInsetMillimetres = 2.5;
// Pictures: the back picture as made, the width of both pictures (1242-pixel reference).
constexpr double kBackImageWidth = 132;
constexpr double kBackImageHeight = 120;
constexpr double kPictureWidth = 150;
// The title group: its width (design pixels) and its margin above and below (millimetres).
constexpr double kTitleWidth = 320;
constexpr double kTitleMarginMillimetres = 1.3;
constexpr uint32_t kWhite = 0xFFFFFF;

bool onIOS() {
  if (const system::IMain* main = system::OrvoSystem::Main()) return main->isIOS();
  return system::IMain::isIOSName(platform::system::Device::osName());
}

// Cuts at each comma and keeps empty pieces: "a,,b" gives "a", "" and "b". A title without commas
// comes back whole, so there is at least one piece, which makeSegments() relies on when it divides
// by the count. For the last piece comma is npos, and substr clamps the huge count to the end of
// the string.
std::vector<std::u16string> splitAtCommas(const std::u16string& title) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t comma = title.find(u',', start);
    pieces.push_back(title.substr(start, comma - start));
    if (comma == std::u16string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

bool nonEmpty(const std::optional<std::u16string>& s) { return s && !s->empty(); }

Value radii(double a, double b, double c, double d) {
  return Value(platform::value::Array::of({Value(a), Value(b), Value(c), Value(d)}));
}

// The bar's height as the theme gives it at this moment.
double themeBarHeight() {
  const double D = Theme::dpi;
  // With a dpi of 10 this gives 80 pixels, or 80 + 25 = 105 on iOS.
  return kBarMillimetres * D + (onIOS() ? kIOSInsetMillimetres * D : 0);
}

}  // namespace

PageTop::PageTop() {
  barHeight_ = themeBarHeight();
  topInset_ = onIOS() ? kIOSInsetMillimetres * Theme::dpi : 0;
  setBackground(true);
  setBackgroundColor(Theme::systemColor);
  setWidth(kMadeWidth);
  setHeight(barHeight_);
  // The handler is given by name, which must match the "beginClick" method listed in classInfo().
  addOrRemoveEvent(platform::input::MouseEvent::CLICK, Value(u"beginClick"), u"begin");
}

PageTop::~PageTop() = default;

std::u16string PageTop::classPath() const { return std::u16string(kClassPath); }

void PageTop::refresh() {
  UIComponent::refresh();
  if (!backImg_ && nonEmpty(backImage_)) {
    backImg_ = std::make_shared<Image>();
    backImg_->setBackgroundAlpha(0);
    // This size lasts only when backImgArgs_ is set, because layout() then leaves the picture's
    // size alone; otherwise layout() replaces it. The args are applied afterwards so that they can
    // override it.
    backImg_->setWidth(kBackImageWidth);
    backImg_->setHeight(kBackImageHeight);
    if (!backImgArgs_.isNullish()) backImg_->setArgs(backImgArgs_);
    backImg_->refresh();
    addChild(backImg_);
    backImg_->setValue(Value(*backImage_));
  }
  if (!moreImg_ && nonEmpty(moreImage_)) {
    moreImg_ = std::make_shared<Image>();
    moreImg_->setBackgroundAlpha(0);
    moreImg_->refresh();
    addChild(moreImg_);
    moreImg_->setValue(Value(*moreImage_));
  }
  if (!titleGroup_ && !title().empty()) {
    titleGroup_ = std::make_shared<HGroup>();
    titleGroup_->setBackground(false);
    titleGroup_->setWidth(kTitleWidth * Theme::ratio);
    titleGroup_->setVerticalScrollEnabled(false);
    titleGroup_->setHorizontalScrollEnabled(false);
    titleGroup_->setVerticalAlign(u"center");
    titleGroup_->setGap(0);
    titleGroup_->refresh();
    addChild(titleGroup_);
  }
  if (!rightLabel_ && nonEmpty(rightText_)) {
    rightLabel_ = std::make_shared<Label>();
    rightLabel_->setFontSize(Theme::fontSize);
    rightLabel_->setFontColor(kWhite);
    rightLabel_->setBold(false);
    rightLabel_->setHorizontalAlign(u"center");
    rightLabel_->refresh();
    addChild(rightLabel_);
    // The text has to be in place before layout(), which fits the label's width to textWidth().
    rightLabel_->setValue(Value(*rightText_));
  }
  layout();
}

void PageTop::layout() {
  const double W = width();
  const double B = barHeight_;
  const double T = topInset_;
  const double D = Theme::dpi;
  const double pictureWidth = kPictureWidth * Theme::ratio1242;
  // Centres an item in the space below the inset: with B 105 and T 25, an item 80 high lands at y
  // 25 and one 40 high at y 45.
  auto centreInItems = [B, T](UIComponent& item) { item.setY(T + (B - T - item.height()) / 2); };
  if (backImg_) {
    if (backImgArgs_.isNullish()) backImg_->sizeChange(pictureWidth, B - T);
    backImg_->setX(left_);
    centreInItems(*backImg_);
  }
  if (moreImg_) {
    moreImg_->sizeChange(pictureWidth, B - T);
    moreImg_->setX(W - moreImg_->width());
    centreInItems(*moreImg_);
  }
  if (rightLabel_) {
    // The label is as wide as its text plus 30 design pixels, so a text of 100 at ratio 1 gives
    // 130, and x 1112 in a bar of 1242. Its height is the full bar, so centring yields y = T / 2,
    // for example 12.5 with T 25.
    rightLabel_->sizeChange(rightLabel_->textWidth() + 30 * Theme::ratio, B);
    rightLabel_->setX(W - rightLabel_->width());
    centreInItems(*rightLabel_);
  }
  if (titleGroup_) {
    const double groupWidth = kTitleWidth * Theme::ratio;
    // Both margins come off the height: at dpi 10 with B 105 and T 25 the group is 105 - 25 - 26 =
    // 54 high and starts at y 25 + 13 = 38.
    titleGroup_->sizeChange(groupWidth, B - T - 2 * kTitleMarginMillimetres * D);
    titleGroup_->moveTo((W - groupWidth) / 2, T + kTitleMarginMillimetres * D);
    // Segments copy the group's width and height, so they are made after it is sized; an empty
    // group is the sign that this has not happened yet.
    if (titleGroup_->numChildren() == 0) makeSegments();
  }
}

void PageTop::makeSegments() {
  const std::vector<std::u16string> pieces = splitAtCommas(title());
  const size_t n = pieces.size();
  const double c = Theme::cornerRadius;
  const double segmentWidth = titleGroup_->width() / static_cast<double>(n);
  // shared_from_this() needs a shared_ptr that already owns the bar. The click handler below is
  // stored in a label that the bar holds through its title group, so strong pointers to the bar or
  // the label would form a cycle and keep them alive.
  std::weak_ptr<PageTop> bar = std::dynamic_pointer_cast<PageTop>(shared_from_this());
  for (size_t i = 0; i < n; ++i) {
    auto label = std::make_shared<Label>();
    label->setBackground(true);
    label->setBackgroundAlpha(0);
    label->setFontSize(Theme::fontSize_big);
    label->setFontColor(kWhite);
    label->setBorderColor(kWhite);
    label->setHorizontalAlign(u"center");
    label->setWidth(segmentWidth);
    label->setHeight(titleGroup_->height());
    // Only a split title gets the look of a switch: the first piece starts selected, shown by
    // background alpha 1 and the system colour as font colour. Middle pieces are given no corner
    // radius here.
    if (n > 1) {
      label->setBold(true);
      label->setBorder(true);
      label->setBorderSize(2 * Theme::borderSize);
      if (i == 0) {
        label->setCornerRadius(radii(2 * c, 0, 2 * c, 0));
        label->setBackgroundAlpha(1);
        label->setFontColor(Theme::systemColor);
      } else if (i == n - 1) {
        label->setCornerRadius(radii(0, 2 * c, 0, 2 * c));
      }
    } else {
      label->setBold(false);
      label->setBorder(false);
    }
    if (!titleClick_.isNullish()) {
      std::weak_ptr<Label> weakLabel = label;
      label->setClick(platform::value::makeFunction([bar, weakLabel] {
        auto self = bar.lock();
        auto tapped = weakLabel.lock();
        if (self && tapped) self->selectSegment(tapped);
      }));
    }
    label->refresh();
    titleGroup_->addChild(label);
    label->setValue(Value(pieces[i]));
  }
}

// Background alpha 1 is the only record of which segment is selected, so a tap on that segment
// ends here without running titleClick_.
void PageTop::selectSegment(const std::shared_ptr<Label>& tapped) {
  if (tapped->backgroundAlpha() == 1) return;
  tapped->setFontColor(Theme::systemColor);
  for (int i = 0; i < titleGroup_->numChildren(); ++i) {
    auto label = std::dynamic_pointer_cast<Label>(titleGroup_->getChildAt(i));
    if (!label || label->backgroundAlpha() != 1) continue;
    label->setBackgroundAlpha(0);
    label->setFontColor(kWhite);
    label->refresh();
  }
  // Set after the loop, because the loop clears each label with alpha 1 and would clear the tapped
  // one too. The handler runs last and so finds the new selection in place.
  tapped->setBackgroundAlpha(1);
  tapped->refresh();
  executeEvent(titleClick_, Value(tapped->getText()));
}

bool PageTop::sizeChange(double w, double h) {
  if (!UIComponent::sizeChange(w, h)) return false;
  layout();
  return true;
}

void PageTop::destory() {
  // Clearing the pointers lets a later refresh() build the items anew, since it tests them for
  // null.
  UIComponent::destory();
  backImg_.reset();
  moreImg_.reset();
  rightLabel_.reset();
  titleGroup_.reset();
}

// --- Taps ---

void PageTop::backUp() {
  if (!backClick_.isNullish()) {
    executeEvent(backClick_);
    return;
  }
  if (auto app = std::dynamic_pointer_cast<system::Application>(application())) app->back();
}

void PageTop::setRightText(const Value& v) {
  if (rightLabel_) rightLabel_->setValue(v);
}

void PageTop::clickTheRight(const std::shared_ptr<UIComponent>& ui) {
  executeEvent(clickRight_, Value(ui));
}

void PageTop::beginClick(const Value&, const Value& event) {
  auto mouse = event.as<platform::input::MouseEvent>();
  if (!mouse) return;
  const double x = globalToLocal({mouse->stageX(), mouse->stageY()}).x;
  const double r = Theme::ratio;
  const double q = Theme::ratio1242;
  // With both ratios 1 and a width of 1242, the back zone is x below 170 and the right zone x
  // above 1112. The back zone is tested first, so it wins where a narrow bar makes the two
  // overlap.
  if (x < kPictureWidth * q + 20 * r) {
    backUp();
  } else if (x > width() - (kPictureWidth * q - 20 * r)) {
    if (moreImg_)
      clickTheRight(moreImg_);
    else if (rightLabel_)
      clickTheRight(rightLabel_);
  }
}

// --- Properties and class ---

const PropertyAccessors& PageTop::accessors() const {
  static const PropertyAccessors t = [] {
    using Accessor = PropertyAccessors::Accessor;
    auto bar = [](const UIComponent& c) -> const PageTop& {
      return static_cast<const PageTop&>(c);
    };
    auto edit = [](UIComponent& c) -> PageTop& { return static_cast<PageTop&>(c); };
    auto text = [](const std::optional<std::u16string>& s) {
      return s ? Value(*s) : Value::null();
    };
    auto optionalText = [](const Value& v) {
      return v.isNullish() ? std::nullopt : std::optional<std::u16string>(v.toString());
    };
    PropertyAccessors table = ComponentProperties::table();
    // The stored functions capture by copy, since the helper lambdas are gone once the table is
    // built and a reference capture would dangle. Each accessor holds the getter, the setter, the
    // getter again and a function that restores the initial value.
    auto textField = [&](std::optional<std::u16string> PageTop::*member,
                         std::optional<std::u16string> initial) {
      auto get = [=](const UIComponent& c) { return text(bar(c).*member); };
      return Accessor{get,
                      [=](UIComponent& c, const Value& v) { edit(c).*member = optionalText(v); },
                      get, [=](UIComponent& c) { edit(c).*member = initial; }};
    };
    auto valueField = [&](Value PageTop::*member) {
      auto get = [=](const UIComponent& c) { return bar(c).*member; };
      return Accessor{get, [=](UIComponent& c, const Value& v) { edit(c).*member = v; }, get,
                      [=](UIComponent& c) { edit(c).*member = Value::null(); }};
    };
    // The initial value is a function so that restoring barHeight reads the theme at that moment,
    // not when the table was made.
    auto numberField = [&](double PageTop::*member, double (*initial)()) {
      auto get = [=](const UIComponent& c) { return Value(bar(c).*member); };
      return Accessor{get, [=](UIComponent& c, const Value& v) { edit(c).*member = v.toNumber(); },
                      get, [=](UIComponent& c) { edit(c).*member = initial(); }};
    };
    table.add(u"backImage", textField(&PageTop::backImage_, std::u16string(kDefaultBackImage)));
    table.add(u"backImgArgs", valueField(&PageTop::backImgArgs_));
    table.add(u"left", numberField(&PageTop::left_, [] { return 0.0; }));
    table.add(u"moreImage", textField(&PageTop::moreImage_, std::nullopt));
    table.add(u"rightText", textField(&PageTop::rightText_, std::nullopt));
    table.add(u"clickRight", valueField(&PageTop::clickRight_));
    table.add(u"backClick", valueField(&PageTop::backClick_));
    table.add(u"titleClick", valueField(&PageTop::titleClick_));
    table.add(u"barHeight", numberField(&PageTop::barHeight_, themeBarHeight));
    return table;
  }();
  return t;
}

platform::value::ClassInfo PageTop::classInfo() {
  using Args = std::span<const Value>;
  // Wraps a method for calls by name: a receiver that is not a PageTop yields null instead of a
  // call.
  auto method = [](int arity, std::function<Value(PageTop&, Args)> body) {
    return platform::value::Method{arity, [body](platform::value::Instance& self, Args a) {
                                     auto* bar = dynamic_cast<PageTop*>(&self);
                                     return bar ? body(*bar, a) : Value::null();
                                   }};
  };
  auto arg = [](Args a, size_t i) { return i < a.size() ? a[i] : Value(); };
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<PageTop>(); };
  c.methods[u"beginClick"] = method(2, [arg](PageTop& bar, Args a) {
    bar.beginClick(arg(a, 0), arg(a, 1));
    return Value();
  });
  c.methods[u"backUp"] = method(0, [](PageTop& bar, Args) {
    bar.backUp();
    return Value();
  });
  c.methods[u"setRightText"] = method(1, [arg](PageTop& bar, Args a) {
    bar.setRightText(arg(a, 0));
    return Value();
  });
  c.methods[u"layout"] = method(0, [](PageTop& bar, Args) {
    bar.layout();
    return Value();
  });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return PageTop::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
