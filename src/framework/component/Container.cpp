/*
 * Implements a scrollable container whose children live in an inner content layer, while its own
 * display list carries the scroll layer, the pull label and the background picture. Adding or
 * removing children forwards to the content layer, then measures the children, derives the scroll
 * maxima and clips the layer to the visible area. A refresh draws the skin, builds the optional
 * label and picture once and ends in a layout, which a real size change also triggers. The scroll
 * positions, their maxima and the measured size are shared by these steps, so measuring has to
 * come before clipping. While invalidate is set, removals skip the measuring.
 */
#include "framework/component/Container.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include "framework/ArrayList.h"
#include "framework/component/ContainerMethods.h"
#include "framework/component/ContainerProperties.h"
#include "framework/component/Content.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PagedPrint.h"
#include "framework/component/Scroll.h"
#include "framework/component/ScrollGesture.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/loop/MainLoop.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component {

using platform::debug::Trace;
using platform::display::CapsStyle;
using platform::display::DisplayObjectContainer;
using platform::display::JointStyle;
using platform::display::LineStyle;
using platform::value::IllegalOperationError;
using platform::value::Value;

namespace {

// Marks the real size as not yet measured; calculateWH stores the first numbers.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr char16_t kNotAComponent[] = u"只能添加UIComponent类型的对象";

// NaN, infinite, zero and negative input all give 0, a square corner.
double radius(const Value& v) {
  const double r = v.toNumber();
  return std::isfinite(r) && r > 0 ? r : 0;
}

// The four corner radii (top-left, top-right, bottom-left, bottom-right) of a cornerRadius
// value: one number for all, or a list whose missing entries count as 0.
std::array<double, 4> cornerRadii(const Value& r) {
  std::shared_ptr<platform::value::Array> list = r.asArray();
  if (!list) {
    if (auto l = r.as<ArrayList>()) list = l->source();
  }
  // An object that is neither kind of list gives square corners and is not converted to a number.
  if (!list && r.isInstance()) return {0, 0, 0, 0};
  if (!list) {
    const double all = radius(r);
    return {all, all, all, all};
  }
  std::array<double, 4> out{};
  // A list of 8 and -2 gives {8, 0, 0, 0}: radius turns the negative entry and the two missing
  // ones into 0.
  for (size_t i = 0; i < out.size(); ++i) out[i] = radius(list->at(i));
  return out;
}

// NaN clears the field, so a getter that uses value_or goes back to its fallback.
void setPadding(std::optional<double>& field, double v) {
  if (std::isnan(v))
    field.reset();
  else
    field = v;
}

}  // namespace

bool Container::canScroll = true;

// The gesture object receives this container before the body has created content and scroll, so
// its constructor must not use them.
Container::Container()
    : realWidth_(kNaN),
      realHeight_(kNaN),
      pullDown_(u"下拉刷新"),
      pullUp_(u"上拉加载"),
      pullDownComplete_(u"松开刷新"),
      pullUpComplete_(u"松开加载"),
      gesture_(std::make_unique<ScrollGesture>(*this)) {
  addOrRemoveEvent(u"mouseDown", Value(u"beginScrollDown"), u"begin");
  addOrRemoveEvent(u"mouseMove", Value(u"beginScrollMove"), u"begin");
  addOrRemoveEvent(u"mouseUp", Value(u"beginScrollUp"), u"begin");
  // Shares the handler of mouseUp, so that a drag released outside the container ends as well.
  addOrRemoveEvent(u"releaseOutside", Value(u"beginScrollUp"), u"begin");
  content = std::make_shared<Content>();
  content->setBackgroundAlpha(0);
  content->sizeChange(1, 1);
  // The qualified call is needed: this class's own addChildAt would put the layer into content
  // itself. Index 0 for the content and 1 for the scroll layer keep the scroll layer on top.
  DisplayObjectContainer::addChildAt(content, 0);
  scroll = std::make_shared<Scroll>();
  scroll->setVisible(false);
  DisplayObjectContainer::addChildAt(scroll, 1);
}

// Defined here, where ScrollGesture is a complete type, as the unique_ptr needs for deleting it.
Container::~Container() = default;

std::u16string Container::classPath() const { return std::u16string(kClassPath); }

platform::value::ClassInfo Container::classInfo() { return ContainerMethods::classInfo(); }

const PropertyAccessors& Container::accessors() const { return ContainerProperties::table(); }

