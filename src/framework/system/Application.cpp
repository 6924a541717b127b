/*
 * Keeps a stack of pages in which the top page is the one shown, and offers it to C++ and to
 * dynamic code. open creates a stack, shows it through the Applications layer, then pushes the
 * first page; addPage covers pages, while back and popAbove remove them and uncover the one below.
 * The child list is the stack itself, with position 0 as the first page, so no separate list has
 * to be kept in step. Size flows from the layer to the stack in refresh and on to the pages in
 * sizePages.
 */
#include "framework/system/Application.h"

#include <exception>
#include <functional>
#include <span>
#include <vector>

#include "framework/component/Page.h"
#include "framework/system/Applications.h"
#include "framework/tools/UidFactory.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::system {

using component::UIComponent;
using platform::debug::Trace;
using platform::value::Value;

Application::Application() { setVisible(false); }

Application::~Application() = default;

std::u16string Application::classPath() const { return std::u16string(kClassPath); }

// Needs the stack to be owned by a shared_ptr already; shared_from_this throws std::bad_weak_ptr
// otherwise, for instance inside the constructor.
std::shared_ptr<Application> Application::self() {
  return std::dynamic_pointer_cast<Application>(shared_from_this());
}

// --- The stacks of the layer ---

std::shared_ptr<Application> Application::current() {
  const Applications* layer = Applications::current();
  return layer ? layer->currentApp() : nullptr;
}

std::shared_ptr<Application> Application::open(const std::shared_ptr<UIComponent>& page) {
  if (!page) {
    Trace::write(u"Application.open: no page to open");
    return nullptr;
  }
  auto app = std::make_shared<Application>();
  // Shown before the page is pushed, because show gives the stack the layer's size and addPage
  // copies that size to the page. Without a layer show only traces, and the stack is still
  // returned with its page but stays hidden.
  app->show();
  const std::u16string& title = page->title();
  // Named before addPage, so the name is in place when the page's refresh runs.
  app->setName(title.empty() ? Value(tools::UidFactory::globa.auid()).toString() : title);
  app->addPage(page);
  return app;
}

void Application::closeAll() {
  Applications* layer = Applications::current();
  if (!layer) return;
  // Count and top are read anew on each pass, because closing a stack can change the layer. With
  // three children, a stack that closes leaves two and the check below does nothing; if the count
  // is still 3 with the same child on top, that child is removed by hand, so the loop cannot stall
  // on it.
  while (layer->numChildren() > 0) {
    const int count = layer->numChildren();
    auto top = layer->getChildAt(count - 1);
    if (auto app = std::dynamic_pointer_cast<Application>(top)) app->close();
    // Anything else in the layer, or a stack that did not leave it, is taken out as it is.
    if (layer->numChildren() == count && layer->getChildAt(count - 1) == top)
      layer->removeChildAt(count - 1);
  }
}

std::shared_ptr<Application> Application::getApp(std::u16string_view title) {
  const Applications* layer = Applications::current();
  if (!layer) return nullptr;
  // Names may repeat; the lowest stack with the name wins, whether it is visible or not.
  for (int i = 0; i < layer->numChildren(); ++i) {
    auto app = std::dynamic_pointer_cast<Application>(layer->getChildAt(i));
    if (app && app->name() == title) return app;
  }
  return nullptr;
}

// --- This stack ---

void Application::addPage(const std::shared_ptr<UIComponent>& page) {
  if (!page) {
    Trace::write(u"Application.addPage: no page to push");
    return;
  }
  // Skipping the page itself matters when it is already a child of this stack: it would otherwise
  // be hidden by its own push.
  if (page->visible()) {
    for (const auto& child : children())
      if (child.get() != page.get() && child->visible()) child->setVisible(false);
  }
  // Sized before it is added and refreshed last, so that the page's refresh works with its final
  // size and parent.
  page->setWidth(width());
  page->setHeight(height());
  addChild(page);
  page->refresh();
}

