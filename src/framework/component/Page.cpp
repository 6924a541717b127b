/*
 * Stacks a top bar, a middle and a bottom bar, with the middle taking the height that the bars
 * leave. The part fields hold descriptions, which a refresh turns into components once; the layout
 * then sizes and places them. The middle joins the page only during the layout, because its height
 * depends on the finished bars. Destroying the page drops the built parts, so a later refresh
 * makes them anew.
 */
#include "framework/component/Page.h"

#include <functional>

#include "framework/component/ComponentPart.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/PageTop.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::ClassRegistry;
using platform::value::Value;
using system::Theme;

namespace {

// The registered class when there is one, else its path as text, so a page can be constructed
// before the bar's class is registered.
Value defaultTop() {
  if (auto c = ClassRegistry::global().find(PageTop::kClassPath)) return Value(c);
  return Value(PageTop::kClassPath);
}

// A part or handler field by name: the field as it is, set as given, reset to `initial`.
PropertyAccessors::Accessor field(Value Page::*member, std::function<Value()> initial) {
  auto get = [member](const UIComponent& c) { return static_cast<const Page&>(c).*member; };
  return {get, [member](UIComponent& c, const Value& v) { static_cast<Page&>(c).*member = v; }, get,
          [member, initial](UIComponent& c) { static_cast<Page&>(c).*member = initial(); }};
}

}  // namespace

Page::Page() : pageTop_(defaultTop()) {
  setBackground(true);
  setBackgroundColor(Theme::systemBackgroundColor);
}

Page::~Page() = default;

std::u16string Page::classPath() const { return std::u16string(kClassPath); }

void Page::refresh() {
  UIComponent::refresh();
  // Not added as a child yet: a missing parent is how layout recognizes a middle that still needs
  // its first size and refresh.
  if (!pageMiddleUI_) pageMiddleUI_ = ComponentPart::make(pageMiddle_, u"Page.pageMiddle");
  if (!pageTopUI_) {
    pageTopUI_ = ComponentPart::make(pageTop_, u"Page.pageTop");
    if (pageTopUI_) {
      // The top part may be a component of another class, and only a PageTop takes the title
      // click. Click and title are both set before the bar's first refresh.
      if (auto* bar = dynamic_cast<PageTop*>(pageTopUI_.get())) bar->setTitleClick(titleClick_);
      pageTopUI_->setTitle(title());
      addChild(pageTopUI_);
      pageTopUI_->refresh();
    }
  }
  if (!pageBottomUI_) {
    pageBottomUI_ = ComponentPart::make(pageBottom_, u"Page.pageBottom");
    if (pageBottomUI_) {
      addChild(pageBottomUI_);
      pageBottomUI_->refresh();
    }
  }
  layout();
}

void Page::layout() {
  const double w = width();
  double left = height();
  if (pageTopUI_) {
    pageTopUI_->sizeChange(w, pageTopUI_->height());
    left -= pageTopUI_->height();
  }
  if (pageBottomUI_) {
    const double bw = pageBottomUI_->width();
    // The bar is scaled to the page's width in proportion: one of 750 by 100 on a page 375 wide
    // becomes 50 high.
    const double bh = pageBottomUI_->height();
    // A bar without width has no proportions to keep: it keeps its height.
    pageBottomUI_->sizeChange(w, bw > 0 ? bh * w / bw : bh);
    pageBottomUI_->setY(height() - pageBottomUI_->height());
    // A hidden bar (a screen may hide it for one of its tabs) leaves its room to the middle.
    if (pageBottomUI_->visible()) left -= pageBottomUI_->height();
  }
  if (pageMiddleUI_) {
    // On the first layout the middle goes in at index 0, ahead of the bars, and gets its size
    // before it refreshes. Later layouts only resize it. On a page 1000 high with bars of 80 and
    // 100 it is 820 high and sits at y 80.
    if (!pageMiddleUI_->parent()) {
      addChildAt(pageMiddleUI_, 0);
      pageMiddleUI_->setWidth(w);
      pageMiddleUI_->setHeight(left);
      pageMiddleUI_->refresh();
    } else {
      pageMiddleUI_->sizeChange(w, left);
    }
    pageMiddleUI_->setY(pageTopUI_ ? pageTopUI_->height() : 0);
  }
}

bool Page::sizeChange(double w, double h) {
  // When the base reports false, the parts stay as they were placed.
  if (!UIComponent::sizeChange(w, h)) return false;
  layout();
  return true;
}

void Page::destory() {
  UIComponent::destory();
  pageTopUI_.reset();
  pageMiddleUI_.reset();
  pageBottomUI_.reset();
}

// --- Properties and class ---

const PropertyAccessors& Page::accessors() const {
  static const PropertyAccessors t = [] {
    PropertyAccessors table = ComponentProperties::table();
    auto none = [] { return Value::null(); };
    // Setting a part by name only stores it. Refresh tests the built component, so a part already
    // made stays in use until destory.
    table.add(u"pageTop", field(&Page::pageTop_, defaultTop));
    table.add(u"pageMiddle", field(&Page::pageMiddle_, none));
    table.add(u"pageBottom", field(&Page::pageBottom_, none));
    table.add(u"titleClick", field(&Page::titleClick_, none));
    table.add(u"beforeBack", field(&Page::beforeBack_, none));
    return table;
  }();
  return t;
}

platform::value::ClassInfo Page::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Page>(); };
  c.methods[u"layout"] = {0, [](platform::value::Instance& self, std::span<const Value>) {
                            // Called on an instance that is not a Page, this does nothing; the
                            // result is the same empty value either way.
                            if (auto* p = dynamic_cast<Page*>(&self)) p->layout();
                            return Value();
                          }};
  return c;
}

namespace {
// The constructor runs during static initialization, so the class needs no explicit registration
// call.
const platform::value::ClassRegistration registration{[] { return Page::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