// --- Defaults ---

double Container::width() const { return widthSet_ ? UIComponent::width() : kDefaultSize; }

double Container::height() const { return heightSet_ ? UIComponent::height() : kDefaultSize; }

// NaN counts as unset: the flag drops and width() answers kDefaultSize again. The height and the
// background alpha work the same way, the alpha falling back to 0.
void Container::setWidth(double w) {
  UIComponent::setWidth(w);
  widthSet_ = !std::isnan(w);
}

void Container::setHeight(double h) {
  UIComponent::setHeight(h);
  heightSet_ = !std::isnan(h);
}

double Container::backgroundAlpha() const {
  return backgroundAlphaSet_ ? UIComponent::backgroundAlpha() : 0;
}

void Container::setBackgroundAlpha(double a) {
  UIComponent::setBackgroundAlpha(a);
  backgroundAlphaSet_ = !std::isnan(a);
}

// --- Paddings ---

void Container::setTop(double v) { setPadding(top_, v); }
// The padding setters only store the value. The content layer moves and the scroll limits follow
// at the next layout().
void Container::setBottom(double v) { setPadding(bottom_, v); }
void Container::setLeft(double v) { setPadding(left_, v); }
void Container::setRight(double v) { setPadding(right_, v); }

// With a width of 300, left 10 and right 20, the area is 270 wide.
double Container::displayAreaWidth() const { return width() - left() - right(); }

double Container::displayAreaHeight() const { return height() - top() - bottom(); }

// --- Scroll positions ---

bool Container::setVerticalScrollPosition(double v) {
  // The result tells whether the value had to be clamped. With a maximum of 200, 250 stores 200
  // and returns true, -5 stores 0 and returns true, and 200 itself is stored and returns false.
  if (v > verticalMaxScrollPosition_) {
    verticalScrollPosition_ = verticalMaxScrollPosition_;
    return true;
  }
  // The negated comparison also catches NaN, which fails every comparison and would otherwise be
  // stored as the position.
  if (!(v >= 0)) {
    verticalScrollPosition_ = 0;
    return true;
  }
  verticalScrollPosition_ = v;
  return false;
}

bool Container::setHorizontalScrollPosition(double v) {
  if (v > horizontalMaxScrollPosition_) {
    horizontalScrollPosition_ = horizontalMaxScrollPosition_;
    return true;
  }
  if (!(v >= 0)) {
    horizontalScrollPosition_ = 0;
    return true;
  }
  horizontalScrollPosition_ = v;
  return false;
}

// An axis with nothing to scroll is held at 0. Clamping uses the maxima of the last calculation,
// because updateScroll renews them only afterwards.
void Container::positionChange(double horizontalposition, double verticalposition) {
  if (horizontalMaxScrollPosition_ > 0)
    setHorizontalScrollPosition(horizontalposition);
  else
    horizontalScrollPosition_ = 0;
  if (verticalMaxScrollPosition_ > 0)
    setVerticalScrollPosition(verticalposition);
  else
    verticalScrollPosition_ = 0;
  updateScroll(false);
}

// Ends a scroll: runs the completion handler, then, if the pull label is visible, hides it and may
// run the refresh handler with true for a pull down or false for a pull up.
void Container::SCROLL_COMPLETE() {
  // The handlers may drop the container: keep it until the end.
  const Value keep = selfValue();
  // A local copy keeps the handler value alive even if the handler replaces scrollComplete_ while
  // it runs.
  const Value complete = scrollComplete_;
  executeEvent(complete);
  // Read after the completion handler, so a label changed by that handler is respected.
  const std::shared_ptr<Label> label = scrollRefreshUI_;
  if (!label || !label->visible()) return;
  label->setVisible(false);
  const std::u16string text = label->getText();
  const Value refresh = scrollRefresh_;
  // The label's text is the only record of how far the pull went: only the two release texts start
  // a refresh, any other just hides the label. If both texts are equal, the pull down wins.
  if (text == pullDownComplete_)
    executeEvent(refresh, Value(true));
  else if (text == pullUpComplete_)
    executeEvent(refresh, Value(false));
}

// --- Printing sizes ---

double Container::printPageWidth() const { return printPageWidth_.value_or(width()); }
// NaN clears the page size, and printing then uses the container's current width.
void Container::setPrintPageWidth(double w) { setPadding(printPageWidth_, w); }
double Container::printPageHeight() const { return printPageHeight_.value_or(height()); }
void Container::setPrintPageHeight(double h) { setPadding(printPageHeight_, h); }