bool Application::back() {
  if (numChildren() <= 1) return false;
  // The local pointer keeps the page alive between its removal and destory, so the beforeBack
  // handler still gets an intact page although the stack no longer lists it.
  auto top = std::dynamic_pointer_cast<UIComponent>(removeChildAt(numChildren() - 1));
  std::exception_ptr failure;
  if (auto* page = dynamic_cast<component::Page*>(top.get())) {
    // The pop completes whatever the handler does, so the stack never shows no page.
    try {
      page->executeEvent(page->beforeBack());
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (top) top->destory();
  // The count is checked again because the handler may have changed the stack. If it pushed a
  // page, that page is now the top one and is shown; if it emptied the stack, there is nothing to
  // show.
  if (numChildren() > 0) getChildAt(numChildren() - 1)->setVisible(true);
  if (failure) std::rethrow_exception(failure);
  return true;
}

void Application::backToFirst() { popAbove(0); }

void Application::backTo(int index) {
  // popAbove(-1) would remove every page and then ask for a child at position -1.
  if (index < 0) return;
  popAbove(index);
}

// With four pages and keep 1, positions 3 and 2 are destroyed in that order and position 1 is
// shown. If keep is the top position or beyond it, nothing is touched, not even visibility.
void Application::popAbove(int keep) {
  if (numChildren() <= keep + 1) return;
  while (numChildren() > keep + 1) {
    auto top = removeChildAt(numChildren() - 1);
    if (auto page = std::dynamic_pointer_cast<UIComponent>(top)) page->destory();
  }
  getChildAt(keep)->setVisible(true);
}

void Application::close() {
  // Held while it is taken apart: the layer may own the last reference.
  auto keep = shared_from_this();
  // Taken out of the layer before destory, so the layer no longer lists the stack while its pages
  // are being destroyed.
  if (Applications* layer = Applications::current()) layer->close(*this);
  destory();
}

std::shared_ptr<UIComponent> Application::getLastChild() const {
  if (numChildren() == 0) return nullptr;
  return std::dynamic_pointer_cast<UIComponent>(getChildAt(numChildren() - 1));
}

void Application::show() {
  if (visible()) return;
  Applications* layer = Applications::current();
  if (!layer) {
    Trace::write(u"Application.show: no page-stack layer");
    return;
  }
  if (parent() != layer) {
    // Made visible before it is added, because Applications::add hides the other stacks only for a
    // stack that is already visible. The refresh in between gives it the layer's size before it
    // joins.
    setVisible(true);
    refresh();
    layer->add(self());
  } else {
    layer->show(*this);
  }
}

void Application::refresh() {
  // The size comes from the current layer rather than from the parent, since show calls this
  // before the stack has one. Without a layer the stack keeps its own size.
  if (const Applications* layer = Applications::current()) {
    setWidth(layer->width());
    setHeight(layer->height());
  }
  UIComponent::refresh();
  sizePages();
}

bool Application::sizeChange(double w, double h) {
  // Stopping when nothing changed spares the pages a needless pass.
  if (!UIComponent::sizeChange(w, h)) return false;
  sizePages();
  return true;
}

void Application::sizePages() {
  // A copy: a page's size change runs screen code.
  const auto pages = children();
  for (const auto& child : pages) {
    if (auto page = std::dynamic_pointer_cast<UIComponent>(child))
      page->sizeChange(width(), height());
  }
}

// --- The class for dynamic code ---

namespace {

using Args = std::span<const Value>;

// A missing argument reads as a default Value, so the methods below need not check how many they
// were given.
Value arg(Args a, size_t i) { return i < a.size() ? a[i] : Value(); }

// Adapts a function on Application to the registry's form, which passes a plain Instance. On an
// object of another class the body is not run and the answer is null.
platform::value::Method method(int arity, std::function<Value(Application&, Args)> body) {
  return {arity, [body = std::move(body)](platform::value::Instance& self, Args a) {
            auto* app = dynamic_cast<Application*>(&self);
            return app ? body(*app, a) : Value::null();
          }};
}

Value orNull(const std::shared_ptr<UIComponent>& c) { return c ? Value(c) : Value::null(); }

}  // namespace

// Describes the class to the registry, so dynamic code can create stacks and call them by name.
// Statics and methods forward to the C++ functions of the same names; those without a result
// answer a default Value.
platform::value::ClassInfo Application::classInfo() {
  using platform::value::makeFunction;
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Application>(); };
  c.statics[u"open"] =
      makeFunction([](Value page) { return orNull(open(page.as<UIComponent>())); });
  c.statics[u"closeAll"] = makeFunction([] { closeAll(); });
  c.statics[u"getApp"] = makeFunction([](Value title) { return orNull(getApp(title.toString())); });
  auto& m = c.methods;
  m[u"addPage"] = method(1, [](Application& app, Args a) {
    app.addPage(arg(a, 0).as<UIComponent>());
    return Value();
  });
  m[u"back"] = method(0, [](Application& app, Args) { return Value(app.back()); });
  m[u"backToFirst"] = method(0, [](Application& app, Args) {
    app.backToFirst();
    return Value();
  });
  m[u"backTo"] = method(1, [](Application& app, Args a) {
    app.backTo(arg(a, 0).toInt32());
    return Value();
  });
  m[u"close"] = method(0, [](Application& app, Args) {
    // close holds its own reference while it runs, and app is not used after it returns.
    app.close();
    return Value();
  });
  m[u"show"] = method(0, [](Application& app, Args) {
    app.show();
    return Value();
  });
  m[u"getLastChild"] = method(0, [](Application& app, Args) { return orNull(app.getLastChild()); });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Application::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::system
