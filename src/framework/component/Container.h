#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/LayoutContainer.h"
#include "framework/component/UIComponent.h"
#include "platform/display/Point.h"

namespace orvo::platform::display {
class Graphics;
}

namespace orvo::platform::print {
class Print;
}

namespace orvo::framework::component {

class Content;
class Image;
class Label;
class Scroll;
class ScrollGesture;
class ContainerProperties;
class ContainerMethods;

// The component that holds other components. Its children live in an inner layer, the
// content layer (Content), which the container clips to its display area (its size less the
// four paddings) and shifts to show the scroll position. Every child operation is redirected
// to that layer, so the container's own display list stays free for its decoration, bottom
// to top: the background picture, the pull label, the content layer, the scroll bar, then
// overlays added with addChildToSuper.
//
// Touch scrolling: with verticalScrollEnabled or horizontalScrollEnabled on, a press, moves
// and a release (the "begin" slots of mouseDown, mouseMove, mouseUp and releaseOutside) drag
// the content, then it flings, springs back from an overshoot and comes to rest, running
// scrollComplete. Only the layer's clip rectangle changes while it moves; the children's
// input is off from the moment a drag becomes a scroll until the scroll comes to rest, so a
// drag never presses the button under the finger (ScrollGesture).
//
// Pull-to-refresh: when scrollRefresh is set before a refresh, a pull label (a Label under
// the content layer) is made; a release past a pull threshold runs scrollRefresh with
// (container, true) after a pull down and (container, false) after a pull up. The label's
// texts are set without a value change, so pulling never runs the container's change
// handler. A background picture (an Image filling the container, clipped) is made at the
// first refresh that finds backgroundImage set.
//
// Value binding and store data: the container is complex while unset (its value is the
// record of its descendants) and its store data keeps its children; only the children of
// the content layer count, never the decoration.
//
// Positions and sizes are in the container's pixels; scroll positions in content pixels
// (0 shows the first row), outside [0, maximum] only during an overshoot.
class Container : public UIComponent, public LayoutContainer {
 public:
  using DisplayObject = platform::display::DisplayObject;
  using Point = platform::display::Point;

  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Container";
  // The width and height of a container whose size is unset.
  static constexpr double kDefaultSize = 400;

  // The one piece of input state shared between components: while false, a press starts no
  // scroll in any container (a press still stops a running fling). A component that owns
  // the finger (the swipe viewer) clears it in its own press handler, which runs before the
  // containers' because the press reaches the innermost component first, and sets it back
  // at its release.
  static bool canScroll;

  // Registers the scrolling handlers, makes the content layer (1 by 1, background alpha 0)
  // and the scroll bar above it.
  Container();
  ~Container() override;

  std::u16string classPath() const override;
  // Registered with its base path UIComponent; adds the child operations, layout and scroll
  // operations and the scrolling hooks ("beginScrollDown", "beginScrollMove",
  // "beginScrollUp").
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- Defaults that differ from the base ---
  // 400 by 400 while unset.
  double width() const override;
  double height() const override;
  void setWidth(double w) override;
  void setHeight(double h) override;
  // 0 while unset; NaN unsets.
  double backgroundAlpha() const override;
  void setBackgroundAlpha(double a) override;

  // --- Paddings between the edges and the display area; 0 while unset, NaN unsets ---
  double top() const { return top_.value_or(0); }
  void setTop(double v);
  double bottom() const { return bottom_.value_or(0); }
  void setBottom(double v);
  double left() const { return left_.value_or(0); }
  void setLeft(double v);
  double right() const { return right_.value_or(0); }
  void setRight(double v);
  // width - left - right and height - top - bottom (the border is not subtracted).
  double displayAreaWidth() const;
  double displayAreaHeight() const;

  // --- Scrolling state ---
  bool verticalScrollEnabled() const { return verticalScrollEnabled_; }
  void setVerticalScrollEnabled(bool on) { verticalScrollEnabled_ = on; }
  bool horizontalScrollEnabled() const { return horizontalScrollEnabled_; }
  void setHorizontalScrollEnabled(bool on) { horizontalScrollEnabled_ = on; }
  double verticalScrollPosition() const { return verticalScrollPosition_; }
  double horizontalScrollPosition() const { return horizontalScrollPosition_; }
  // Content layer height less display area height, width less width; from the last extent
  // computation or updateScroll.
  double verticalMaxScrollPosition() const { return verticalMaxScrollPosition_; }
  double horizontalMaxScrollPosition() const { return horizontalMaxScrollPosition_; }
  // The size that shows every child without scrolling; NaN until the first extent
  // computation.
  double realWidth() const { return realWidth_; }
  double realHeight() const { return realHeight_; }
  // Whether the scroll bar may show.
  bool scrollVisible() const { return scrollVisible_; }
  void setScrollVisible(bool on) { scrollVisible_ = on; }
  // Stores each axis: clamped into [0, maximum] when its maximum is above 0, else 0; then
  // updateScroll(false), which hides the bar. For scrolling by code.
  void positionChange(double horizontalposition, double verticalposition);

