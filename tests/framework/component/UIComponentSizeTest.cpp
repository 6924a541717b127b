#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "ComponentScene.h"
#include "framework/component/ContentLayer.h"
#include "framework/component/LayoutContainer.h"
#include "framework/component/PageStack.h"
#include "framework/component/UIComponent.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Theme.h"
#include "platform/display/Sprite.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;
using system::Theme;

// Passed as a width or height, NaN means "unset this side", after which the default is read again.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Fill colours are given as RGB, while pixels are read back with an alpha byte in front. That is
// why red has two constants here.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;
constexpr uint32_t kRedPixel = 0xFFFF0000;

// A container's inner layer, as the scrolling container keeps one.
class TestContent : public UIComponent, public ContentLayer {};

// A container that stacks the components of its content layer from top to bottom.
class TestContainer : public UIComponent, public LayoutContainer {
 public:
  // The layer is added through UIComponent::addChild, so it is a direct display child of the
  // container; the tests put their components into the layer itself. Its background is off,
  // leaving the container's own fill visible.
  TestContainer() : content(std::make_shared<TestContent>()) {
    content->setBackground(false);
    UIComponent::addChild(content);
  }
  // Each child starts where the one before it ends: after a child 50 high the next is at y 50, and
  // after the first grows to 100 it is at y 100. The content must hold UIComponents only, since
  // the cast result is used without a check.
  void layout() override {
    ++layouts;
    double y = 0;
    for (int i = 0; i < content->numChildren(); ++i) {
      auto child = std::dynamic_pointer_cast<UIComponent>(content->getChildAt(i));
      child->setY(y);
      y += child->height();
    }
  }
  std::shared_ptr<TestContent> content;
  int layouts = 0;
};

// A page stack: its pages find it through application().
class TestStack : public UIComponent, public PageStack {};

// Resetting before and after keeps a changed theme, such as componentHeight 90 below, from
// altering the defaults that another test reads.
class UIComponentSize : public ::testing::Test {
 protected:
  void SetUp() override { Theme::reset(); }
  void TearDown() override { Theme::reset(); }
};

TEST_F(UIComponentSize, AFreshComponentReadsItsDefaultsWhenAsked) {
  UIComponent c;
  EXPECT_EQ(c.width(), 150);
  EXPECT_EQ(c.height(), 60);
  EXPECT_TRUE(c.isDefault(u"width"));
  EXPECT_TRUE(c.isDefault(u"height"));
  Theme::componentHeight = 90;  // the theme is read at the moment of reading
  EXPECT_EQ(c.height(), 90);
  // Building a component and reading its sizes draws nothing; the skin waits for a refresh or a
  // size change.
  EXPECT_TRUE(c.graphics().empty());
}

