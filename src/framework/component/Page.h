#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {

// The frame of a screen: a title bar at the top (pageTop, a PageTop unless set otherwise),
// a middle part that takes the height left over (pageMiddle) and an optional bottom bar
// (pageBottom). Each part is given as a component instance, a class or a class path (see
// ComponentPart) and built once, at the first refresh that finds it set and not yet built;
// later refreshes only lay out again. The frame never scrolls; a scrolling middle part does.
//
// Screens derive from Page and set title, the parts and the handlers in their constructor or
// in their own refresh() before calling the page's. A page stack (Application) sizes the page
// to itself, refreshes it after pushing it and runs beforeBack when it pops it.
//
// The background is on in Theme::systemBackgroundColor (taken when the page is made). Sizes
// are the page's pixels.
class Page : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Page";

  Page();
  ~Page() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- Parts to build (instance, class or class path; null or "" for none) ---
  // The PageTop class by default.
  const Value& pageTop() const { return pageTop_; }
  void setPageTop(Value part) { pageTop_ = std::move(part); }
  const Value& pageMiddle() const { return pageMiddle_; }
  void setPageMiddle(Value part) { pageMiddle_ = std::move(part); }
  const Value& pageBottom() const { return pageBottom_; }
  void setPageBottom(Value part) { pageBottom_ = std::move(part); }

  // --- Handler values ---
  // Handed to a PageTop title bar when it is built: runs on taps on segmented titles.
  const Value& titleClick() const { return titleClick_; }
  void setTitleClick(Value handler) { titleClick_ = std::move(handler); }
  // Run by the page stack when the page is popped by back(): after the page has left the
  // stack and before it is torn down, with the page as argument when it takes one.
  const Value& beforeBack() const { return beforeBack_; }
  void setBeforeBack(Value handler) { beforeBack_ = std::move(handler); }

  // --- The built parts; null until built ---
  const std::shared_ptr<UIComponent>& pageTopUI() const { return pageTopUI_; }
  const std::shared_ptr<UIComponent>& pageMiddleUI() const { return pageMiddleUI_; }
  const std::shared_ptr<UIComponent>& pageBottomUI() const { return pageBottomUI_; }
  const std::shared_ptr<UIComponent>& getPageMiddleUI() const { return pageMiddleUI_; }

  // The skin; then the middle part is built (not added yet), the title bar is built, given
  // titleClick (a PageTop) and the page's title, added and refreshed, the bottom bar is built,
  // added and refreshed; then layout().
  void refresh() override;
  // The title bar spans the width at its own height at the top; the bottom bar spans the
  // width with its height scaled by the same factor as its width (a bar of width 0 keeps its
  // height) and sits on the bottom edge; the middle part fills the height between them. The
  // middle part is added under both bars, sized and refreshed the first time, so that its
  // first refresh sees its final size; later it only gets sizeChange.
  virtual void layout();
  // The base size change; when the size changed, layout(). Answers whether it changed.
  bool sizeChange(double w, double h) override;
  // The base teardown; the built parts are forgotten with the children.
  void destory() override;

 private:
  Value pageTop_;
  Value pageMiddle_ = Value::null();
  Value pageBottom_ = Value::null();
  Value titleClick_ = Value::null();
  Value beforeBack_ = Value::null();
  std::shared_ptr<UIComponent> pageTopUI_;
  std::shared_ptr<UIComponent> pageMiddleUI_;
  std::shared_ptr<UIComponent> pageBottomUI_;
};

}  // namespace orvo::framework::component