// --- The child list ---

int Container::numChildren() const { return content->numChildren(); }

std::shared_ptr<Container::DisplayObject> Container::addChild(
    std::shared_ptr<DisplayObject> child) {
  int n = numChildren();
  // A child already in the content layer leaves its old place first, so the last index is one
  // lower: adding the first of 3 children again asks for index 2, not 3.
  if (child && child->parent() == content.get()) --n;
  return addChildAt(std::move(child), n);
}

// Inserts without measuring, so a caller that uses it directly must call
// calculateWHAndUpdateScroll afterwards. A null child fails the cast and throws too.
std::shared_ptr<Container::DisplayObject> Container::insertChild(
    std::shared_ptr<DisplayObject> child, int index) {
  if (!std::dynamic_pointer_cast<UIComponent>(child)) throw IllegalOperationError(kNotAComponent);
  return content->addChildAt(std::move(child), index);
}

std::shared_ptr<Container::DisplayObject> Container::addChildAt(
    std::shared_ptr<DisplayObject> child, int index) {
  auto added = insertChild(std::move(child), index);
  calculateWHAndUpdateScroll();
  return added;
}

std::shared_ptr<Container::DisplayObject> Container::removeChild(const DisplayObject* child) {
  // getChildIndex reports a stranger as -1 instead of throwing, so the error is raised here.
  const int index = getChildIndex(child);
  if (index < 0) throw std::out_of_range("the display object is not a child of this container");
  return removeChildAt(index);
}

std::shared_ptr<Container::DisplayObject> Container::removeChildAt(int index) {
  auto removed = content->removeChildAt(index);
  // During destory() the flag is set, and measuring after each removal would be wasted work.
  if (!invalidate) calculateWHAndUpdateScroll();
  return removed;
}

void Container::removeChildren(int beginIndex, int endIndex) {
  if (content->numChildren() == 0) return;
  removeContentRange(beginIndex, endIndex);
  if (!invalidate) calculateWHAndUpdateScroll();
}

// Leaves the measuring to the caller. The end is clamped to the last index: with 3 children, an
// endIndex of 100 becomes 2.
void Container::removeContentRange(int beginIndex, int endIndex) {
  const int n = content->numChildren();
  if (n == 0) return;
  content->removeChildren(beginIndex, std::min(endIndex, n - 1));
}

std::shared_ptr<Container::DisplayObject> Container::getChildAt(int index) const {
  return content->getChildAt(index);
}

std::shared_ptr<Container::DisplayObject> Container::getChildByName(
    std::u16string_view name) const {
  return content->getChildByName(name);
}

// Turns the content layer's exception into a trace line and -1, so callers must check for a
// negative index.
int Container::getChildIndex(const DisplayObject* child) const {
  try {
    return content->getChildIndex(child);
  } catch (const std::exception& e) {
    Trace::write(u"getChildIndex: " + platform::value::fromUtf8(e.what()));
    return -1;
  }
}

// Searches the list directly, so an absent child gives -1 without an exception or a trace line.
int Container::indexInContent(const DisplayObject* child) const {
  const auto& kids = content->children();
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i].get() == child) return static_cast<int>(i);
  return -1;
}

// The order of children does not enter calculateWH, so neither this nor the swaps measure again.
void Container::setChildIndex(const DisplayObject* child, int index) {
  content->setChildIndex(child, index);
}

void Container::swapChildrenAt(int index1, int index2) { content->swapChildrenAt(index1, index2); }

void Container::swapChildren(const DisplayObject* child1, const DisplayObject* child2) {
  content->swapChildrenAt(getChildIndex(child1), getChildIndex(child2));
}

bool Container::contains(const DisplayObject* object) const { return content->contains(object); }

// --- The own list ---

Container::Point Container::globalToContent(Point global) const {
  return content->globalToLocal(global);
}

// Goes into the container's own list: such a component does not scroll with the content, is not
// counted by numChildren() and does not affect the real size.
void Container::addChildToSuper(const std::shared_ptr<UIComponent>& ui) {
  DisplayObjectContainer::addChild(ui);
}

void Container::addChildAtToSuper(const std::shared_ptr<UIComponent>& ui, int index) {
  DisplayObjectContainer::addChildAt(ui, index);
}