// Each row starts from a fresh component or from a stored size, then checks the answer, the sizes
// read back and which sides are still unset.
TEST_F(UIComponentSize, SizeChangeStoresUnsetsAndAnswersWhetherTheSizeChanged) {
  struct Case {
    const char* what;
    std::optional<std::pair<double, double>> before;
    double w, h;
    bool changed;
    double width, height;
    bool widthUnset, heightUnset;
  };
  // A side that is given its current default stays unset: 200 by 60 on a fresh component stores
  // the width and leaves the height following the theme. With -5 by 10, both sides differ from 150
  // by 60, so both are stored, the width as 0.
  const Case cases[] = {
      {"NaN height on a fresh component", std::nullopt, 150, kNaN, false, 150, 60, true, true},
      {"the defaults on a fresh component", std::nullopt, 150, 60, false, 150, 60, true, true},
      {"NaN after a size unsets both", std::pair{200.0, 80.0}, kNaN, kNaN, true, 150, 60, true,
       true},
      {"a negative width is stored as 0", std::nullopt, -5, 10, true, 0, 10, false, false},
      {"one side only", std::nullopt, 200, 60, true, 200, 60, false, true},
      {"the same size again", std::pair{200.0, 80.0}, 200, 80, false, 200, 80, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIComponent ui;
    if (c.before) ui.sizeChange(c.before->first, c.before->second);
    // Setting the earlier size may have drawn the skin already. Clearing it means that whatever is
    // found afterwards was drawn by the call under test.
    ui.graphics().clear();
    EXPECT_EQ(ui.sizeChange(c.w, c.h), c.changed);
    EXPECT_EQ(ui.width(), c.width);
    EXPECT_EQ(ui.height(), c.height);
    EXPECT_EQ(ui.isDefault(u"width"), c.widthUnset);
    EXPECT_EQ(ui.isDefault(u"height"), c.heightUnset);
    // Only a change draws the skin again.
    EXPECT_EQ(ui.graphics().empty(), !c.changed);
  }
  // A stored width equal to the default is unset by NaN, and that counts as a change.
  UIComponent ui;
  // setWidth stores 150 even though it equals the default, unlike sizeChange. The later NaN leaves
  // the visible width at 150 but still answers true, because the side went from stored to unset.
  ui.setWidth(150);
  EXPECT_FALSE(ui.isDefault(u"width"));
  EXPECT_TRUE(ui.sizeChange(kNaN, kNaN));
  EXPECT_TRUE(ui.isDefault(u"width"));
}

TEST_F(UIComponentSize, SettersOnlyStoreWhileSizeChangeRedrawsAndRelaysTheParent) {
  ComponentScene scene;
  auto box = scene.add<TestContainer>(0, 0, 400, 400, 0xFFFFFF);
  auto first = scene.add(0, 0, 100, 50, kRed, box->content.get());
  auto second = scene.add(0, 0, 100, 50, 0x0000FF, box->content.get());
  box->layout();
  ASSERT_EQ(second->y(), 50);
  // Building the scene may already have caused layouts, so later counts are compared with this
  // number and not with 0.
  const int layouts = box->layouts;

  first->setWidth(300);
  first->setHeight(80);
  EXPECT_EQ(first->width(), 300);
  // Point (250, 20) is beyond the drawn width of 100 but inside the stored 300, so it turns red
  // only once the skin is drawn again.
  EXPECT_EQ(scene.pixel(250, 20), kWhitePixel);  // not drawn again
  EXPECT_EQ(box->layouts, layouts);              // the container was not told
  EXPECT_EQ(second->y(), 50);

  // The width is already stored as 300, so the height going from 80 to 100 is what makes this a
  // change. The container lays out once and moves the second component from y 50 to y 100.
  EXPECT_TRUE(first->sizeChange(300, 100));
  EXPECT_EQ(scene.pixel(250, 90), kRedPixel);
  EXPECT_EQ(box->layouts, layouts + 1);
  EXPECT_EQ(second->y(), 100);
  EXPECT_FALSE(first->sizeChange(300, 100));
  EXPECT_EQ(box->layouts, layouts + 1);
}

TEST_F(UIComponentSize, TheComponentTreeSkipsTheContentLayer) {
  ComponentScene scene;
  auto box = scene.add<TestContainer>(0, 0, 300, 300, 0xFFFFFF);
  auto item = scene.add(0, 0, 50, 50, kRed, box->content.get());
  auto inner = scene.add(0, 0, 10, 10, kRed, item.get());
  auto other = scene.add(0, 0, 50, 50, kRed);
  // The item's display parent is the content layer, but the component tree answers with the
  // container that owns the layer.
  EXPECT_EQ(item->getParent(), box);
  EXPECT_EQ(inner->getParent(), item);
  EXPECT_EQ(box->getParent(), scene.root);
  EXPECT_EQ(scene.root->getParent(), nullptr);  // its parent is the stage

  auto sprite = std::make_shared<platform::display::Sprite>();
  auto underSprite = std::make_shared<UIComponent>();
  sprite->addChild(underSprite);
  // A plain sprite is neither a component nor a content layer, so the search stops there with
  // null.
  EXPECT_EQ(underSprite->getParent(), nullptr);

  struct Case {
    const char* what;
    const UIComponent* container;
    const UIComponent* ui;
    bool contains;
  };
  // Containment follows the same tree through the content layer, and a component counts as
  // containing itself.
  const Case cases[] = {
      {"null", box.get(), nullptr, false},
      {"itself", item.get(), item.get(), true},
      {"a child in the content layer", box.get(), item.get(), true},
      {"a grandchild", box.get(), inner.get(), true},
      {"an ancestor", inner.get(), box.get(), false},
      {"a sibling's child", other.get(), inner.get(), false},
      {"a tree without a root", box.get(), underSprite.get(), false},
      {"the root holds what is under it", scene.root.get(), inner.get(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.container->containTest(c.ui), c.contains);
  }
}

// The search starts at the component itself, so a stack is its own application, and row finds it
// two levels up. A component without a stack above it gets null.
TEST_F(UIComponentSize, ApplicationIsTheNearestPageStack) {
  auto stack = std::make_shared<TestStack>();
  auto page = std::make_shared<UIComponent>();
  auto row = std::make_shared<UIComponent>();
  stack->addChild(page);
  page->addChild(row);
  EXPECT_EQ(stack->application(), stack);
  EXPECT_EQ(row->application(), stack);
  auto loose = std::make_shared<UIComponent>();
  EXPECT_EQ(loose->application(), nullptr);
}

// The border size is 0 while the border is off, the theme's once it is on, and then the
// component's own 5. Scaled sizes multiply the logical ones: 100 by 2 is 200, and 40 by 0.5 is 20.
TEST_F(UIComponentSize, BorderSizeAndScaledSize) {
  UIComponent c;
  c.sizeChange(100, 40);
  EXPECT_EQ(c.getBorderSize(), 0);
  c.setBorder(true);
  EXPECT_EQ(c.getBorderSize(), Theme::borderSize);
  c.setBorderSize(5);
  EXPECT_EQ(c.getBorderSize(), 5);
  c.setScaleX(2);
  c.setScaleY(0.5);
  EXPECT_EQ(c.scaleWidth(), 200);
  EXPECT_EQ(c.scaleHeight(), 20);
  c.moveTo(7, 9);
  EXPECT_EQ(c.x(), 7);
  EXPECT_EQ(c.y(), 9);
}

TEST_F(UIComponentSize, ClearChildrenDestroysComponentChildrenOnly) {
  auto parent = std::make_shared<UIComponent>();
  auto sprite = std::make_shared<platform::display::Sprite>();
  parent->addChild(sprite);
  std::vector<std::shared_ptr<UIComponent>> kids;
  for (int i = 0; i < 4; ++i) {
    auto kid = std::make_shared<UIComponent>();
    kid->refresh();
    kid->setMouseDown(makeFunction([] {}));
    // A grandchild in each kid shows that clearing goes deeper than the removed child: the kid
    // must end up with no children of its own.
    kid->addChild(std::make_shared<UIComponent>());
    parent->addChild(kid);
    // The list keeps the kids alive after their removal, so that their state can still be
    // inspected.
    kids.push_back(kid);
  }
  // Children: sprite, kid0, kid1, kid2, kid3. Indices 2 and 3 are kid1 and kid2.
  parent->clearChildrenFromTo(2, 4);
  ASSERT_EQ(parent->numChildren(), 3);
  EXPECT_EQ(parent->getChildAt(1), kids[0]);
  EXPECT_EQ(parent->getChildAt(2), kids[3]);
  for (int i : {1, 2}) {
    EXPECT_EQ(kids[i]->parent(), nullptr);
    EXPECT_TRUE(kids[i]->graphics().empty());
    EXPECT_FALSE(kids[i]->hasEventListener(u"mouseDown"));
    EXPECT_EQ(kids[i]->numChildren(), 0);
  }
  parent->clearChildren();
  ASSERT_EQ(parent->numChildren(), 1);
  EXPECT_EQ(parent->getChildAt(0), sprite);
  EXPECT_TRUE(kids[0]->graphics().empty());
  EXPECT_TRUE(kids[3]->graphics().empty());
}

// Destroying takes away the drawing, the listeners and the mouse handler, but keeps the size,
// colours, data, and the click and touch values.
TEST_F(UIComponentSize, DestoryKeepsPropertiesClickAndDataAndCanBeRefreshedAgain) {
  UIComponent c;
  c.sizeChange(80, 30);
  c.setBackgroundColor(kRed);
  c.setData(Value(u"row"));
  auto tap = makeFunction([] {});
  c.setClick(tap);
  c.setTouchBegin(tap);
  c.setMouseDown(tap);
  c.refresh();
  c.destory();
  EXPECT_TRUE(c.graphics().empty());
  EXPECT_FALSE(c.hasEventListener(u"touchEnd"));  // the tap hook is gone
  EXPECT_FALSE(c.hasEventListener(u"mouseDown"));
  EXPECT_TRUE(c.mouseDown().isNull());
  EXPECT_TRUE(c.touchBegin().strictEquals(Value(tap)));  // the touch field stays
  EXPECT_TRUE(c.click().strictEquals(Value(tap)));
  EXPECT_EQ(c.data().toString(), u"row");
  EXPECT_EQ(c.width(), 80);
  EXPECT_EQ(c.backgroundColor(), kRed);
  c.refresh();
  EXPECT_FALSE(c.graphics().empty());
  // This is the same function that click still holds, so the setter must attach its hook again
  // even when the value has not changed.
  c.setClick(tap);  // handlers must be set anew
  EXPECT_TRUE(c.hasEventListener(u"touchEnd"));
}

TEST_F(UIComponentSize, ReflectionMakesConfiguresAndAddsComponents) {
  auto parent = std::make_shared<UIComponent>();
  Value made;
  // The new component is handed to the callback and not returned. It must have been called by the
  // time newInstance ends, because the result is read on the next line.
  reflect::Reflect::newInstance(
      Value(u"UIComponent"), Value(makeFunction([&made](Value v) { made = v; })), Value(parent),
      false, Value(platform::value::Record::make({{u"width", 240}, {u"title", u"列表"}})));
  auto ui = made.as<UIComponent>();
  ASSERT_TRUE(ui);
  EXPECT_TRUE(reflect::Reflect::isComponent(made));
  EXPECT_EQ(ui->width(), 240);
  EXPECT_EQ(ui->title(), u"列表");
  EXPECT_EQ(ui->parent(), parent.get());
}

}  // namespace
}  // namespace orvo::framework::component::test
