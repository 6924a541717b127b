/*
 * Checks the page stacks and the layer that holds them. A stack is opened with a first page,
 * further pages are pushed onto it, and back, backTo, backToFirst or close take pages off again.
 * Logged pages write their refresh, beforeBack and destory calls into a shared list, so the tests
 * can compare the order of events as well as the final state. A PageScene supplies the layer and
 * has to exist before a stack can become current; only one layer may exist at a time.
 */
#include "framework/system/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PageScene.h"
#include "framework/system/Applications.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Utf.h"

namespace orvo::framework::page::test {
namespace {

using component::UIComponent;
using platform::value::Value;
using system::Application;
using system::Applications;
using Strings = std::vector<std::string>;

// A stack opened with page 0 and pushed pages 1 .. n-1, each a LoggedPage titled by its index.
struct Stack {
  // Declared first and so destroyed last, because every page is given a pointer to it. The scene
  // likewise comes before the pages and the stack, which are released while the layer still
  // exists.
  Strings log;
  PageScene scene;
  std::vector<std::shared_ptr<LoggedPage>> pages;
  std::shared_ptr<Application> app;

  explicit Stack(int n) {
    for (int i = 0; i < n; ++i) {
      pages.push_back(
          std::make_shared<LoggedPage>(platform::value::fromUtf8(std::to_string(i)), &log));
      if (i == 0)
        app = Application::open(pages[0]);
      else
        app->addPage(pages[i]);
    }
    // Drops the refresh entries made while the stack was built, so a test sees only what it causes
    // itself.
    log.clear();
  }

  // The titles of the pages in the stack, bottom first, with "*" on visible ones.
  std::string state() const {
    // Two pages with the upper one shown give "0 1* ", with a space after each page, the last
    // included.
    std::string out;
    for (int i = 0; i < app->numChildren(); ++i) {
      auto page = std::dynamic_pointer_cast<UIComponent>(app->getChildAt(i));
      out += utf8(page->title()) + (page->visible() ? "*" : "") + " ";
    }
    return out;
  }
};

TEST(Application, PushingShowsOnlyTheTopPageSizedToTheStackAndBuiltInIt) {
  Strings log;
  PageScene scene(600, 900);
  auto first = std::make_shared<LoggedPage>(u"首页", &log);
  auto app = Application::open(first);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->parent(), scene.layer.get());
  EXPECT_TRUE(app->visible());
  EXPECT_EQ(Application::current(), app);

  // The page builds itself while it sits in the stack, sized to it.
  auto second = std::make_shared<LoggedPage>(u"详情", &log);
  app->addPage(second);
  // These two values were recorded during the refresh itself, so they show that the parent and the
  // size were set before the page built itself.
  EXPECT_EQ(second->stackAtRefresh, app);
  EXPECT_EQ(second->widthAtRefresh, 600);
  EXPECT_EQ(second->width(), 600);
  EXPECT_EQ(second->height(), 900);
  EXPECT_FALSE(first->visible());
  EXPECT_TRUE(second->visible());
  EXPECT_EQ(app->getLastChild(), second);