platform::display::Graphics& Container::superGraphics() { return graphics(); }

const std::optional<Container::Rectangle>& Container::scrollRect() const {
  return content->scrollRect();
}

// Lasts only until the next updateScroll, which sets the rectangle from the scroll positions.
void Container::setScrollRect(const std::optional<Rectangle>& r) { content->setScrollRect(r); }

// --- Layout ---

void Container::layout() {
  if (scrollRefreshUI_) scrollRefreshUI_->setX((width() - scrollRefreshUI_->width()) / 2);
  const double b = getBorderSize();
  // The layer starts inside border and padding: left 10 and a border of 2 put it at x 12.
  content->moveTo(left() + b, top() + b);
  calculateWHAndUpdateScroll();
  if (backgroundPicture_) backgroundPicture_->sizeChange(width(), height());
}

// Measures the children and derives the real size, the content size and the scroll maxima from
// them.
void Container::calculateWH() {
  double w = 0, h = 0;
  for (const auto& child : content->children()) {
    // Takes the farthest right and bottom edges, counted from 0: a child at x 50 with width 100
    // needs 150. Invisible children count too.
    w = std::max(w, child->x() + child->width());
    h = std::max(h, child->y() + child->height());
  }
  const double b = getBorderSize();
  realWidth_ = w + left() + right() + 2 * b;
  realHeight_ = h + top() + bottom() + 2 * b;
  // The layer is at least as large as the visible area, which keeps the maxima from going
  // negative. For an area 400 high, children reaching 1000 give a maximum of 600, and children
  // reaching 100 give 0.
  content->sizeChange(std::max(w, displayAreaWidth()), std::max(h, displayAreaHeight()));
  verticalMaxScrollPosition_ = content->height() - displayAreaHeight();
  horizontalMaxScrollPosition_ = content->width() - displayAreaWidth();
  // Setting the positions to themselves clamps them to the new maxima; otherwise, after children
  // are removed, the view could stay beyond the end of the content.
  setVerticalScrollPosition(verticalScrollPosition_);
  setHorizontalScrollPosition(horizontalScrollPosition_);
}

// With v true the scroll layer is redrawn and shown if scrollVisible_ allows it; with false it is
// hidden.
void Container::updateScroll(bool v) {
  verticalMaxScrollPosition_ = content->height() - displayAreaHeight();
  horizontalMaxScrollPosition_ = content->width() - displayAreaWidth();
  // Moving the origin of this rectangle is what scrolls: the layer stays in place and shows
  // another part of itself.
  content->setScrollRect(Rectangle{horizontalScrollPosition_, verticalScrollPosition_,
                                   displayAreaWidth(), displayAreaHeight()});
  scroll->sizeChange(width(), height());
  if (v) scroll->draw(*this);
  scroll->setVisible(scrollVisible_ && v);
}

void Container::calculateWHAndUpdateScroll() {
  calculateWH();
  updateScroll(false);
}

// Needs an earlier calculateWH, since realHeight_ is NaN until then.
void Container::toRealHealHeight() { sizeChange(width(), realHeight_); }

// --- Life cycle ---

void Container::refresh() {
  drawSkin();
  content->refresh();
  // Built only when a refresh handler exists, and only once; later refreshes reuse the label.
  if (!scrollRefresh_.isNullish() && !scrollRefreshUI_) buildPullLabel();
  if (backgroundImage_ && !backgroundImage_->empty() && !backgroundPicture_)
    buildBackgroundPicture();
  // Comes last because it centres the label and sizes the picture that may just have been built.
  layout();
}

void Container::buildPullLabel() {
  const double r = system::Theme::ratio;
  auto label = std::make_shared<Label>();
  label->setHorizontalAlign(u"center");
  label->setY(20 * r);
  label->setFontColor(kPullLabelColor);
  label->setFontSize(system::Theme::fontSize_small);
  label->setVisible(false);
  label->setValueWithOutChange(Value(kPullLabelText));
  label->refresh();
  // The width comes from the text, so the text and font have to be set first.
  label->sizeChange(label->textWidth() + 20 * r, label->height());
  // Right under the content layer: above a background picture made before it.
  DisplayObjectContainer::addChildAt(label, DisplayObjectContainer::getChildIndex(content.get()));
  scrollRefreshUI_ = label;
}