  // --- Handler values (run with the container first) ---
  // Run with (container) when a scroll comes to rest.
  const Value& scrollComplete() const { return scrollComplete_; }
  void setScrollComplete(const Value& h) { scrollComplete_ = h.isNullish() ? Value::null() : h; }
  // Run with (container, true) after a release past the pull-down threshold and with
  // (container, false) past the pull-up one. Setting it before a refresh makes the pull
  // label.
  const Value& scrollRefresh() const { return scrollRefresh_; }
  void setScrollRefresh(const Value& h) { scrollRefresh_ = h.isNullish() ? Value::null() : h; }
  // The pull label; null until a refresh made it.
  const std::shared_ptr<Label>& scrollRefreshUI() const { return scrollRefreshUI_; }
  // The first text of the pull label, which also fixes its width.
  static constexpr std::u16string_view kPullLabelText = u"    下拉刷新    ";
  static constexpr uint32_t kPullLabelColor = 0x909090;
  // The pull label's texts: "下拉刷新", "上拉加载", "松开刷新", "松开加载".
  const std::u16string& pullDown() const { return pullDown_; }
  void setPullDown(std::u16string t) { pullDown_ = std::move(t); }
  const std::u16string& pullUp() const { return pullUp_; }
  void setPullUp(std::u16string t) { pullUp_ = std::move(t); }
  const std::u16string& pullDownComplete() const { return pullDownComplete_; }
  void setPullDownComplete(std::u16string t) { pullDownComplete_ = std::move(t); }
  const std::u16string& pullUpComplete() const { return pullUpComplete_; }
  void setPullUpComplete(std::u16string t) { pullUpComplete_ = std::move(t); }
  // The end of a scroll: scrollComplete, then, when the pull label shows, it hides and the
  // refresh its text calls for runs. Public so that code that scrolls by itself can end its
  // scroll the same way.
  void SCROLL_COMPLETE();

  // --- Background picture and printing ---
  // Path of a picture placed under everything else; null or "" for none. The picture is
  // made at the first refresh that finds a path and no picture.
  const std::optional<std::u16string>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::optional<std::u16string> path) {
    backgroundImage_ = std::move(path);
  }
  // The page size offered for printing; the container's width / height while unset (NaN
  // unsets).
  double printPageWidth() const;
  void setPrintPageWidth(double w);
  double printPageHeight() const;
  void setPrintPageHeight(double h);