  // A page pushed hidden leaves the one below it shown.
  auto hidden = std::make_shared<LoggedPage>(u"隐藏", &log);
  hidden->setVisible(false);
  app->addPage(hidden);
  EXPECT_TRUE(second->visible());
  EXPECT_EQ(app->getLastChild(), hidden);
  EXPECT_EQ(log, (Strings{"refresh 首页", "refresh 详情", "refresh 隐藏"}));
}

TEST(Application, BackRunsBeforeBackOnceOutOfTheStackBeforeTeardownAndShowsThePageBelow) {
  Stack s(2);
  EXPECT_TRUE(s.app->back());
  // One entry of each kind shows that the handler ran once, and their order that it came before
  // the teardown.
  EXPECT_EQ(s.log, (Strings{"beforeBack 1 out self", "destory 1"}));
  EXPECT_EQ(s.state(), "0* ");
  // One page left: nothing changes, the key goes to the system.
  EXPECT_FALSE(s.app->back());
  EXPECT_EQ(s.state(), "0* ");
  EXPECT_EQ(s.log.size(), 2u);

  // A page that is not a Page pops without a handler.
  s.app->addPage(std::make_shared<UIComponent>());
  EXPECT_TRUE(s.app->back());
  EXPECT_EQ(s.state(), "0* ");
}

TEST(Application, AFailingBeforeBackStillCompletesThePop) {
  Stack s(3);
  // The page's own handler is replaced by one that throws.
  s.pages[2]->setBeforeBack(platform::value::makeFunction([] { throw std::runtime_error("x"); }));
  // The exception must reach the caller, but only after the page has been destroyed and the one
  // below shown; otherwise the stack would be left with no visible page.
  EXPECT_THROW(s.app->back(), std::runtime_error);
  EXPECT_TRUE(s.pages[2]->destroyed);
  EXPECT_EQ(s.state(), "0 1* ");
}

TEST(Application, BackToAndBackToFirstPopSeveralPagesWithoutBeforeBack) {
  struct Case {
    const char* what;
    std::function<void(Application&)> op;
    std::string state;
    Strings log;
  };
  // The index counts from 0 at the bottom. With pages 0 to 4, backTo(2) takes off 4 and then 3.
  // The index of the top page, one past the end and a negative one all leave the stack as it is.
  const Case cases[] = {
      {"backTo(2)", [](Application& a) { a.backTo(2); }, "0 1 2* ", {"destory 4", "destory 3"}},
      {"backTo(4)", [](Application& a) { a.backTo(4); }, "0 1 2 3 4* ", {}},
      {"backTo(7)", [](Application& a) { a.backTo(7); }, "0 1 2 3 4* ", {}},
      {"backTo(-1)", [](Application& a) { a.backTo(-1); }, "0 1 2 3 4* ", {}},
      {"backToFirst",
       [](Application& a) { a.backToFirst(); },
       "0* ",
       {"destory 4", "destory 3", "destory 2", "destory 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new stack, since the one before may have lost pages.
    Stack s(5);
    c.op(*s.app);
    EXPECT_EQ(s.state(), c.state);
    EXPECT_EQ(s.log, c.log);
  }
  // With a single page there is nothing to pop, and the page stays visible.
  Stack single(1);
  single.app->backToFirst();
  EXPECT_EQ(single.state(), "0* ");
}

TEST(Application, StacksAreNamedByTheFirstPagesTitleOrTheNextId) {
  Strings log;
  PageScene scene;
  auto intro = Application::open(std::make_shared<LoggedPage>(u"版本介绍", &log));
  auto untitled = Application::open(std::make_shared<LoggedPage>(u"", &log));
  auto again = Application::open(std::make_shared<LoggedPage>(u"", &log));
  auto twin = Application::open(std::make_shared<LoggedPage>(u"版本介绍", &log));
  EXPECT_EQ(intro->name(), u"版本介绍");
  // The number counts titled stacks too: the untitled ones are the second and third opened in this
  // scene, hence 2 and 3.
  EXPECT_EQ(untitled->name(), u"2");
  EXPECT_EQ(again->name(), u"3");
  // Names need not be unique: the lowest stack of that name is found.
  EXPECT_EQ(Application::getApp(u"版本介绍"), intro);
  EXPECT_EQ(Application::getApp(u"3"), again);
  EXPECT_EQ(Application::getApp(u"无此"), nullptr);
  EXPECT_EQ(twin->name(), u"版本介绍");
}

TEST(Application, OpeningShowingAndClosingStacks) {
  Strings log;
  PageScene scene;
  auto first = Application::open(std::make_shared<LoggedPage>(u"登录", &log));
  // Kept so that the check below can tell the same page from one built anew.
  auto firstPage = first->getLastChild();
  auto second = Application::open(std::make_shared<LoggedPage>(u"首页", &log));
  // The first stack is hidden, not destroyed.
  EXPECT_FALSE(first->visible());
  EXPECT_EQ(first->parent(), scene.layer.get());
  EXPECT_EQ(first->getLastChild(), firstPage);
  EXPECT_EQ(Application::current(), second);

  // Showing a hidden stack keeps the order of the layer.
  first->show();
  EXPECT_EQ(Application::current(), first);
  EXPECT_FALSE(second->visible());
  // The first stack is current although the second lies above it, so current() goes by visibility
  // and not by position in the layer.
  EXPECT_EQ(scene.layer->getChildIndex(first.get()), 0);
  second->show();
  EXPECT_EQ(Application::current(), second);

  // Closing the visible stack destroys its pages, runs no beforeBack and shows no other stack.
  log.clear();
  second->close();
  EXPECT_EQ(log, (Strings{"destory 首页"}));
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_EQ(second->numChildren(), 0);
  // No stack is visible now, so current() is null even though the first one is still in the layer.
  // It takes a call to show() to bring that one back.
  EXPECT_EQ(Application::current(), nullptr);
  EXPECT_FALSE(first->visible());
  EXPECT_EQ(scene.layer->numChildren(), 1);
}

TEST(Application, CloseAllEmptiesTheLayerFromTheTopDownWithoutBeforeBack) {
  Strings log;
  PageScene scene;
  for (const char16_t* title : {u"a", u"b", u"c"})
    Application::open(std::make_shared<LoggedPage>(title, &log));
  // Only the teardown entries are of interest; the refreshes from opening are dropped.
  log.clear();
  Application::closeAll();
  EXPECT_EQ(scene.layer->numChildren(), 0);
  EXPECT_EQ(Application::current(), nullptr);
  EXPECT_EQ(log, (Strings{"destory c", "destory b", "destory a"}));
}

TEST(Application, SizesPassFromTheLayerToEveryStackAndPage) {
  Strings log;
  PageScene scene(720, 1280);
  auto hidden = Application::open(std::make_shared<LoggedPage>(u"a", &log));
  auto shown = Application::open(std::make_shared<LoggedPage>(u"b", &log));
  shown->addPage(std::make_shared<LoggedPage>(u"c", &log));
  scene.layer->sizeChange(1080, 1920);
  // The loop covers the hidden stack and also page b, which is hidden under c, so that neither has
  // an old size when it is shown again.
  for (const auto& app : {hidden, shown}) {
    EXPECT_EQ(app->width(), 1080);
    EXPECT_EQ(app->height(), 1920);
    for (const auto& page : app->children()) {
      EXPECT_EQ(page->width(), 1080);
      EXPECT_EQ(page->height(), 1920);
    }
  }
  // A refresh takes the size of the holder: the root for the layer, the layer for a stack.
  scene.root->sizeChange(800, 600);
  scene.layer->refresh();
  EXPECT_EQ(scene.layer->width(), 800);
  EXPECT_EQ(shown->getLastChild()->height(), 600);
}

TEST(Application, OneLayerAtATimeAndNothingOpensWithoutOne) {
  {
    // The scene lives only in this block; leaving it removes the layer for the checks that follow.
    PageScene scene;
    // The exception is caught by hand because its message is compared as well as its type.
    try {
      Applications second;
      ADD_FAILURE() << "a second layer was made";
    } catch (const platform::value::IllegalOperationError& e) {
      EXPECT_EQ(e.message(), u"不能重复初始化Applications");
    }
    // The failed attempt must leave the first layer registered.
    EXPECT_EQ(Applications::current(), scene.layer.get());
    // A null page gives no stack, and no empty one is left in the layer.
    EXPECT_EQ(Application::open(nullptr), nullptr);
    EXPECT_EQ(scene.layer->numChildren(), 0);
  }
  // Without a layer a stack still holds its page, but none is current.
  EXPECT_EQ(Applications::current(), nullptr);
  Strings log;
  auto app = Application::open(std::make_shared<LoggedPage>(u"x", &log));
  ASSERT_TRUE(app);
  EXPECT_EQ(app->numChildren(), 1);
  EXPECT_EQ(Application::current(), nullptr);
  Application::closeAll();
  // The stack is in no layer for closeAll to find it through, so the test destroys it itself.
  app->destory();
}

TEST(Application, StaticsAndMethodsAreReachableByName) {
  Stack s(2);
  const auto& registry = platform::value::ClassRegistry::global();
  const Value current = registry.findStatic(Application::kClassPath, u"getApp");
  ASSERT_TRUE(current.asFunction());
  // The first page's title is "0", which is also the stack's name. Arguments go to the function as
  // a list of values.
  EXPECT_EQ(current.asFunction()->call({Value(u"0")}).as<Application>(), s.app);
  const auto* back = registry.findMethod(Application::kClassPath, u"back");
  ASSERT_TRUE(back);
  // A method found by name is called with its target object and an argument list, here empty. It
  // gives true because there is a second page to pop.
  EXPECT_TRUE(back->body(*s.app, {}).toBoolean());
  EXPECT_EQ(s.state(), "0* ");
}

}  // namespace
}  // namespace orvo::framework::page::test
