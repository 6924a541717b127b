#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {

class HGroup;
class Image;
class Label;

// The title bar of a page, in Theme::systemColor: a back zone at the left (with the back
// picture), the title in the middle, or several titles as a segmented switch when the title
// holds commas, and an optional picture and text at the right end.
//
// Sizes: D is Theme::dpi (pixels per millimetre), r Theme::ratio, q Theme::ratio1242. The bar
// is barHeight high (8 mm, 10.5 mm on iOS, whose top 2.5 mm hold no item), both taken from the
// theme when the bar is made; it is made 1242 pixels wide until its page sizes it.
//
// Taps (the platform click event, in the "begin" slot, so a screen's own click handler on the
// bar runs as well) act by the x of the tap in the bar, at any height: left of 150q + 20r the
// back action, right of width - (150q - 20r) clickRight with the right picture or, without
// one, the right text label. The title and the right side are copied from the page once, when
// the bar is built; later changes go through setRightText, moreImg and backImg.
class PageTop : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.PageTop";
  static constexpr std::u16string_view kDefaultBackImage = u"images/top/back.png";
  // The width a bar has until its page sizes it.
  static constexpr double kMadeWidth = 1242;

  PageTop();
  ~PageTop() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- Fields ---
  // Picture of the back zone; nullopt or "" shows none (the zone still acts).
  const std::optional<std::u16string>& backImage() const { return backImage_; }
  void setBackImage(std::optional<std::u16string> path) { backImage_ = std::move(path); }
  // A property map applied to the back picture with setArgs; while set the bar no longer
  // sizes that picture.
  const Value& backImgArgs() const { return backImgArgs_; }
  void setBackImgArgs(Value args) { backImgArgs_ = std::move(args); }
  // The x of the back picture, in pixels.
  double left() const { return left_; }
  void setLeft(double x) { left_ = x; }
  const std::optional<std::u16string>& moreImage() const { return moreImage_; }
  void setMoreImage(std::optional<std::u16string> path) { moreImage_ = std::move(path); }
  const std::optional<std::u16string>& rightText() const { return rightText_; }
  void setRightTextField(std::optional<std::u16string> text) { rightText_ = std::move(text); }
  // Run by a tap in the right zone with (bar, the tapped part), whose value is its picture
  // path or its text.
  const Value& clickRight() const { return clickRight_; }
  void setClickRight(Value handler) { clickRight_ = std::move(handler); }
  // Run with (bar) by a tap in the back zone instead of popping the page.
  const Value& backClick() const { return backClick_; }
  void setBackClick(Value handler) { backClick_ = std::move(handler); }
  // Run with (bar, segment text) by a tap on an unselected segment of a segmented title;
  // segments take taps only while it is set when they are made.
  const Value& titleClick() const { return titleClick_; }
  void setTitleClick(Value handler) { titleClick_ = std::move(handler); }
  double barHeight() const { return barHeight_; }
  void setBarHeight(double h) { barHeight_ = h; }
  // The strip at the top of the bar that holds no item (2.5 mm on iOS, else 0).
  double topInset() const { return topInset_; }

  // --- The built items; null until built ---
  const std::shared_ptr<Image>& backImg() const { return backImg_; }
  const std::shared_ptr<Image>& moreImg() const { return moreImg_; }
  const std::shared_ptr<Image>& moreUI() const { return moreImg_; }
  const std::shared_ptr<Label>& rightLabel() const { return rightLabel_; }
  const std::shared_ptr<HGroup>& titleGroup() const { return titleGroup_; }

  // The fill; then each item not yet built whose field is set: back picture, right picture,
  // title group, right text; then layout().
  void refresh() override;
  // Places the items (the segments of the title are made the first time the title group is
  // laid out).
  virtual void layout();
  // The base size change; when the size changed, layout(). Answers whether it changed.
  bool sizeChange(double w, double h) override;
  // The base teardown; the built items are forgotten.
  void destory() override;

  // The back action: backClick(bar) when set, else the page stack holding the bar goes back
  // one page (nothing with one page left or outside a stack).
  void backUp();
  // Sets the right label's value; nothing without a right label.
  void setRightText(const Value& v);
  // The tap handler (see the class comment); `event` is the click's mouse event.
  void beginClick(const Value& ui, const Value& event);

 protected:
  // Runs clickRight with (bar, ui) by its arity.
  void clickTheRight(const std::shared_ptr<UIComponent>& ui);

 private:
  void makeSegments();
  void selectSegment(const std::shared_ptr<Label>& tapped);

  std::optional<std::u16string> backImage_{std::u16string(kDefaultBackImage)};
  Value backImgArgs_ = Value::null();
  double left_ = 0;
  std::optional<std::u16string> moreImage_;
  std::optional<std::u16string> rightText_;
  Value clickRight_ = Value::null();
  Value backClick_ = Value::null();
  Value titleClick_ = Value::null();
  double barHeight_ = 0;
  double topInset_ = 0;

  std::shared_ptr<Image> backImg_;
  std::shared_ptr<Image> moreImg_;
  std::shared_ptr<Label> rightLabel_;
  std::shared_ptr<HGroup> titleGroup_;
};

}  // namespace orvo::framework::component
