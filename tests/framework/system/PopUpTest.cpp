/*
 * Checks the layer that shows one pop at a time over a veil: where a pop is placed, when it is
 * closed and destroyed, and what its disappear handler may do. The tests drive it through the
 * static show and close calls, which act on the one layer the fixture has added to the scene.
 * Closing the shown pop runs its handler, destroys and detaches it, and hides the layer unless the
 * handler has shown another pop.
 */
#include "framework/system/PopUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayerScene.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo::framework::system::test {
namespace {

using component::UIComponent;
using platform::value::IllegalOperationError;
using platform::value::makeFunction;
using platform::value::Value;

// A pop that counts its disappear handler and its destruction.
class Pop : public UIComponent {
 public:
  Pop(double w, double h, double x = 0, double y = 0) {
    setWidth(w);
    setHeight(h);
    moveTo(x, y);
    setBackgroundColor(0xFF0000);
    setDisappear(makeFunction([this] { ++disappeared; }));
  }
  void destory() override {
    ++destroyed;
    UIComponent::destory();
  }
  int disappeared = 0;
  int destroyed = 0;
};

class PopUpTest : public ::testing::Test {
 protected:
  PopUpTest() { layer = scene.addLayer(std::make_shared<PopUp>()); }

  LayerScene scene;
  std::shared_ptr<PopUp> layer;
};

TEST_F(PopUpTest, TheLayerIsMadeOnceAndStartsHiddenWithAGreyVeil) {
  EXPECT_EQ(PopUp::layer(), layer.get());
  try {
    PopUp second;
    FAIL() << "a second layer was made";
  } catch (const IllegalOperationError& e) {
    EXPECT_EQ(e.message(), u"PopUp不可重复初始化");
  }
  EXPECT_EQ(PopUp::layer(), layer.get());
  EXPECT_FALSE(layer->visible());
  EXPECT_EQ(layer->backgroundColor(), 0xD9D9D9u);
  EXPECT_DOUBLE_EQ(layer->backgroundAlpha(), 0.2);
  EXPECT_FALSE(layer->border());
  EXPECT_EQ(PopUp::currentPop(), nullptr);
}

// A 300 by 200 pop on the 720 by 1280 layer goes below when the reference's bottom edge is less
// than 1280 - 200 - 10 = 1070. The second row has its bottom at 1240, so the pop's top becomes
// 1200 - 200 = 1000, and its x of 600 is cut to 720 - 300 - 10 = 410.
TEST_F(PopUpTest, APopGoesBelowItsReferenceOrAboveWhenItWouldNotFit) {
  struct Case {
    double refX, refY, refW, refH;
    double popX, popY;
  } cases[] = {
      {100, 200, 50, 40, 100, 240},    // below, at the reference's left edge
      {600, 1200, 50, 40, 410, 1000},  // above, moved in from the right edge
      {100, 1030, 50, 40, 100, 830},   // 1070 is not below 1280 - 200 - 10
      {100, 1029, 50, 40, 100, 1069},  // 1069 is
      {-50, -60, 50, 40, 0, 0},        // raised to 0 on both sides
      {500, 0, 10, 10, 410, 10},       // 500 is beyond 720 - 300 - 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.refX << ", " << c.refY);
    auto ref = scene.addPage(c.refX, c.refY, c.refW, c.refH, 0x00FF00);
    // It starts at (5, 5), a place none of the rows expects, so a pop that was not moved would
    // fail.
    auto pop = std::make_shared<Pop>(300, 200, 5, 5);
    PopUp::show(pop, ref);
    EXPECT_EQ(PopUp::currentPop(), pop);
    EXPECT_TRUE(layer->visible());
    EXPECT_DOUBLE_EQ(pop->x(), c.popX);
    EXPECT_DOUBLE_EQ(pop->y(), c.popY);
    PopUp::close();
    scene.root->removeChild(ref.get());
  }
}

TEST_F(PopUpTest, WithoutAReferenceAPopKeepsItsOwnPlaceOnTopOfTheLayer) {
  auto other = std::make_shared<UIComponent>();
  // A child added beforehand shows that the pop is put on top of what the layer already holds.
  layer->addChild(other);
  auto pop = std::make_shared<Pop>(720, 420, 0, 860);
  PopUp::show(pop);
  EXPECT_DOUBLE_EQ(pop->x(), 0);
  EXPECT_DOUBLE_EQ(pop->y(), 860);
  EXPECT_EQ(layer->getChildIndex(pop.get()), layer->numChildren() - 1);
  EXPECT_FALSE(pop->graphics().empty());  // refreshed
  layer->removeChild(other.get());
  PopUp::show(nullptr);
  EXPECT_EQ(PopUp::currentPop(), pop);
}

TEST_F(PopUpTest, ClosingRunsDisappearOnceAndDestroysOnlyThePopShown) {
  auto pop = std::make_shared<Pop>(300, 200);
  auto other = std::make_shared<Pop>(300, 200);
  PopUp::show(pop);
  // Closing a pop that is not the one shown answers false and changes nothing.
  EXPECT_FALSE(PopUp::close(other));
  EXPECT_EQ(PopUp::currentPop(), pop);
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(pop->disappeared, 0);

  EXPECT_TRUE(PopUp::close());
  EXPECT_EQ(pop->disappeared, 1);
  EXPECT_EQ(pop->destroyed, 1);
  EXPECT_EQ(pop->parent(), nullptr);
  EXPECT_EQ(PopUp::currentPop(), nullptr);
  EXPECT_FALSE(layer->visible());
  EXPECT_TRUE(PopUp::close());  // nothing shown
  EXPECT_EQ(pop->disappeared, 1);

  PopUp::show(other);
  EXPECT_TRUE(PopUp::close(other));
  EXPECT_EQ(other->destroyed, 1);
}

TEST_F(PopUpTest, ShowingASecondPopClosesTheFirstBeforeIt) {
  auto first = std::make_shared<Pop>(300, 200);
  auto second = std::make_shared<Pop>(300, 200);
  bool firstGoneWhenShown = false;
  second->setDisappear(Value::null());
  PopUp::show(first);
  // The handler records whether second still had no parent when first was closed, which proves the
  // order of the two steps.
  first->setDisappear(makeFunction([&] { firstGoneWhenShown = second->parent() == nullptr; }));
  PopUp::show(second);
  EXPECT_TRUE(firstGoneWhenShown);
  EXPECT_EQ(first->destroyed, 1);
  EXPECT_EQ(PopUp::currentPop(), second);
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(PopUpTest, ShowingThePopShownAgainKeepsIt) {
  auto pop = std::make_shared<Pop>(300, 200);
  auto ref = scene.addPage(100, 200, 50, 40, 0x00FF00);
  PopUp::show(pop);
  // Only the position changes: the reference ends at 200 + 40 = 240, and the pop moves there
  // without being closed in between.
  PopUp::show(pop, ref);
  EXPECT_EQ(pop->disappeared, 0);
  EXPECT_EQ(pop->destroyed, 0);
  EXPECT_EQ(PopUp::currentPop(), pop);
  EXPECT_EQ(pop->parent(), layer.get());
  EXPECT_DOUBLE_EQ(pop->y(), 240);
}

TEST_F(PopUpTest, ADisappearHandlerMayShowTheNextPop) {
  auto first = std::make_shared<Pop>(300, 200);
  auto next = std::make_shared<Pop>(300, 200);
  first->setDisappear(makeFunction([&] { PopUp::show(next); }));
  PopUp::show(first);
  // The handler shows next while this close is still running, and the close must not then hide the
  // layer or drop next.
  PopUp::close();
  EXPECT_EQ(PopUp::currentPop(), next);
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(next->parent(), layer.get());
}

TEST_F(PopUpTest, ATapOnTheVeilClosesThePopButATapOnThePopDoesNot) {
  auto pop = std::make_shared<Pop>(300, 200, 100, 100);
  int taps = 0;
  pop->setClick(makeFunction([&] { ++taps; }));
  PopUp::show(pop);
  // The pop covers x 100 to 400 and y 100 to 300, so (200, 200) hits it and (600, 900) hits the
  // veil.
  scene.stage.tap(200, 200);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(PopUp::currentPop(), pop);
  // A touch that begins on the pop and ends on the veil is no tap on the veil.
  scene.stage.press(200, 200);
  scene.stage.release(600, 900);
  EXPECT_EQ(PopUp::currentPop(), pop);

  scene.stage.tap(600, 900);
  EXPECT_EQ(PopUp::currentPop(), nullptr);
  EXPECT_EQ(pop->disappeared, 1);
  EXPECT_EQ(pop->destroyed, 1);
  EXPECT_FALSE(layer->visible());
}

TEST_F(PopUpTest, ThePopsDisappearHandlerFailingStillDestroysIt) {
  auto pop = std::make_shared<Pop>(300, 200);
  pop->setDisappear(makeFunction([]() -> Value { throw std::runtime_error("broken"); }));
  PopUp::show(pop);
  // The exception reaches the caller, yet the cleanup is complete: pop destroyed, no current pop,
  // layer hidden.
  EXPECT_THROW(PopUp::close(), std::runtime_error);
  EXPECT_EQ(pop->destroyed, 1);
  EXPECT_EQ(PopUp::currentPop(), nullptr);
  EXPECT_FALSE(layer->visible());
}

TEST(PopUpWithoutLayer, ShowingDoesNothingAndClosingAnswersByTheArgument) {
  // A plain TEST builds no scene, and the layers of tests run earlier must have unregistered
  // themselves by now.
  ASSERT_EQ(PopUp::layer(), nullptr);
  auto pop = std::make_shared<UIComponent>();
  PopUp::show(pop);
  EXPECT_EQ(pop->parent(), nullptr);
  // With nothing to close the answer is true, but a pop passed in is not the one shown, so the
  // answer for it is false.
  EXPECT_TRUE(PopUp::close());
  EXPECT_FALSE(PopUp::close(pop));
}

}  // namespace
}  // namespace orvo::framework::system::test
