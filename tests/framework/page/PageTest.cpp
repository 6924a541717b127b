/*
 * Checks how a page places its title bar, middle part and bottom bar, and how it passes its own
 * settings on to them. The tests describe the parts first, as objects, class paths or null, and
 * then refresh or open the page, since that is when the parts are put in place. Afterwards they
 * compare positions, sizes and object identity. Theme, ids and page stack come from a new
 * PageScene in each test, so nothing carries over.
 */
#include "framework/component/Page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageScene.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/system/Application.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::page::test {
namespace {

using component::Page;
using component::PageTop;
using component::UIComponent;
using platform::value::Value;

// A part that remembers the size it had at its first refresh.
class Probe : public UIComponent {
 public:
  Probe(double w, double h) {
    setWidth(w);
    setHeight(h);
  }
  void refresh() override {
    // Only the first call stores the size, so a later refresh at the right size cannot hide a
    // first one that ran too early.
    if (refreshes++ == 0) {
      firstWidth = width();
      firstHeight = height();
    }
    UIComponent::refresh();
  }
  int refreshes = 0;
  double firstWidth = -1;
  double firstHeight = -1;
};

struct Placement {
  double x, y, w, h;
  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Placement& p) {
  return os << "(" << p.x << ", " << p.y << ") " << p.w << " x " << p.h;
}

Placement placed(const std::shared_ptr<UIComponent>& c) {
  // A part that does not exist gives -1 in all four fields and so equals kNone.
  return c ? Placement{c->x(), c->y(), c->width(), c->height()} : Placement{-1, -1, -1, -1};
}

const Placement kNone{-1, -1, -1, -1};

TEST(Page, FrameStacksTitleBarMiddleAndBottomBar) {
  struct Case {
    const char* what;
    // Undefined leaves the page's own default bar in place, while null asks for no bar at all.
    Value top;
    double bottomWidth, bottomHeight;  // 0 x 0: no bottom bar
    Value bottomPath;                  // used instead when not null
    Placement top_, middle, bottom;
  };
  const Value noClass(u"orvo.nowhere.NoSuchBar");
  // Worked for the first case: the scale is 1200 / 600 = 2, so the bottom bar is 200 high and
  // starts at 1600 - 200 = 1400, which leaves 1400 - 80 = 1320 for the middle.
  const Case cases[] = {
      // The default bar is 80 high (8 mm); a 600 x 100 bar on a 1200-wide page doubles.
      {"default bar, bottom bar",
       Value(),
       600,
       100,
       Value::null(),
       {0, 0, 1200, 80},
       {0, 80, 1200, 1320},
       {0, 1400, 1200, 200}},
      {"no title bar",
       Value::null(),
       600,
       100,
       Value::null(),
       kNone,
       {0, 0, 1200, 1400},
       {0, 1400, 1200, 200}},
      {"empty title bar path", Value(u""), 0, 0, Value::null(), kNone, {0, 0, 1200, 1600}, kNone},
      {"bottom path naming no class",
       Value(),
       0,
       0,
       noClass,
       {0, 0, 1200, 80},
       {0, 80, 1200, 1520},
       kNone},
      {"bottom bar of width 0 keeps its height",
       Value(),
       0,
       100,
       Value::null(),
       {0, 0, 1200, 80},
       {0, 80, 1200, 1420},
       {0, 1500, 1200, 100}},
      // A label keeps the default component height (60 design pixels).
      {"bar by short class path",
       Value(u"Label"),
       0,
       0,
       Value::null(),
       {0, 0, 1200, 100},
       {0, 100, 1200, 1500},
       kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageScene scene(1200, 1600);
    auto page = std::make_shared<Page>();
    if (!c.top.isUndefined()) page->setPageTop(c.top);
    auto middle = std::make_shared<Probe>(10, 10);
    page->setPageMiddle(Value(middle));
    // One side above zero is enough, so that the 0 x 100 bar is made too.
    if (c.bottomWidth > 0 || c.bottomHeight > 0) {
      auto bottom = std::make_shared<UIComponent>();
      bottom->setWidth(c.bottomWidth);
      bottom->setHeight(c.bottomHeight);
      page->setPageBottom(Value(bottom));
    } else if (!c.bottomPath.isNullish()) {
      page->setPageBottom(c.bottomPath);
    }
    page->setWidth(1200);
    page->setHeight(1600);
    // Capture has to start before refresh(), because that is where an unknown class path is
    // reported.
    platform::debug::TraceCapture trace;
    page->refresh();
    EXPECT_EQ(placed(page->pageTopUI()), c.top_);
    EXPECT_EQ(placed(page->getPageMiddleUI()), c.middle);
    EXPECT_EQ(placed(page->pageBottomUI()), c.bottom);
    // The middle part lies under both bars and saw its final size at its first refresh.
    EXPECT_EQ(page->getChildIndex(middle.get()), 0);
    EXPECT_EQ(middle->firstWidth, c.middle.w);
    EXPECT_EQ(middle->firstHeight, c.middle.h);
    // A class that cannot be found leaves its name in the trace and no bar on the page. The other
    // cases have a null bottomPath and must not produce that name.
    EXPECT_EQ(trace.contains(u"NoSuchBar"), c.bottomPath.isString());
  }
}

TEST(Page, PartsAreBuiltOnceAndLaidOutAgainOnEveryResize) {
  PageScene scene;
  auto page = std::make_shared<Page>();
  page->setTitle(u"班级");
  page->setPageMiddle(Value(u"orvo.framework.component.VGroup"));
  auto bottom = std::make_shared<UIComponent>();
  bottom->setWidth(720);
  bottom->setHeight(90);
  page->setPageBottom(Value(bottom));
  // Opening the page gives it the layer's 720 x 1280 and builds its parts, so the middle gets 1280
  // - 80 - 90 = 1110.
  auto app = system::Application::open(page);
  const auto top = page->pageTopUI();
  const auto middle = page->getPageMiddleUI();
  ASSERT_TRUE(top && middle);
  EXPECT_EQ(top->title(), u"班级");
  EXPECT_EQ(middle->classPath(), u"orvo.framework.component.VGroup");
  EXPECT_EQ(placed(middle), (Placement{0, 80, 720, 1110}));

  page->refresh();
  // A second refresh must keep the same objects and add no children: title bar, middle and bottom
  // bar make three.
  EXPECT_EQ(page->pageTopUI(), top);
  EXPECT_EQ(page->getPageMiddleUI(), middle);
  EXPECT_EQ(page->numChildren(), 3);

  // The root's resize reaches the page through the layer and its stack.
  scene.layer->sizeChange(360, 640);
  // The bottom bar scales with the width, 90 * 360 / 720 = 45, and starts at 640 - 45 = 595. The
  // title bar keeps its 80, so the middle gets 595 - 80 = 515.
  EXPECT_EQ(placed(top), (Placement{0, 0, 360, 80}));
  EXPECT_EQ(placed(bottom), (Placement{0, 595, 360, 45}));
  EXPECT_EQ(placed(middle), (Placement{0, 80, 360, 515}));

  // A bar the screen has hidden leaves its room to the middle at the next layout.
  bottom->setVisible(false);
  scene.layer->sizeChange(720, 1280);
  EXPECT_EQ(placed(middle), (Placement{0, 80, 720, 1200}));
  bottom->setVisible(true);
  // Called directly, with no size change, layout() gives the visible bar its 90 pixels back.
  page->layout();
  EXPECT_EQ(placed(middle), (Placement{0, 80, 720, 1110}));
}

TEST(Page, TitleAndTitleClickReachABuiltPageTopOnlyWhenItIsBuilt) {
  PageScene scene;
  auto page = std::make_shared<Page>();
  page->setTitle(u"课堂,学生");
  const Value handler = platform::value::makeFunction([] {});
  page->setTitleClick(handler);
  page->sizeChange(720, 1280);
  page->refresh();
  auto bar = std::dynamic_pointer_cast<PageTop>(page->pageTopUI());
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->title(), u"课堂,学生");
  EXPECT_TRUE(bar->titleClick().strictEquals(handler));
  // The bar took its title when it was built, so neither this call nor the next refresh changes
  // it.
  page->setTitle(u"其他");
  page->refresh();
  EXPECT_EQ(bar->title(), u"课堂,学生");

  // A title bar that is not a PageTop still gets the title.
  auto plain = std::make_shared<Page>();
  plain->setTitle(u"说明");
  plain->setPageTop(Value(u"Label"));
  plain->refresh();
  EXPECT_EQ(plain->pageTopUI()->title(), u"说明");
}

TEST(Page, PropertiesByNameAndTheDefaultBackground) {
  PageScene scene;
  auto page = std::make_shared<Page>();
  EXPECT_TRUE(page->background());
  EXPECT_EQ(page->backgroundColor(), 0xF0F0F0u);
  // Until a bar is built from it, the default is held as a class rather than as an instance.
  EXPECT_EQ(page->getProperty(u"pageTop").asClass()->path, PageTop::kClassPath);
  // setArgs() sets properties by the names in the record. Null removes the title bar, and the
  // short name resolves to the full class path of Label.
  page->setArgs(Value(
      platform::value::Record::make({{u"pageTop", Value::null()}, {u"pageMiddle", u"Label"}})));
  page->refresh();
  EXPECT_EQ(page->pageTopUI(), nullptr);
  EXPECT_EQ(page->getPageMiddleUI()->classPath(), u"orvo.framework.component.Label");
  // Restores the class in place of the null that came in through setArgs().
  page->setDefault(u"pageTop");
  EXPECT_TRUE(page->getProperty(u"pageTop").isClass());
}

}  // namespace
}  // namespace orvo::framework::page::test