void Container::buildBackgroundPicture() {
  auto picture = std::make_shared<Image>();
  picture->setFillMode(u"clip");
  picture->sizeChange(width(), height());
  picture->refresh();
  // Index 0 puts the picture behind the pull label, the content and the scroll layer.
  DisplayObjectContainer::addChildAt(picture, 0);
  backgroundPicture_ = picture;
  picture->setValue(Value(*backgroundImage_));
}

bool Container::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) layout();
  return changed;
}

void Container::destory() {
  // Set before the base class tears down, so that removals made on the way do not measure again.
  invalidate = true;
  gesture_->cancel();
  UIComponent::destory();
}

void Container::setDesignMode(int mode) {
  UIComponent::setDesignMode(mode);
  // Modes 2 and 4 stay with this container. Mode 3 reaches the children as 4, so a child container
  // does not pass it further down; other modes go down unchanged.
  if (mode == 2 || mode == 4) return;
  const int childMode = mode == 3 ? 4 : mode;
  for (int i = numChildren() - 1; i >= 0; --i) {
    // A child's setDesignMode may shrink the list during the loop, so the index is checked again
    // before use.
    if (i >= numChildren()) continue;
    if (auto child = std::dynamic_pointer_cast<UIComponent>(getChildAt(i)))
      child->setDesignMode(childMode);
  }
}

void Container::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  auto& g = graphics();
  g.clear();
  const bool fill = background();
  const bool line = border();
  if (fill || line) {
    double w = borderSize();
    // Without a border, the outline is one unit wide in the fill's own colour and alpha, so it
    // does not show as a separate line.
    if (!line) {
      w = 1;
      lc = fc;
      la = fa;
    }
    if (fill) g.beginFill(fc, fa);
    const Value corner = cornerRadius();
    LineStyle style;
    style.thickness = w;
    style.color = lc;
    style.alpha = la;
    style.pixelHinting = true;
    style.caps = CapsStyle::None;
    // Only a single positive number rounds the joints; a list of radii keeps mitred ones.
    style.joints =
        corner.isNumber() && corner.toNumber() > 0 ? JointStyle::Round : JointStyle::Miter;
    g.lineStyle(style);
    // A stroke is centred on its path, so the path is moved in by half the thickness. With a width
    // of 100 and a thickness of 4 it runs from 2 to 98, and the stroke covers 0 to 100.
    const double o = std::floor(w / 2);
    const auto r = cornerRadii(corner);
    // The size is held at 0 or more for a container smaller than its border.
    g.drawRoundRectComplex(o, o, std::max(0.0, width() - w), std::max(0.0, height() - w), r[0],
                           r[1], r[2], r[3]);
    g.endFill();
  }
  const int mode = designMode();
  if (mode == 2 || mode == 3) setDesignModeFilters();
}

// --- Value binding, store data and printing ---

bool Container::complex() const { return complexSet_ ? UIComponent::complex() : true; }

// Any call, even with false, ends the default of true.
void Container::setComplex(bool on) {
  UIComponent::setComplex(on);
  complexSet_ = true;
}

std::shared_ptr<ArrayList> Container::propertyList() const {
  // x, y, width, height, complex on; value, valueField off; enabled, visible on; reg off;
  // printVisible on; required, validateTip, click, change off; title, titleColor and the
  // print page size on.
  auto list = UIProperties::basic(true, true, true, true, true, false, false, true, true, false,
                                  true, false, false, false, false, true, true, true, true);
  list->addAll(Value(UIProperties::skin()));
  list->addAll(Value(UIProperties::layOut()));
  list->addAll(Value(UIProperties::verticalContainer()));
  list->addAll(Value(UIProperties::horizontalContainer()));
  return list;
}

void Container::print(const std::shared_ptr<platform::print::Print>& pJob) {
  // Prints the content layer, so the skin, pull label and scroll layer, which belong to the
  // container itself, are left out.
  _print(content, pJob);
}

void Container::_print(const std::shared_ptr<UIComponent>& view,
                       const std::shared_ptr<platform::print::Print>& job) {
  PagedPrint::print(view, job, kMaxPrintPages);
}

// A monotonic clock: use it for differences between two calls, not as a time of day.
double Container::getTime() { return platform::loop::MainLoop::monotonicNow(); }

namespace {
// Registers the class during static initialisation; no other code has to call it.
const platform::value::ClassRegistration registration{[] { return Container::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
