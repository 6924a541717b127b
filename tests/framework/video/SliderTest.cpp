#include "framework/component/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "VideoScene.h"
#include "framework/component/DragManager.h"
#include "framework/component/slider/SliderThumb.h"
#include "framework/component/slider/SliderTrack.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;

constexpr uint32_t kBand2 = 0xFF0000;

// A slider 212 by 20 at (10, 10): its track runs from stage x 16 to 216 at y 19 to 21, the
// thumb's centre is at stage (16 + value's share of 200, 20).
class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    slider = scene.place<Slider>(10, 10, 212, 20);
    slider->setChange(makeFunction([this] { ++changes; }));
  }

  // The stage x of a slider-local x.
  static double stageX(double local) { return 10 + local; }
  uint32_t trackColour(double localX) { return scene.rgb(stageX(localX), 20); }

  VideoScene scene;
  std::shared_ptr<Slider> slider;
  int changes = 0;
};

TEST_F(SliderTest, TheTrackSpansTheWidthLessTheThumbAndAPressJumpsToThePoint) {
  EXPECT_EQ(slider->trackSize(), 200);
  EXPECT_EQ(slider->track()->x(), 6);
  EXPECT_EQ(slider->track()->height(), 2);
  EXPECT_EQ(slider->track()->y(), 9);
  EXPECT_EQ(slider->thumb()->y(), 4);

  struct {
    double x, value;
  } presses[] = {{106, 50}, {3, 0}, {56, 25}};
  for (const auto& p : presses) {
    scene.stage.tap(stageX(p.x), 20);
    EXPECT_EQ(slider->value(), p.value) << p.x;
    // The thumb's centre stands over the value's point.
    EXPECT_EQ(slider->thumb()->x() + 6, 6 + p.value * 2) << p.x;
  }
  // A point beyond either end reads as that end.
  EXPECT_EQ(slider->getValueByPositon(250), 100);
  EXPECT_EQ(slider->getValueByPositon(-40), 0);
}

TEST_F(SliderTest, SetValueClampsAndReportsOnlyRealChanges) {
  slider->setValue(Value(150));
  EXPECT_EQ(slider->value(), 100);
  EXPECT_EQ(changes, 1);
  // A value beyond the range reports a change even when the clamped value is the same.
  slider->setValue(Value(170));
  EXPECT_EQ(changes, 2);
  for (const Value& v :
       {Value(NAN), Value(u"40"), Value(u"abc"), Value(100), Value::null(), Value(true)}) {
    slider->setValue(v);
    EXPECT_EQ(slider->value(), 100);
  }
  EXPECT_EQ(changes, 2);
  slider->setValue(Value(-3));
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(slider->thumb()->x(), 0);
  EXPECT_EQ(changes, 3);
}

TEST_F(SliderTest, BandsShowTheValueAndTheSecondMark) {
  slider->setColor2(kBand2);
  slider->setValue(Value(50));
  slider->setColorChangePosition2(75);  // redraws at once
  EXPECT_TRUE(near(trackColour(30), Slider::kColor1));
  EXPECT_TRUE(near(trackColour(130), kBand2));
  EXPECT_TRUE(near(trackColour(190), Slider::kColor3));

  // A second mark below the value empties band 2: band 3 starts at the thumb.
  slider->setColorChangePosition2(30);
  EXPECT_TRUE(near(trackColour(90), Slider::kColor1));
  for (double x : {120.0, 130.0, 160.0, 200.0}) EXPECT_TRUE(near(trackColour(x), Slider::kColor3));

  // Unset, band 2 runs to the maximum; band 1 follows the value.
  slider->setColorChangePosition2(NAN);
  slider->setValue(Value(20));
  EXPECT_TRUE(near(trackColour(30), Slider::kColor1));
  EXPECT_TRUE(near(trackColour(150), kBand2));
}

TEST_F(SliderTest, AMaximumBelowTheMinimumReadsAsTheMinimum) {
  slider->setColor2(kBand2);
  slider->setMinimum(10);
  slider->setMaximum(5);
  EXPECT_EQ(slider->maximum(), 10);
  slider->setValue(Value(30));
  EXPECT_EQ(slider->value(), 10);
  EXPECT_EQ(slider->thumb()->x(), 0);
  for (double x : {20.0, 100.0, 200.0}) EXPECT_TRUE(near(trackColour(x), kBand2)) << x;
}