  // --- The child list: the content layer's ---
  int numChildren() const override;
  // addChildAt(child, numChildren) through the overridable addChildAt; a child already in
  // the layer moves to the end.
  std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child) override;
  // Inserts a component at index (0 <= index <= numChildren), then calculateWH() and
  // updateScroll(false). Anything else (null included) raises the illegal-operation error
  // "只能添加UIComponent类型的对象" and changes nothing.
  std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child,
                                            int index) override;
  // removeChildAt(getChildIndex(child)) through the overridable removeChildAt. An object
  // that is not a child raises std::out_of_range before any removal runs.
  std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child) override;
  // Removes and answers the child at index (std::out_of_range outside the list); unless the
  // container is torn down, then calculateWH() and updateScroll(false).
  std::shared_ptr<DisplayObject> removeChildAt(int index) override;
  // Removes the children from beginIndex to endIndex, both included; an end beyond the last
  // child means the last. Nothing on an empty list; a begin outside the list raises
  // std::out_of_range. Re-measures as removeChildAt does.
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;
  std::shared_ptr<DisplayObject> getChildAt(int index) const override;
  std::shared_ptr<DisplayObject> getChildByName(std::u16string_view name) const override;
  // The layer's index; for an object that is not a child, the error goes to the debug trace
  // and the answer is -1.
  int getChildIndex(const DisplayObject* child) const override;
  // The layer's; nothing is re-measured.
  void setChildIndex(const DisplayObject* child, int index) override;
  void swapChildrenAt(int index1, int index2) override;
  // The layer's swap at the two indices, not through the overridable swapChildrenAt.
  void swapChildren(const DisplayObject* child1, const DisplayObject* child2) override;
  // True for the layer's descendants.
  bool contains(const DisplayObject* object) const override;

  // --- The container's own list ---
  const std::shared_ptr<Content>& getContent() const { return content; }
  // A global point in the content layer's coordinates (the scroll offset included).
  Point globalToContent(Point global) const;
  // Adds a component as an overlay: in the container's own list, neither clipped, scrolled
  // nor counted. The index counts in the own list (background picture, pull label, layer,
  // bar, overlays).
  void addChildToSuper(const std::shared_ptr<UIComponent>& ui);
  void addChildAtToSuper(const std::shared_ptr<UIComponent>& ui, int index);
  // The container's own drawing surface, the one its skin is drawn on.
  platform::display::Graphics& superGraphics();
  // The content layer's clip rectangle, not the container's own (these hide the display
  // object's).
  const std::optional<Rectangle>& scrollRect() const;
  void setScrollRect(const std::optional<Rectangle>& r);

  // --- Layout ---
  // Centres the pull label, places the layer at the paddings (inside the border), measures
  // and clips, sizes the background picture. Runs at refresh, at every size change and when
  // a child (or an overlay) changes its size.
  void layout() override;
  // The content extent: realWidth / realHeight, the layer's size (at least the display
  // area), both maxima, and both positions clamped into range.
  virtual void calculateWH();
  // Recomputes both maxima, sets the layer's clip to the scroll positions as they are and
  // sizes the bar; v true redraws and shows the bar (when scrollVisible), false hides it.
  void updateScroll(bool v = false);
  void calculateWHAndUpdateScroll();
  // sizeChange to (width, realHeight): as tall as the children.
  virtual void toRealHealHeight();

  // --- Life cycle ---
  // Skin, layer refresh, pull label and background picture when asked for and not made yet,
  // then layout().
  void refresh() override;
  // The base's; when the size changed, layout(). Answers whether it changed.
  bool sizeChange(double w, double h) override;
  // Marks the container torn down (removals stop re-measuring, for good), stops a running
  // scroll, then the base teardown: its children are removed last to first and torn down.
  void destory() override;
  // The own mode as the base; then the children, last to first: modes 0 and 1 are copied,
  // mode 3 gives them 4, modes 2 and 4 leave them alone.
  void setDesignMode(int mode) override;

  // --- Value binding, store data and printing ---
  // On while unset: the container's value is the record of its descendants.
  bool complex() const override;
  void setComplex(bool on) override;
  // Store data keeps the children.
  bool storeChildren() const override { return true; }
  // The basic descriptors (position, size, complex, enabled, visible, printVisible, title,
  // titleColor, print page size), the skin, the four paddings and both scroll groups.
  std::shared_ptr<ArrayList> propertyList() const override;
  // Prints the content layer: _print(content, pJob).
  void print(const std::shared_ptr<platform::print::Print>& pJob = nullptr) override;
  // With a job: view goes on it as one page (an error shows as an alert). Without: a new
  // job (the alert "打印机无法启动!" when it cannot start), the view unclipped between
  // beginPrint and endPrint and cut into pages of its printPageWidth by printPageHeight
  // (its own size when it offers none; at most kMaxPrintPages), the job sent and the
  // view's clip put back. Errors while paging go to the debug trace.
  void _print(const std::shared_ptr<UIComponent>& view,
              const std::shared_ptr<platform::print::Print>& job = nullptr);
  static constexpr int kMaxPrintPages = 1000;

  // The current time in milliseconds (monotonic).
  static double getTime();

 protected:
  // Store v clamped into [0, maximum] (NaN counts as below 0); true when it was clamped.
  bool setVerticalScrollPosition(double v);
  bool setHorizontalScrollPosition(double v);

  // The container's skin: fill and outline as the base, without line caps, with round joints
  // only for a positive numeric corner radius.
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;

  // For subclasses that place their children: inserts a component into the layer (the
  // illegal-operation error for anything else) without measuring; answers it.
  std::shared_ptr<DisplayObject> insertChild(std::shared_ptr<DisplayObject> child, int index);
  // Removes the layer's children from beginIndex to endIndex (clamped to the last), without
  // measuring; nothing on an empty list, std::out_of_range for a begin outside the list.
  void removeContentRange(int beginIndex, int endIndex);
  // The layer's index of a child that the layer holds, else -1 (no trace).
  int indexInContent(const DisplayObject* child) const;

  // The content layer, made in the constructor.
  std::shared_ptr<Content> content;
  // The scroll bar overlay, made in the constructor.
  std::shared_ptr<Scroll> scroll;
  // Set by destory(), never cleared: removals skip re-measuring.
  bool invalidate = false;

 private:
  friend class ScrollGesture;
  friend class ContainerProperties;
  friend class ContainerMethods;

  void buildPullLabel();
  void buildBackgroundPicture();

  std::optional<double> top_, bottom_, left_, right_;
  bool widthSet_ = false;
  bool heightSet_ = false;
  bool backgroundAlphaSet_ = false;
  bool complexSet_ = false;
  bool verticalScrollEnabled_ = false;
  bool horizontalScrollEnabled_ = false;
  double verticalScrollPosition_ = 0;
  double horizontalScrollPosition_ = 0;
  double verticalMaxScrollPosition_ = 0;
  double horizontalMaxScrollPosition_ = 0;
  double realWidth_;
  double realHeight_;
  bool scrollVisible_ = true;
  std::optional<std::u16string> backgroundImage_;
  std::optional<double> printPageWidth_, printPageHeight_;
  Value scrollComplete_ = Value::null();
  Value scrollRefresh_ = Value::null();
  std::shared_ptr<Label> scrollRefreshUI_;
  std::shared_ptr<Image> backgroundPicture_;
  std::u16string pullDown_;
  std::u16string pullUp_;
  std::u16string pullDownComplete_;
  std::u16string pullUpComplete_;
  std::unique_ptr<ScrollGesture> gesture_;
};

}  // namespace orvo::framework::component
