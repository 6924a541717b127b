#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Main.h"
#include "framework/ArrayList.h"
#include "framework/component/Container.h"
#include "framework/component/DragManager.h"
#include "framework/component/Page.h"
#include "framework/component/UIComponent.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Applications.h"
#include "framework/system/Busy.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/debug/Trace.h"
#include "platform/display/Screen.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/input/FullScreenEvent.h"
#include "platform/input/Keyboard.h"
#include "platform/system/Device.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Utf.h"

using orvo::Main;
using orvo::framework::ArrayList;
using orvo::framework::component::Container;
using orvo::framework::component::Page;
using orvo::framework::component::UIComponent;
using orvo::framework::system::Alert;
using orvo::framework::system::Application;
using orvo::framework::system::Applications;
using orvo::framework::system::Busy;
using orvo::framework::system::OrvoSystem;
using orvo::framework::system::PopUp;
using orvo::framework::system::PopUpWindow;
using orvo::framework::system::Theme;
using orvo::platform::debug::TraceCapture;
using orvo::platform::input::Keyboard;
using orvo::platform::value::ClassInfo;
using orvo::platform::value::ClassRegistry;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Value;

namespace {

// Puts a class of the registry in place for the test's life and the previous one (or none)
// back afterwards.
class RegisteredDouble {
 public:
  explicit RegisteredDouble(ClassInfo info)
      : path_(info.path), previous_(ClassRegistry::global().find(info.path)) {
    ClassRegistry::global().add(std::move(info));
  }
  ~RegisteredDouble() {
    if (previous_)
      ClassRegistry::global().add(*previous_);
    else
      ClassRegistry::global().remove(path_);
  }

 private:
  std::u16string path_;
  std::shared_ptr<const ClassInfo> previous_;
};

// Takes a class out of the registry for the test's life and puts it back afterwards, so that a
// test can run the app as it is before that class exists.
class AbsentClass {
 public:
  explicit AbsentClass(std::u16string_view path)
      : path_(path), previous_(ClassRegistry::global().find(path)) {
    ClassRegistry::global().remove(path_);
  }
  ~AbsentClass() {
    if (previous_) ClassRegistry::global().add(*previous_);
  }

 private:
  std::u16string path_;
  std::shared_ptr<const ClassInfo> previous_;
};

// Doubles of the sign-in classes: a user service whose login and destory count their calls,
// and a sign-in page that is a plain page.
struct SignInDoubles {
  int logins = 0;
  int destories = 0;
  // What login saw of the root when it ran.
  bool layersBuiltAtLogin = false;
  // What destory saw of the page stacks when it ran.
  int stacksAtDestory = -1;

  RegisteredDouble service{[this] {
    ClassInfo c;
    c.path = u"orvo.teacher.user.UserService";
    c.statics[u"login"] = makeFunction([this]() {
      ++logins;
      const OrvoSystem* root = OrvoSystem::current();
      layersBuiltAtLogin = root && root->dragManager() && root->applications();
    });
    c.statics[u"destory"] = makeFunction([this]() {
      ++destories;
      stacksAtDestory = Applications::current() ? Applications::current()->numChildren() : -1;
    });
    return c;
  }()};
  RegisteredDouble login{[] {
    ClassInfo c;
    c.path = std::u16string(Main::kLoginPath);
    c.basePath = std::u16string(Page::kClassPath);
    c.factory = [] {
      auto page = std::make_shared<Page>();
      page->setTitle(u"登录");
      return page;
    };
    return c;
  }()};
};

// The app as it starts on a window: a headless stage, the main object on it, the start. The
// theme is put back afterwards.
class StartUp : public ::testing::Test {
 protected:
  explicit StartUp(int width = 720, int height = 1280) : stage(width, height) { Theme::reset(); }
  ~StartUp() override {
    if (main) stage.stage().removeChild(main.get());
    main.reset();
    Theme::reset();
  }

  void start() {
    main = std::make_shared<Main>();
    stage.stage().addChild(main);
    main->addedToStage();
  }
  OrvoSystem& root() { return *main->root(); }
  std::vector<std::shared_ptr<UIComponent>> layers() {
    return {root().applications(), root().popUpWindow(), root().popUp(),
            root().alert(),        root().busy(),        root().dragManager()};
  }
  std::shared_ptr<Page> page(const std::u16string& title) {
    auto p = std::make_shared<Page>();
    p->setTitle(title);
    return p;
  }

