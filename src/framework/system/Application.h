#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/PageStack.h"
#include "framework/component/UIComponent.h"

namespace orvo::framework::system {

// One page stack: a line of navigation whose children are its pages, the first page at the
// bottom and the top page last. While the stack is in use exactly its top page is visible;
// covered pages are hidden, not destroyed, and keep their state until they are popped or the
// stack is closed. The stack is as large as the page-stack layer (Applications), has the
// default white background and is hidden when made; it lives in that layer from show() until
// close().
//
// A component reaches the stack that holds it through UIComponent::application(). The stack's
// name (the display object's name) is the title of the page it was opened with, or the text
// of a number from UidFactory::globa when that title is empty; names need not be unique.
//
// Pages are popped by back() (running a Page's beforeBack), or several at once by backTo and
// backToFirst (running none); a popped page is destroyed. The back key of the root pops the
// visible stack with current()->back() and leaves the key to the system when that answers
// false or no stack is visible.
class Application : public component::UIComponent, public component::PageStack {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.Application";

  // Hidden, in no layer, without pages.
  Application();
  ~Application() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // --- The stacks of the layer ---
  // The visible stack of the layer; null when none is visible or no layer exists.
  static std::shared_ptr<Application> current();
  // Opens a new stack holding `page` and makes it the visible one, hiding the others: the
  // stack is shown (see show()), named, then the page is pushed. A null page opens nothing
  // and answers null (with a trace line).
  static std::shared_ptr<Application> open(const std::shared_ptr<component::UIComponent>& page);
  // Removes and destroys every stack of the layer, from the top one down; no beforeBack runs.
  static void closeAll();
  // The first stack of the layer (from the bottom) named `title`, or null.
  static std::shared_ptr<Application> getApp(std::u16string_view title);

  // --- This stack ---
  // Pushes `page`: a visible page first hides every visible page of the stack (a page pushed
  // while hidden leaves the one below it shown); it is given the stack's width and height,
  // added on top and refreshed there, so that it can reach its stack and the screen size
  // while it builds itself. A null page changes nothing (a trace line).
  void addPage(const std::shared_ptr<component::UIComponent>& page);
  // Pops the top page: it is taken out of the stack, a Page's beforeBack handler runs (with
  // the page as its argument when it takes one), the page is destroyed and the page now on
  // top is made visible. With one page or none nothing changes and the answer is false. An
  // error raised by beforeBack reaches the caller once the pop is complete.
  bool back();
  // With more than one page, destroys every page above the first, from the top down, and
  // shows the first. No beforeBack runs.
  void backToFirst();
  // With more than index + 1 pages, destroys every page above position index (0 is the
  // first page), from the top down, and shows the page at index; otherwise, and for a
  // negative index, nothing changes. No beforeBack runs.
  void backTo(int index);
  // Removes the stack from the layer and destroys it with all its pages. No beforeBack runs
  // and no other stack becomes visible.
  void close();
  // The top page; null for an empty stack.
  std::shared_ptr<component::UIComponent> getLastChild() const;
  // Makes this the visible stack: nothing when it is visible already; a stack that is not in
  // the layer becomes visible, refreshes and is added on top (hiding every other stack); a
  // hidden stack of the layer becomes the only visible one, keeping its place. Without a
  // layer nothing happens (a trace line).
  void show();

  // Takes the layer's width and height, draws the background and gives every page the
  // stack's size.
  void refresh() override;
  // The base size change; when the size changed, every page gets the stack's size. Answers
  // whether it changed.
  bool sizeChange(double w, double h) override;

 private:
  // Destroys the pages above position `keep` from the top down and shows the page at `keep`.
  void popAbove(int keep);
  void sizePages();
  std::shared_ptr<Application> self();
};

}  // namespace orvo::framework::system
