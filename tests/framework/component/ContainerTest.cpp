/*
 * Tests the container, which keeps its children in an inner content layer and scrolls by moving a
 * clip over it. Child operations go to that layer, while the container's own display list holds
 * the layer, the scroll bar, the background picture, the pull label and overlays. The tests follow
 * the chain from children to measured extent to scroll limits to the clip, and count measures and
 * layouts to pin when each runs. Others cover teardown, design mode, access by name, stored data
 * and printing. Sizes are mostly the default 400 by 400, so a limit is the extent minus 400.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComponentScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Container.h"
#include "framework/component/Content.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Scroll.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/display/Sprite.h"
#include "platform/image/ImageCodec.h"
#include "platform/print/PdfPages.h"
#include "platform/print/Print.h"
#include "platform/system/Settings.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {
namespace {

using platform::debug::TraceCapture;
using platform::display::DisplayObject;
using platform::display::Rectangle;
using platform::value::IllegalOperationError;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

constexpr uint32_t kRed = 0xFF0000;

// A container that counts what its subclasses could observe.
class CountingContainer : public Container {
 public:
  void calculateWH() override {
    ++measures;
    Container::calculateWH();
  }
  void layout() override {
    ++layouts;
    Container::layout();
  }
  // The index is noted before the base class acts, so even a removal that throws would show in the
  // list. An empty list therefore proves that no removal was tried.
  std::shared_ptr<DisplayObject> removeChildAt(int index) override {
    removals.push_back(index);
    return Container::removeChildAt(index);
  }
  int measures = 0;
  int layouts = 0;
  std::vector<int> removals;
};

// A child that counts its teardowns.
class TornDown : public UIComponent {
 public:
  void destory() override {
    ++destroyed;
    UIComponent::destory();
  }
  int destroyed = 0;
};

// A component with a place and a size but no colour, enough for measuring.
std::shared_ptr<UIComponent> child(double x, double y, double w, double h) {
  auto c = std::make_shared<UIComponent>();
  c->moveTo(x, y);
  c->sizeChange(w, h);
  return c;
}

// The container's own display list, bottom first.
std::vector<const DisplayObject*> ownList(const Container& c) {
  std::vector<const DisplayObject*> out;
  for (const auto& d : c.children()) out.push_back(d.get());
  return out;
}

class ContainerTest : public ::testing::Test {
 protected:
  // The theme is shared by all tests in the process, so it is reset on both sides: no test
  // inherits a changed theme or leaves one behind.
  void SetUp() override { Theme::reset(); }
  void TearDown() override { Theme::reset(); }
};

TEST_F(ContainerTest, StartsWithItsLayerAndBarAndTheDefaultsOfAContainer) {
  Container c;
  EXPECT_EQ(c.width(), 400);
  EXPECT_EQ(c.height(), 400);
  EXPECT_TRUE(c.isDefault(u"width"));
  EXPECT_EQ(c.backgroundAlpha(), 0);
  c.setBackgroundAlpha(0.5);
  EXPECT_EQ(c.backgroundAlpha(), 0.5);
  // Returning to the default gives 0 again, not the 0.5 set before, and the property counts as
  // unset.
  c.setDefault(u"backgroundAlpha");
  EXPECT_EQ(c.backgroundAlpha(), 0);
  EXPECT_TRUE(c.isDefault(u"backgroundAlpha"));
  c.setWidth(150);
  EXPECT_EQ(c.width(), 150);
  c.setDefault(u"width");
  EXPECT_EQ(c.width(), 400);

  // NaN marks an extent that has not been measured yet, which differs from the 0 of a measured
  // container whose children are gone.
  EXPECT_TRUE(std::isnan(c.realWidth()));
  EXPECT_TRUE(std::isnan(c.realHeight()));
  EXPECT_EQ(c.numChildren(), 0);
  // The own list holds the content layer and then the bar, while numChildren() is 0 because it
  // counts the layer's children.
  EXPECT_EQ(ownList(c),
            (std::vector<const DisplayObject*>{c.getContent().get(), c.children()[1].get()}));
  EXPECT_NE(dynamic_cast<const Scroll*>(c.children()[1].get()), nullptr);
  EXPECT_EQ(c.getContent()->width(), 1);
  EXPECT_EQ(c.getContent()->backgroundAlpha(), 0);
  EXPECT_FALSE(c.verticalScrollEnabled());
  EXPECT_FALSE(c.horizontalScrollEnabled());
  EXPECT_TRUE(c.scrollVisible());
  EXPECT_TRUE(Container::canScroll);
  EXPECT_EQ(c.pullDown(), u"下拉刷新");
  EXPECT_EQ(c.pullUp(), u"上拉加载");
  EXPECT_EQ(c.pullDownComplete(), u"松开刷新");
  EXPECT_EQ(c.pullUpComplete(), u"松开加载");
  EXPECT_EQ(c.printPageWidth(), 400);
}

TEST_F(ContainerTest, ChildOperationsGoToTheContentLayer) {
  auto c = std::make_shared<Container>();
  auto a = child(0, 0, 10, 10), b = child(0, 0, 10, 10), d = child(0, 0, 10, 10);
  a->setName(u"a");
  c->addChild(a);
  c->addChild(b);
  // The order is now d, a, b, which puts b at index 2.
  c->addChildAt(d, 0);
  EXPECT_EQ(c->numChildren(), 3);
  EXPECT_EQ(c->getContent()->numChildren(), 3);
  EXPECT_EQ(a->parent(), c->getContent().get());
  // parent() is the real display parent, the content layer; getParent() skips the layer and
  // answers the container.
  EXPECT_EQ(a->getParent(), c);
  EXPECT_EQ(c->getChildAt(0), d);
  EXPECT_EQ(c->getChildIndex(b.get()), 2);
  EXPECT_EQ(c->getChildByName(u"a"), a);
  auto grandchild = child(0, 0, 1, 1);
  a->addChild(grandchild);
  // The search goes below the direct children, so a grandchild counts as contained.
  EXPECT_TRUE(c->contains(grandchild.get()));
  EXPECT_FALSE(c->contains(c->children()[1].get()));  // the bar is not content

  // The order goes from d, a, b to b, d, a. Swapping b and a gives a, d, b, and swapping the
  // indices 0 and 2 gives b, d, a again.
  c->setChildIndex(b.get(), 0);
  EXPECT_EQ(c->getChildIndex(b.get()), 0);
  c->swapChildren(b.get(), a.get());
  EXPECT_EQ(c->getChildAt(0), a);
  c->swapChildrenAt(0, 2);
  EXPECT_EQ(c->getChildAt(2), a);
  EXPECT_EQ(c->removeChildAt(2), a);
  EXPECT_EQ(c->removeChild(b.get()), b);
  EXPECT_EQ(c->numChildren(), 1);
  // Adding a child again moves it to the end.
  c->addChild(b);
  // Before this the order is d, b. Adding d again takes it from the front, giving b, d and still
  // two children.
  c->addChild(d);
  EXPECT_EQ(c->getChildAt(1), d);
  EXPECT_EQ(c->numChildren(), 2);
}

TEST_F(ContainerTest, RefusesAnythingButAComponentAndChangesNothing) {
  Container c;
  c.addChild(child(0, 0, 10, 10));
  // A sprite is a display object but no component; null has to be refused in the same way.
  const std::vector<std::shared_ptr<DisplayObject>> strangers{
      std::make_shared<platform::display::Sprite>(), nullptr};
  for (const auto& stranger : strangers) {
    // The message is part of what is checked, so the exception is caught by hand here; for
    // addChildAt the type alone is enough.
    try {
      c.addChild(stranger);
      ADD_FAILURE() << "accepted a non-component";
    } catch (const IllegalOperationError& e) {
      EXPECT_EQ(e.message(), u"只能添加UIComponent类型的对象");
    }
    EXPECT_THROW(c.addChildAt(stranger, 0), IllegalOperationError);
    EXPECT_EQ(c.numChildren(), 1);
  }
}

TEST_F(ContainerTest, RemovingAStrangerRaisesTheRangeErrorBeforeAnyRemoval) {
  CountingContainer c;
  c.addChild(child(0, 0, 10, 10));
  auto stranger = child(0, 0, 10, 10);
  TraceCapture trace;
  // Looking up a stranger does not throw: it answers -1 and leaves a trace. Removing one does
  // throw.
  EXPECT_EQ(c.getChildIndex(stranger.get()), -1);
  EXPECT_TRUE(trace.contains(u"getChildIndex"));
  EXPECT_THROW(c.removeChild(stranger.get()), std::out_of_range);
  EXPECT_THROW(c.removeChild(nullptr), std::out_of_range);
  EXPECT_TRUE(c.removals.empty());
  EXPECT_EQ(c.numChildren(), 1);
  EXPECT_THROW(c.removeChildAt(-1), std::out_of_range);
  EXPECT_THROW(c.swapChildren(stranger.get(), c.getChildAt(0).get()), std::out_of_range);
}

TEST_F(ContainerTest, RemoveChildrenTakesARangeAndClampsItsEnd) {
  // The end index is included: 1 to 2 removes two children, and 0 to 0 removes one. From 1 to 2
  // the first and the last child stay, so the extent is still 400. From 2 to 100 the end is
  // clamped to 3, which leaves two children and an extent of 200.
  struct Case {
    int begin, end, left;
    double realHeight;
  };
  // Four children 100 high, stacked: the extent is measured again after the removal.
  for (const Case& k : {Case{0, INT_MAX, 0, 0}, Case{1, INT_MAX, 1, 100}, Case{1, 2, 2, 400},
                        Case{2, 100, 2, 200}, Case{0, 0, 3, 400}}) {
    Container c;
    for (int i = 0; i < 4; ++i) c.addChild(child(0, i * 100, 10, 100));
    c.removeChildren(k.begin, k.end);
    EXPECT_EQ(c.numChildren(), k.left) << k.begin << ".." << k.end;
    EXPECT_EQ(c.realHeight(), k.realHeight) << k.begin << ".." << k.end;
  }
  Container c;
  // The default range is accepted on an empty list. With one child, a begin of 3 or -1 is out of
  // range: the end is clamped, the begin is not.
  c.removeChildren();  // nothing on an empty list
  c.addChild(child(0, 0, 10, 10));
  EXPECT_THROW(c.removeChildren(3, 5), std::out_of_range);
  EXPECT_THROW(c.removeChildren(-1), std::out_of_range);
  EXPECT_EQ(c.numChildren(), 1);
}

TEST_F(ContainerTest, AnEmptyContainerShowsItsDisplayArea) {
  for (bool border : {false, true}) {
    Container c;
    c.setTop(10);
    c.setBottom(20);
    c.setLeft(5);
    c.setRight(7);
    c.setBorder(border);
    c.refresh();
    // The paddings come off the size: 400 - 5 - 7 = 388 and 400 - 10 - 20 = 370. A border leaves
    // that area as large as it was, but moves the content layer by its width and adds twice its
    // width to the measured extent.
    const double b = border ? c.borderSize() : 0;
    EXPECT_EQ(c.displayAreaWidth(), 388);
    EXPECT_EQ(c.displayAreaHeight(), 370);
    EXPECT_EQ(c.getContent()->width(), 388);
    EXPECT_EQ(c.getContent()->height(), 370);
    EXPECT_EQ(c.getContent()->x(), 5 + b);
    EXPECT_EQ(c.getContent()->y(), 10 + b);
    EXPECT_EQ(c.verticalMaxScrollPosition(), 0);
    EXPECT_EQ(c.horizontalMaxScrollPosition(), 0);
    // With no children the extent is just the paddings, 10 + 20 and 5 + 7, plus the border on both
    // sides.
    EXPECT_EQ(c.realHeight(), 30 + 2 * b);
    EXPECT_EQ(c.realWidth(), 12 + 2 * b);
    EXPECT_EQ(c.scrollRect(), (Rectangle{0, 0, 388, 370}));
  }
}

TEST_F(ContainerTest, TheExtentFollowsTheChildrenAndClampsThePosition) {
  Container c;
  // The extent is the far edge of the children counted from 0: -50 + 100 = 50 and -20 + 40 = 20.
  // What lies at negative coordinates adds nothing.
  c.addChild(child(-50, -20, 100, 40));
  EXPECT_EQ(c.realWidth(), 50);
  EXPECT_EQ(c.realHeight(), 20);
  EXPECT_EQ(c.getContent()->width(), 400);
  EXPECT_EQ(c.horizontalMaxScrollPosition(), 0);

  // This child ends at 500 across and 600 down, so the limits are 500 - 400 = 100 and 600 - 400 =
  // 200.
  auto tall = child(0, 300, 500, 300);
  c.addChild(tall);
  EXPECT_EQ(c.realHeight(), 600);
  EXPECT_EQ(c.verticalMaxScrollPosition(), 200);
  EXPECT_EQ(c.horizontalMaxScrollPosition(), 100);
  c.positionChange(30, 150);
  EXPECT_EQ(c.horizontalScrollPosition(), 30);
  EXPECT_EQ(c.verticalScrollPosition(), 150);
  EXPECT_EQ(c.scrollRect(), (Rectangle{30, 150, 400, 400}));
  // Each axis is clamped to its own range: -10 becomes 0 and 5000 becomes 200.
  c.positionChange(-10, 5000);
  EXPECT_EQ(c.horizontalScrollPosition(), 0);
  EXPECT_EQ(c.verticalScrollPosition(), 200);

  // Removing the child lowers the limit to 0, and the position of 200 has to follow it, or the
  // clip would show an empty part.
  c.removeChild(tall.get());
  EXPECT_EQ(c.verticalMaxScrollPosition(), 0);
  EXPECT_EQ(c.verticalScrollPosition(), 0);
  EXPECT_EQ(c.scrollRect(), (Rectangle{0, 0, 400, 400}));
  // An axis whose content fits stores 0 whatever it is given.
  c.positionChange(40, 40);
  EXPECT_EQ(c.verticalScrollPosition(), 0);
  EXPECT_EQ(c.horizontalScrollPosition(), 0);
}

TEST_F(ContainerTest, SettingTheSizeStoresAndSizeChangeLaysOut) {
  // A shared_ptr holds the container because getParent() hands out shared ownership, which an
  // object on the stack cannot give.
  auto owner = std::make_shared<CountingContainer>();
  CountingContainer& c = *owner;
  c.refresh();
  const int layouts = c.layouts;
  // The setters store the numbers without a layout, so the content layer keeps its old width until
  // sizeChange runs.
  c.setWidth(200);
  c.setHeight(100);
  EXPECT_EQ(c.layouts, layouts);
  EXPECT_EQ(c.getContent()->width(), 400);
  EXPECT_TRUE(c.sizeChange(250, 120));
  EXPECT_EQ(c.layouts, layouts + 1);
  EXPECT_EQ(c.getContent()->width(), 250);
  EXPECT_EQ(c.scrollRect(), (Rectangle{0, 0, 250, 120}));
  // The same size again answers false and costs no layout.
  EXPECT_FALSE(c.sizeChange(250, 120));
  EXPECT_EQ(c.layouts, layouts + 1);

  // A child that changes its size makes the container lay out again.
  auto a = child(0, 0, 10, 10);
  c.addChild(a);
  a->sizeChange(10, 300);
  // One layout came from sizeChange and one from the child's new size; addChild itself added none.
  // The limit is 300 - 120 = 180.
  EXPECT_EQ(c.layouts, layouts + 2);
  EXPECT_EQ(c.verticalMaxScrollPosition(), 180);
}

TEST_F(ContainerTest, RefreshMakesThePictureAndThePullLabelOnceInTheirPlaces) {
  // A green picture in the working folder.
  orvo::test::ScratchFolder folder;
  // The picture is named by a relative path, so the working folder, which belongs to the whole
  // process, is changed for this test.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const auto png =
      platform::image::ImageCodec::encodePng(platform::image::Bitmap(8, 8, 0xFF00FF00));
  ASSERT_TRUE(png.ok);
  std::ofstream(folder.path() / "back.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.bytes.data()), png.bytes.size());
  // Restores the working folder when the test ends, also when a later ASSERT returns early. It is
  // declared after the scratch folder and so is destroyed before it.
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{previous};

  ComponentScene scene(400, 400);
  auto c = scene.add<Container>(0, 0, 400, 400, 0xFF0000);
  c->setBackgroundImage(u"back.png");
  c->setScrollRefresh(Value(makeFunction([] {})));
  auto overlay = child(0, 0, 20, 20);
  c->addChildToSuper(overlay);
  // The second refresh has to reuse the picture and the label; a second pair would show up in the
  // own list below.
  c->refresh();
  c->refresh();
  auto picture = std::dynamic_pointer_cast<Image>(c->children()[0]);
  auto label = c->scrollRefreshUI();
  ASSERT_TRUE(picture && label);
  // From the bottom up: picture, pull label, content layer, scroll bar, overlay. The order matters
  // because the content has to cover the label and the picture, and the overlay has to cover
  // everything.
  EXPECT_EQ(ownList(*c),
            (std::vector<const DisplayObject*>{picture.get(), label.get(), c->getContent().get(),
                                               c->children()[3].get(), overlay.get()}));
  EXPECT_EQ(c->numChildren(), 0);

  EXPECT_EQ(picture->fillMode(), u"clip");
  EXPECT_EQ(picture->getValue().toString(), u"back.png");
  // The red given to add() does not show, since a container's background is fully transparent
  // unless set otherwise.
  EXPECT_EQ(scene.pixel(200, 200), 0xFF00FF00u) << "the picture shows under the empty content";
  EXPECT_EQ(picture->width(), 400);
  EXPECT_EQ(picture->height(), 400);

  EXPECT_EQ(label->getText(), u"    下拉刷新    ");
  EXPECT_FALSE(label->visible());
  EXPECT_EQ(label->y(), 20);
  EXPECT_EQ(label->fontColor(), 0x909090u);
  EXPECT_EQ(label->fontSize(), Theme::fontSize_small);
  EXPECT_EQ(label->horizontalAlign(), u"center");
  EXPECT_EQ(label->height(), Theme::componentHeight);
  EXPECT_GT(label->textWidth(), 0);
  EXPECT_EQ(label->width(), label->textWidth() + 20);
  // The label is as wide as its text plus 20 and centred in the container, so its x depends on
  // both widths.
  EXPECT_EQ(label->x(), (400 - label->width()) / 2);

  // A new size centres the label and stretches the picture's area again without another refresh.
  c->sizeChange(300, 500);
  EXPECT_EQ(label->x(), (300 - label->width()) / 2);
  EXPECT_EQ(picture->width(), 300);
  EXPECT_EQ(picture->height(), 500);
}

TEST_F(ContainerTest, APullLabelMadeLaterStillSitsOverThePicture) {
  Container c;
  c.setBackgroundImage(u"back.png");
  c.refresh();
  // The picture and the content layer are already in the list at this point, so the label has to
  // be put between them and not simply at the end or the bottom.
  c.setScrollRefresh(Value(u"onRefresh"));
  c.refresh();
  ASSERT_EQ(c.children().size(), 4u);
  EXPECT_EQ(c.children()[1], c.scrollRefreshUI());
  EXPECT_EQ(c.children()[2], c.getContent());
}

TEST_F(ContainerTest, OverlaysGoIntoTheOwnListAtAnyOfItsIndices) {
  auto owner = std::make_shared<CountingContainer>();
  CountingContainer& c = *owner;
  auto first = child(0, 0, 20, 20), second = child(0, 0, 20, 20);
  c.addChildToSuper(first);
  // Index 1 of the own list, although the content layer holds no child.
  c.addChildAtToSuper(second, 1);
  EXPECT_EQ(ownList(c), (std::vector<const DisplayObject*>{c.getContent().get(), second.get(),
                                                           c.children()[2].get(), first.get()}));
  EXPECT_EQ(c.numChildren(), 0);
  EXPECT_EQ(first->getParent().get(), &c);
  const int layouts = c.layouts;
  // A resized overlay causes a layout as a child in the content layer does, although it is not
  // counted as a child.
  first->sizeChange(40, 40);
  EXPECT_EQ(c.layouts, layouts + 1);
}

// Children are removed from the last to the first, so the indices still to come stay valid.
// Measuring after each removal would be wasted work on a container that is going away, and the
// count must not move.
TEST_F(ContainerTest, TeardownRemovesAndTearsDownChildrenWithoutMeasuring) {
  CountingContainer c;
  std::vector<std::shared_ptr<TornDown>> kids;
  for (int i = 0; i < 3; ++i) {
    kids.push_back(std::make_shared<TornDown>());
    c.addChild(kids.back());
  }
  const int measures = c.measures;
  c.destory();
  EXPECT_EQ(c.numChildren(), 0);
  EXPECT_EQ(c.measures, measures);
  EXPECT_EQ(c.removals, (std::vector<int>{2, 1, 0}));
  for (const auto& k : kids) EXPECT_EQ(k->destroyed, 1);
  // Additions still measure.
  c.addChild(child(0, 0, 10, 700));
  // The 700 high child is measured: 700 - 400 = 300. The removal after it is not, so the container
  // goes on skipping measures for removals once it has been torn down.
  EXPECT_EQ(c.measures, measures + 1);
  EXPECT_EQ(c.verticalMaxScrollPosition(), 300);
  c.removeChildAt(0);
  EXPECT_EQ(c.measures, measures + 1);
}

TEST_F(ContainerTest, DesignModeReachesTheChildren) {
  // Modes 0 and 1 are passed on as they are, and 3 reaches the child as 4. Modes 2 and 4 are kept
  // by the container, so the child still has the 7 it was given before.
  struct Case {
    int mode, childMode;
  };
  // 7: left alone.
  for (const Case& k : {Case{0, 0}, Case{1, 1}, Case{2, 7}, Case{3, 4}, Case{4, 7}}) {
    Container c;
    auto a = child(0, 0, 10, 10);
    a->setDesignMode(7);
    c.addChild(a);
    c.setDesignMode(k.mode);
    EXPECT_EQ(c.designMode(), k.mode);
    EXPECT_EQ(a->designMode(), k.childMode) << "mode " << k.mode;
  }
}

TEST_F(ContainerTest, SkinIsInvisibleUntilStyledAndCatchesTouchesOnEmptyParts) {
  ComponentScene scene(400, 400);
  auto c = scene.add<Container>(50, 50, 200, 200, kRed);
  // The container was given red, but its background alpha is 0, so the white root shows through.
  EXPECT_EQ(scene.pixel(100, 100), 0xFFFFFFFFu);
  int downs = 0;
  c->setMouseDown(Value(makeFunction([&downs] { ++downs; })));
  // The point is on an empty, transparent part, and the container must still receive the touch.
  scene.stage.tap(100, 100);
  EXPECT_EQ(downs, 1);

  c->setBackgroundAlpha(1);
  c->setBorder(true);
  c->setBorderColor(0x0000FF);
  c->setBorderAlpha(1);
  c->setBorderSize(4);
  c->refresh();
  EXPECT_EQ(scene.pixel(150, 150), 0xFFFF0000u);
  // The container starts at x 50 with a border of 4, so x 51 lies in the border and x 150 in the
  // background.
  EXPECT_EQ(scene.pixel(51, 150), 0xFF0000FFu);
  // The border moves the content layer inside it.
  EXPECT_EQ(c->getContent()->x(), 4);
}

TEST_F(ContainerTest, PropertiesByNameAndTheClassForDynamicCode) {
  // The class is made by its short name, the way dynamic code and stored data would ask for it.
  Value made = reflect::Reflect::reflect(Value(u"Container"));
  auto c = made.as<Container>();
  ASSERT_TRUE(c);
  c->setArgs(Value(Record::make({{u"top", 10},
                                 {u"left", 4},
                                 {u"verticalScrollEnabled", true},
                                 {u"pullDown", Value(u"拉")},
                                 {u"verticalScrollPosition", 50}})));
  EXPECT_EQ(c->top(), 10);
  EXPECT_TRUE(c->verticalScrollEnabled());
  EXPECT_EQ(c->pullDown(), u"拉");
  EXPECT_EQ(c->verticalScrollPosition(), 0);  // read-only by name
  EXPECT_FALSE(c->isDefault(u"top"));
  c->setDefault(u"top");
  EXPECT_EQ(c->top(), 0);
  EXPECT_TRUE(c->isDefault(u"top"));

  // The method is taken from the registry and run on the instance, which checks the registered
  // addChild and not the C++ one.
  const auto* addChild =
      platform::value::ClassRegistry::global().findMethod(c->classPath(), u"addChild");
  ASSERT_TRUE(addChild);
  const Value args[] = {Value(child(0, 0, 10, 800))};
  addChild->body(*c, args);
  EXPECT_EQ(c->numChildren(), 1);
  // The top padding is back at 0, so the limit is 800 - 400 = 400. The left padding of 4 still
  // counts: the extent is 4 + 10 = 14 wide and the clip 400 - 4 = 396.
  EXPECT_EQ(c->getProperty(u"verticalMaxScrollPosition").toNumber(), 400);
  EXPECT_EQ(c->getProperty(u"realWidth").toNumber(), 14);
  EXPECT_EQ(c->getProperty(u"realHeight").toNumber(), 800);
  EXPECT_EQ(c->getProperty(u"scrollRect").get(u"width").toNumber(), 396);
  // Run by its name, this makes the container as high as its content. Everything then fits, and
  // the scroll limit drops to 0.
  c->executeEvent(Value(u"toRealHealHeight"));
  EXPECT_EQ(c->height(), 800);
  EXPECT_EQ(c->verticalMaxScrollPosition(), 0);
}

TEST_F(ContainerTest, GlobalPointsIntoTheScrolledContent) {
  ComponentScene scene(400, 400);
  auto c = scene.add<Container>(20, 30, 200, 200, kRed);
  c->setTop(5);
  c->addChild(child(0, 0, 10, 1000));
  c->refresh();
  c->positionChange(0, 100);
  // The point is (5, 10) within the container at (20, 30). Taking off the top padding of 5 and
  // adding the scroll of 100 gives y 105; x has neither and stays 5.
  const auto p = c->globalToContent({25, 40});
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 105);
}

TEST_F(ContainerTest, TheValueIsTheRecordOfTheContentAndTheStoreDataKeepsTheChildren) {
  auto c = std::make_shared<Container>();
  EXPECT_TRUE(c->complex());
  EXPECT_TRUE(c->isDefault(u"complex"));
  EXPECT_TRUE(c->storeChildren());
  auto name = std::make_shared<Label>();
  name->setValueField(u"name");
  name->setValue(Value(u"王老师"));
  c->addChild(name);
  c->setScrollRefresh(Value(u"onRefresh"));
  c->refresh();
  // The pull label is decoration: never bound, even with a value field.
  c->scrollRefreshUI()->setValueField(u"pull");
  const Value value = c->getValue();
  ASSERT_TRUE(value.isRecord());
  // The record holds the bound child's field and nothing for the pull label, which is not in the
  // content layer.
  EXPECT_EQ(value.asRecord()->keys(), std::vector<std::u16string>{u"name"});
  EXPECT_EQ(value.get(u"name").toString(), u"王老师");
  // A record given as the value is spread over the children by their value fields.
  c->setValue(Value(Record::make({{u"name", Value(u"李老师")}})));
  EXPECT_EQ(name->getText(), u"李老师");

  const auto data = c->getStoreData();
  auto kept = data->get(u"childComponents").as<ArrayList>();
  ASSERT_TRUE(kept);
  // The stored children are those of the content layer: the one label, without the pull label.
  EXPECT_EQ(kept->length(), 1);
  auto rebuilt = std::make_shared<Container>();
  rebuilt->setStoreData(Value(data));
  // Building from the stored data brings back the child together with its binding and its current
  // value.
  EXPECT_EQ(rebuilt->numChildren(), 1);
  EXPECT_EQ(rebuilt->getValue().get(u"name").toString(), u"李老师");

  // A container is complex by default, so false counts as a set value and the default brings true
  // back.
  c->setComplex(false);
  EXPECT_FALSE(c->complex());
  EXPECT_FALSE(c->isDefault(u"complex"));
  c->setDefault(u"complex");
  EXPECT_TRUE(c->complex());
}

// The property each descriptor of a list edits, in order.
std::vector<std::u16string> fields(const std::shared_ptr<ArrayList>& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < list->length(); ++i)
    out.push_back(list->getItemAt(i).get(u"args").get(u"valueField").toString());
  return out;
}

// Compares the descriptors by the property they edit, so the test does not depend on labels or
// editors. The second list names properties that a container must not offer.
TEST_F(ContainerTest, DescribesItsPropertiesToTheDesigner) {
  const auto names = fields(Container().propertyList());
  auto has = [&names](std::u16string_view n) {
    return std::find(names.begin(), names.end(), n) != names.end();
  };
  for (const char16_t* on :
       {u"x", u"width", u"complex", u"enabled", u"printVisible", u"title", u"titleColor",
        u"printPageWidth", u"printPageHeight", u"backgroundColor", u"top", u"right",
        u"verticalScrollPosition", u"horizontalScrollPolicy"})
    EXPECT_TRUE(has(on)) << platform::value::toUtf8(on);
  for (const char16_t* off :
       {u"value", u"valueField", u"reg", u"required", u"validateTip", u"click", u"change", u"gap"})
    EXPECT_FALSE(has(off)) << platform::value::toUtf8(off);
  // The skin comes after the basic group, the paddings after the skin.
  EXPECT_LT(std::find(names.begin(), names.end(), u"backgroundColor") - names.begin(),
            std::find(names.begin(), names.end(), u"top") - names.begin());
}

// Print jobs write into a scratch folder while alive.
class PrintFolder {
 public:
  explicit PrintFolder(const std::filesystem::path& folder) {
    const std::vector<std::string> args{"--print-dir=" + folder.string()};
    // install() answers the settings that were active before, and the destructor puts them back.
    // Guards can therefore be nested if they end in the reverse order.
    previous_ = std::make_unique<platform::system::Settings>(platform::system::Settings::install(
        platform::system::Settings::parse(args, platform::system::Settings::processEnvironment())
            .settings));
  }
  ~PrintFolder() { platform::system::Settings::install(*previous_); }

 private:
  std::unique_ptr<platform::system::Settings> previous_;
};

// A container 300 by 300 scrolled to its second row of three, 300 high each: red, green and
// blue.
class ContainerPrint : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    c = scene.add<Container>(0, 0, 300, 300, 0xFFFFFF);
    // Each panel goes below the ones already there, at y 0, 300 and 600, since the count of
    // children grows with every pass.
    for (uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu})
      scene.add(0, c->numChildren() * 300, 300, 300, colour, c.get());
    // Scrolled to the middle, so a print that used the visible clip, or did not put it back, would
    // be noticed.
    c->positionChange(0, 300);
  }

  ComponentScene scene{400, 400};
  std::shared_ptr<Container> c;
  orvo::test::ScratchFolder folder;
  // Declared after the folder because it takes the folder's path, and destroyed before it.
  PrintFolder printFolder{folder.path()};
};

// The content is 900 high and a page takes 300 of it, which gives three pages of one colour each.
// The scroll position does not matter for what is printed, but the clip and the scale have to be
// as before afterwards.
TEST_F(ContainerPrint, TheContentIsCutIntoPagesOfThePrintPageSize) {
  TAVELO_REQUIRE_PDFTOPPM();
  TraceCapture trace;
  c->print();
  EXPECT_EQ(trace.text(), u"");
  EXPECT_EQ(c->scrollRect(), (Rectangle{0, 300, 300, 300})) << "the clip is put back";
  EXPECT_EQ(c->getContent()->scaleX(), 1);
  const auto pdfs = folder.files(".pdf");
  ASSERT_EQ(pdfs.size(), 1u);
  const auto pages = orvo::test::rasterize(pdfs[0], 20);
  ASSERT_EQ(pages.size(), 3u);
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (size_t i = 0; i < pages.size(); ++i) {
    // A square part of the content fills the page's width, so its middle is half the width down as
    // well. Half the page's height would be a different point, as the paper is taller than wide.
    const uint32_t middle = pages[i].pixel(pages[i].width() / 2, pages[i].width() / 2);
    for (int shift = 0; shift < 24; shift += 8)
      EXPECT_NEAR(int((middle >> shift) & 255), int((colours[i] >> shift) & 255), 8)
          << "page " << i;
  }

  // A page height of its own: two pages of 450.
  c->setPrintPageHeight(450);
  c->print();
  const auto more = folder.files(".pdf");
  ASSERT_EQ(more.size(), 2u);
  // The folder holds both prints now; the new one is told apart by its path, without relying on
  // the order of the files.
  for (const auto& pdf : more)
    if (pdf != pdfs[0]) {
      EXPECT_EQ(orvo::test::rasterize(pdf, 10).size(), 2u);
    }
}

// With a job from the caller the content is added as a single page and not cut up. The caller
// starts and sends the job, and the content's scale is checked after sending.
TEST_F(ContainerPrint, AGivenJobTakesTheContentAsOnePage) {
  auto job = std::make_shared<platform::print::Print>(folder.path());
  ASSERT_TRUE(job->start());
  c->print(job);
  EXPECT_EQ(job->pageCount(), 1);
  EXPECT_EQ(c->scrollRect(), (Rectangle{0, 300, 300, 300}));
  ASSERT_TRUE(job->send());
  EXPECT_EQ(c->getContent()->scaleX(), 1);
}

TEST_F(ContainerPrint, APrinterThatCannotStartIsReported) {
  std::filesystem::path file = folder.path() / "file";
  std::ofstream(file).put('x');
  // A folder cannot be made below a regular file, so the print job fails to start. The alert must
  // come out once, and the clip must stay where it was.
  PrintFolder unusable(file / "pages");
  TraceCapture trace;
  c->print();
  EXPECT_EQ(trace.text(), u"打印机无法启动!\n");
  EXPECT_EQ(c->scrollRect(), (Rectangle{0, 300, 300, 300}));
}

}  // namespace
}  // namespace orvo::framework::component::test