  orvo::platform::headless::HeadlessStage stage;
  std::shared_ptr<Main> main;
};

TEST_F(StartUp, TheRootTakesTheWindowBuildsItsLayersInOrderAndStartsTheSignInLast) {
  SignInDoubles doubles;
  start();
  ASSERT_TRUE(main->root());
  EXPECT_EQ(stage.stage().numChildren(), 1);
  ASSERT_EQ(main->numChildren(), 1);
  EXPECT_EQ(main->getChildAt(0), main->root());
  EXPECT_EQ(OrvoSystem::current(), main->root().get());
  EXPECT_DOUBLE_EQ(root().width(), 720);
  EXPECT_DOUBLE_EQ(root().height(), 1280);
  EXPECT_DOUBLE_EQ(Theme::ratio, 1);

  // The layers are the root's children, bottom first, each as large as the root.
  const std::vector<std::u16string_view> order = {
      Applications::kClassPath, PopUpWindow::kClassPath,
      PopUp::kClassPath,        Alert::kClassPath,
      Busy::kClassPath,         orvo::framework::component::DragManager::kClassPath};
  ASSERT_EQ(root().numChildren(), static_cast<int>(order.size()));
  for (int i = 0; i < root().numChildren(); ++i) {
    auto layer = std::dynamic_pointer_cast<UIComponent>(root().getChildAt(i));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->classPath(), order[static_cast<size_t>(i)]);
    EXPECT_DOUBLE_EQ(layer->width(), 720);
    EXPECT_DOUBLE_EQ(layer->height(), 1280);
  }

  // Lists of the server arrive as the app's list type from the first call on.
  EXPECT_EQ(orvo::platform::amf3::ClassAliases::global().classPathFor(ArrayList::kWireName),
            ArrayList::kClassPath);
  // Every pointer event kind has a handler on the root, so that all of them pass the drag
  // hooks of its dispatch.
  for (const Value& handler : {root().mouseMove(), root().touchMove(), root().mouseOut(),
                               root().touchOut(), root().mouseUp(), root().touchEnd(),
                               root().mouseDown(), root().touchBegin(), root().releaseOutside()})
    EXPECT_TRUE(handler.isFunction());

  EXPECT_EQ(doubles.logins, 1);
  EXPECT_TRUE(doubles.layersBuiltAtLogin);
  // Until a page opens the screen is the root's white.
  EXPECT_EQ(stage.getPixel(360, 640), 0xFFFFFFFFu);
}

TEST_F(StartUp, WithoutTheUserServiceTheRootIsBuiltAndNoPageOpens) {
  AbsentClass service(u"orvo.teacher.user.UserService");
  TraceCapture trace;
  start();
  EXPECT_TRUE(trace.contains(u"orvo.teacher.user.UserService.login"));
  ASSERT_TRUE(root().dragManager());
  EXPECT_EQ(Application::current(), nullptr);
  EXPECT_EQ(Applications::current()->numChildren(), 0);
}

TEST_F(StartUp, ASecondMainObjectOrRootIsRefusedAndTheFirstStays) {
  start();
  const OrvoSystem* first = OrvoSystem::current();
  try {
    OrvoSystem second;
    FAIL() << "a second root was made";
  } catch (const orvo::platform::value::IllegalOperationError& e) {
    EXPECT_EQ(e.message(), u"系统不可重复初始化");
  }
  EXPECT_EQ(OrvoSystem::current(), first);
  EXPECT_THROW(Main second, orvo::platform::value::IllegalOperationError);
  EXPECT_EQ(Main::current(), main.get());
}