TEST_F(SliderTest, DraggingTheThumbChangesTheValueAtEveryMove) {
  scene.stage.drag({16, 20}, {116, 20}, 5);
  EXPECT_EQ(slider->value(), 50);
  EXPECT_EQ(slider->thumb()->x(), 100);
  EXPECT_GE(changes, 4);
  // The thumb stays on its row and within the track.
  scene.quiet();
  scene.stage.drag({116, 20}, {300, 90}, 5);
  EXPECT_EQ(slider->value(), 100);
  EXPECT_EQ(slider->thumb()->x(), 200);
  EXPECT_EQ(slider->thumb()->y(), 4);
}

TEST_F(SliderTest, WithoutLiveDragOneChangeComesAtTheRelease) {
  slider->setLiveDrag(false);
  scene.stage.press(16, 20);
  scene.stage.move(66, 20);
  scene.stage.move(116, 20);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(slider->getLiveValue(), 50);
  EXPECT_EQ(slider->thumb()->x(), 100);
  // Band 1 follows the thumb while the value stays.
  EXPECT_TRUE(near(trackColour(80), Slider::kColor1));
  EXPECT_EQ(changes, 0);
  scene.stage.release(116, 20);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(slider->value(), 50);
  EXPECT_EQ(slider->getLiveValue(), 50);
}

TEST_F(SliderTest, APointerMoveWithTheButtonHeldDragsTheThumb) {
  // The press jumps to 25; moving on drags the thumb from there.
  scene.stage.press(stageX(56), 20);
  EXPECT_EQ(slider->value(), 25);
  scene.stage.move(stageX(80), 20);
  EXPECT_EQ(DragManager::currentDragTarget(), slider->thumb());
  scene.stage.move(stageX(106), 20);
  scene.stage.release(stageX(106), 20);
  EXPECT_EQ(slider->value(), 50);
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
}

TEST_F(SliderTest, DragCallbacksRunByTheParametersTheyDeclare) {
  std::vector<std::string> calls;
  std::vector<Value> given;
  slider->thumbDragStart = Value(makeFunction([&] { calls.push_back("start"); }));
  slider->thumbDraging = Value(makeFunction([&](Value s) {
    calls.push_back("move");
    given.push_back(s);
  }));
  slider->thumbDragEnd =
      Value(makeFunction([&](Value, Value) { calls.push_back("end with two"); }));
  scene.stage.drag({16, 20}, {56, 20}, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "move", "move"}));
  for (const Value& s : given) EXPECT_EQ(s.as<Slider>(), slider);

  // The callbacks see the drag's own step done: the value at the end, the thumb's look.
  double atEnd = -1;
  slider->thumbDragEnd = Value(makeFunction([&](Value s) { atEnd = s.as<Slider>()->value(); }));
  scene.quiet();
  scene.stage.drag({56, 20}, {116, 20}, 2);
  EXPECT_EQ(atEnd, 50);
}

TEST_F(SliderTest, TheThumbAndTrackKeepTheirFixedSizes) {
  auto thumb = slider->thumb();
  EXPECT_FALSE(thumb->sizeChange(40, 40));
  EXPECT_EQ(thumb->width(), 12);
  EXPECT_EQ(thumb->height(), 12);
  slider::SliderTrack loose;
  EXPECT_EQ(loose.width(), 50);
  loose.setHeight(30);
  EXPECT_EQ(loose.height(), 2);
  // The thumb's looks: normal, hover while the pointer is over the slider, dragging.
  EXPECT_TRUE(near(scene.rgb(16, 20), slider::SliderThumb::kOutColor));
  scene.stage.hover(100, 20);
  EXPECT_TRUE(near(scene.rgb(16, 20), slider::SliderThumb::kOverColor));
  scene.stage.hover(300, 200);
  EXPECT_TRUE(near(scene.rgb(16, 20), slider::SliderThumb::kOutColor));
  scene.stage.press(16, 20);
  EXPECT_TRUE(near(scene.rgb(16, 20), slider::SliderThumb::kDragColor));
  scene.stage.release(16, 20);
}

}  // namespace
}  // namespace orvo::framework::component::test