TEST_F(StartUp, AResizeOfMoreThanOnePixelResizesTheRootAndEveryLayerNeverBelow200) {
  SignInDoubles doubles;  // no page opens over the backdrop
  start();
  struct Case {
    int w, h;
    double rootW, rootH;
  } cases[] = {
      {721, 1280, 720, 1280},  // a difference of exactly one pixel is ignored
      {720, 1281, 720, 1280}, {1080, 1920, 1080, 1920},
      {150, 120, 200, 200},  // the root keeps 200 x 200; what lies beyond is not shown
      {199, 1000, 200, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    stage.resize(c.w, c.h);
    EXPECT_DOUBLE_EQ(root().width(), c.rootW);
    EXPECT_DOUBLE_EQ(root().height(), c.rootH);
    for (const auto& layer : layers()) {
      if (!layer) continue;
      EXPECT_DOUBLE_EQ(layer->width(), c.rootW)
          << orvo::platform::value::toUtf8(layer->classPath());
      EXPECT_DOUBLE_EQ(layer->height(), c.rootH);
    }
    // The theme keeps the factors of the start.
    EXPECT_DOUBLE_EQ(Theme::ratio, 1);
  }
  // The backdrop under the root covers the root's size, white.
  const auto backdrop = main->contentBounds();
  EXPECT_DOUBLE_EQ(backdrop.width, 200);
  EXPECT_DOUBLE_EQ(backdrop.height, 1000);
  EXPECT_EQ(stage.getPixel(100, 500), 0xFFFFFFFFu);
}

TEST_F(StartUp, PageStacksAndTheirPagesFollowTheRootsSize) {
  start();
  auto p = page(u"课堂");
  Application::open(p);
  stage.resize(1080, 1920);
  EXPECT_DOUBLE_EQ(Application::current()->width(), 1080);
  EXPECT_DOUBLE_EQ(p->width(), 1080);
  EXPECT_DOUBLE_EQ(p->height(), 1920);
}

TEST_F(StartUp, AFullScreenChangeRunsEveryComponentsHandlerFromTheRootDownLastChildFirst) {
  start();
  std::vector<std::u16string> order;
  Value seenEvent;
  auto named = [&](const std::u16string& name) {
    auto ui = std::make_shared<UIComponent>();
    ui->setFullScreen(Value(makeFunction([&order, name, &seenEvent](Value, Value event) {
      order.push_back(name);
      seenEvent = event;
    })));
    return ui;
  };
  auto container = std::make_shared<Container>();
  container->setFullScreen(Value(makeFunction([&order](Value) { order.push_back(u"container"); })));
  auto a = named(u"a");
  auto b = named(u"b");
  auto b1 = named(u"b1");
  b->addChild(b1);
  container->addChild(a);
  container->addChild(b);
  // A component below a plain display object is not reached.
  auto plain = std::make_shared<orvo::platform::display::Sprite>();
  plain->addChild(named(u"hidden"));
  a->addChild(plain);
  Application::open(container);

  stage.stage().displayStateChanged(orvo::platform::display::DisplayState::FullScreen);
  EXPECT_EQ(order, (std::vector<std::u16string>{u"container", u"b", u"b1", u"a"}));
  ASSERT_TRUE(seenEvent.as<orvo::platform::input::FullScreenEvent>());
  EXPECT_TRUE(seenEvent.as<orvo::platform::input::FullScreenEvent>()->fullScreen());
}

TEST_F(StartUp, TheBackKeyGoesToTheFirstRuleThatApplies) {
  start();
  auto stack = Application::open(page(u"一"));
  stack->addPage(page(u"二"));
  stack->addPage(page(u"三"));

  // An alert up: swallowed, the alert and the pages stay.
  Alert::show(Value(u"提示"));
  ASSERT_TRUE(root().alert()->visible());
  EXPECT_FALSE(stage.key(Keyboard::BACK));
  EXPECT_TRUE(root().alert()->visible());
  EXPECT_EQ(stack->numChildren(), 3);
  root().alert()->setVisible(false);

  // The busy indicator up: swallowed, the pages stay.
  Busy::global()->show();
  EXPECT_FALSE(stage.key(Keyboard::ESCAPE));
  EXPECT_EQ(stack->numChildren(), 3);
  Busy::global()->close();

  // A pop in the anchored layer and a window in the pop-up window: only the pop closes, then
  // the window.
  auto window = std::make_shared<UIComponent>();
  PopUpWindow::show(window);
  auto pop = std::make_shared<UIComponent>();
  PopUp::show(pop);
  ASSERT_EQ(PopUp::currentPop(), pop);
  ASSERT_EQ(PopUpWindow::global()->currentPop(), window);
  EXPECT_FALSE(stage.key(Keyboard::BACK));
  EXPECT_EQ(PopUp::currentPop(), nullptr);
  EXPECT_EQ(PopUpWindow::global()->currentPop(), window);
  EXPECT_FALSE(stage.key(Keyboard::BACK));
  EXPECT_EQ(PopUpWindow::global()->currentPop(), nullptr);
  EXPECT_EQ(stack->numChildren(), 3);

  // Other keys are not the app's business.
  EXPECT_TRUE(stage.key(Keyboard::ENTER));
  EXPECT_EQ(stack->numChildren(), 3);

  // Then the stack: the top page goes and the key is swallowed, down to the last page, whose
  // key is left to the system.
  EXPECT_FALSE(stage.key(Keyboard::ESCAPE));
  EXPECT_EQ(stack->numChildren(), 2);
  EXPECT_FALSE(stage.key(Keyboard::BACK));
  EXPECT_EQ(stack->numChildren(), 1);
  EXPECT_TRUE(stage.key(Keyboard::BACK));
  EXPECT_EQ(stack->numChildren(), 1);

  // No stack visible: the system's.
  Application::closeAll();
  EXPECT_TRUE(stage.key(Keyboard::BACK));
}

TEST_F(StartUp, APageWhoseBeforeBackFailsStillGoesAndTheKeyIsTaken) {
  start();
  auto stack = Application::open(page(u"一"));
  auto top = page(u"二");
  top->setBeforeBack(Value(makeFunction([]() { throw std::runtime_error("beforeBack broke"); })));
  stack->addPage(top);
  TraceCapture trace;
  EXPECT_FALSE(stage.key(Keyboard::BACK));
  EXPECT_EQ(stack->numChildren(), 1);
  EXPECT_TRUE(trace.contains(u"beforeBack broke"));
}

TEST_F(StartUp, SignOutLeavesOneStackWithTheSignInPageAndKeepsRootThemeAndLayers) {
  SignInDoubles doubles;
  start();
  // After sign-in: the login double opened nothing; the app opens its screens.
  auto first = Application::open(page(u"首页"));
  first->addPage(page(u"设置"));
  Application::open(page(u"机构"));
  const auto rootBefore = main->root();
  const auto layersBefore = layers();
  const double ratio = Theme::ratio;
  Alert::show(Value(u"提示"));

  Main::exit();
  EXPECT_EQ(doubles.destories, 1);
  EXPECT_EQ(doubles.stacksAtDestory, 0);  // the stacks were closed first
  ASSERT_EQ(Applications::current()->numChildren(), 1);
  auto stack = Application::current();
  ASSERT_TRUE(stack);
  ASSERT_EQ(stack->numChildren(), 1);
  EXPECT_EQ(stack->getLastChild()->title(), u"登录");
  EXPECT_EQ(main->root(), rootBefore);
  EXPECT_EQ(layers(), layersBefore);
  EXPECT_DOUBLE_EQ(Theme::ratio, ratio);
  EXPECT_TRUE(root().alert()->visible()) << "overlay layers are not touched";
  EXPECT_TRUE(OrvoSystem::loginuid().isNull());
}

TEST_F(StartUp, SignOutWithoutTheSignInClassesClosesTheStacksAndOpensNothing) {
  AbsentClass service(u"orvo.teacher.user.UserService");
  AbsentClass login(Main::kLoginPath);
  start();
  Application::open(page(u"首页"));
  TraceCapture trace;
  Main::exit();
  EXPECT_EQ(Applications::current()->numChildren(), 0);
  EXPECT_TRUE(trace.contains(u"orvo.teacher.user.UserService.destory"));
  EXPECT_TRUE(trace.contains(Main::kLoginPath));
}

// An iPhone whose window is 0 wide at first (the stage's 1 pixel) and then as wide as its
// screen.
class StartUpOnIOS : public StartUp {
 protected:
  StartUpOnIOS()
      : StartUp(1, 1),
        previous_(orvo::platform::system::Device::setFacts(
            orvo::platform::system::Device::Facts{u"iPhone OS 9.3", false})),
        dpi_(orvo::platform::display::Screen::dpi()),
        screenW_(orvo::platform::display::Screen::resolutionX()),
        screenH_(orvo::platform::display::Screen::resolutionY()) {
    orvo::platform::display::Screen::setFacts(326, 750, 1334);
  }
  ~StartUpOnIOS() override {
    orvo::platform::display::Screen::setFacts(dpi_, screenW_, screenH_);
    orvo::platform::system::Device::setFacts(previous_);
  }

 private:
  std::optional<orvo::platform::system::Device::Facts> previous_;
  double dpi_;
  int screenW_, screenH_;
};

TEST_F(StartUpOnIOS, TheRootWaitsForTheWindowToBeAsWideAsTheScreen) {
  start();
  EXPECT_FALSE(main->root());
  // Nothing of the root's is there yet to take a full-screen change or the back key.
  stage.stage().displayStateChanged(orvo::platform::display::DisplayState::FullScreen);
  EXPECT_TRUE(stage.key(Keyboard::BACK));
  stage.resize(700, 1334);
  EXPECT_FALSE(main->root());
  stage.resize(750, 1334);
  ASSERT_TRUE(main->root());
  EXPECT_DOUBLE_EQ(root().width(), 750);
  EXPECT_DOUBLE_EQ(Theme::ratio, 750.0 / 720);
}

}  // namespace
