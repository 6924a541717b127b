/*
 * Checks a toggle cell that shows a pupil's portrait and name beside a check box. The fixture
 * names the record fields the cell reads, counts its change events and puts it on a headless
 * stage, where taps are real stage input. Tests show a record through setData and refresh, then
 * read the state back from getValue and from which of ring and check mark is visible. Taps flip
 * the state and report it, whereas setValue changes it silently.
 */
#include "teacher/ImageRaidoButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/component/Image.h"
#include "framework/icon/Icon.h"
#include "framework/system/Theme.h"
#include "platform/display/Shape.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::teacher {
namespace {

using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

// An undefined portrait leaves the field out, while null and an empty text are stored, so the
// portrait test can cover each of these cases.
Value pupil(const Value& portrait) {
  auto r = Record::make({{u"baby_id", Value(7)}, {u"baby_name", Value(u"小明")}});
  if (!portrait.isUndefined()) r->set(u"baby_portrait", portrait);
  return Value(r);
}

// A 145 by 120 cell of the performance page's pupil column, on the stage at (0, 0).
class PupilCell : public ::testing::Test {
 protected:
  // The field names are set before data arrives, since the cell looks up portrait, caption and
  // value through them. No refresh happens here, so each test calls show first.
  PupilCell() {
    Theme::reset();
    cell = std::make_shared<ImageRaidoButton>();
    cell->itemIconField = u"baby_portrait";
    cell->itemLabelField = u"baby_name";
    cell->itemValueField = u"baby_id";
    cell->setBackgroundAlpha(0);
    cell->setChange(Value(platform::value::makeFunction([this] { ++changes; })));
    cell->setWidth(145);
    cell->setHeight(120);
    stage.stage().addChild(cell);
  }
  ~PupilCell() override { stage.stage().removeChild(cell.get()); }

  void show(const Value& data) {
    cell->setData(data);
    cell->refresh();
  }
  // The point (70, 60) lies inside the 145 by 120 cell at the stage's origin, near its middle.
  void tap() {
    stage.tap(70, 60);
    stage.advance(0);
  }
  bool on() const { return cell->getValue().toBoolean(); }

  platform::headless::HeadlessStage stage{400, 400};
  std::shared_ptr<ImageRaidoButton> cell;
  int changes = 0;
};

TEST_F(PupilCell, ANewCellIsOnAndEachTapFlipsItWithAChange) {
  show(pupil(Value(u"k1")));
  // No value has been set at this point, so on is the state a cell starts with.
  EXPECT_TRUE(on());
  EXPECT_TRUE(cell->checkIcon()->visible());
  tap();
  EXPECT_FALSE(on());
  // Ring and check mark exclude each other: the ring stands for off and the mark for on.
  EXPECT_TRUE(cell->ring()->visible());
  EXPECT_FALSE(cell->checkIcon()->visible());
  EXPECT_EQ(changes, 1);
  tap();
  EXPECT_TRUE(on());
  EXPECT_FALSE(cell->ring()->visible());
  EXPECT_EQ(changes, 2);
}

TEST_F(PupilCell, SetValueTakesTrueTheTextTrueAndShiOnlyAndReportsNothing) {
  show(pupil(Value(u"k1")));
  // Text is not judged by being non-empty, nor a number by being non-zero: u"否" and 1 both switch
  // the cell off. Off values also come right after on values, so the cell must really change back.
  const struct {
    Value v;
    bool on;
  } cases[] = {
      {Value(false), false},  {Value(false), false}, {Value(u"是"), true}, {Value(u"否"), false},
      {Value(u"true"), true}, {Value(1), false},     {Value(true), true},  {Value::null(), false},
  };
  for (const auto& c : cases) {
    cell->setValue(c.v);
    EXPECT_EQ(on(), c.on) << c.v.toUtf8();
    EXPECT_EQ(cell->ring()->visible(), !c.on);
  }
  // Eight calls of setValue, several of which flip the state, leave the count at 0. Code that sets
  // a value therefore has to do its own follow-up work.
  EXPECT_EQ(changes, 0);
}

TEST_F(PupilCell, ThePortraitIsTheThumbnailOrTheDefault) {
  // A key becomes a thumbnail address. A missing, empty or null portrait gives the default
  // picture, and the default's own path is passed through as it is instead of being treated as a
  // key.
  const struct {
    Value portrait;
    const char* shown;
  } cases[] = {
      {Value(u"k1"), "qiniu:k1?imageView2/1/w/200/h/200"},
      {Value(), "images/register/head.png"},
      {Value(u""), "images/register/head.png"},
      {Value::null(), "images/register/head.png"},
      {Value(u"images/register/head.png"), "images/register/head.png"},
  };
  for (const auto& c : cases) {
    // The one cell is reused for every case, so each refresh also has to replace the portrait of
    // the case before.
    show(pupil(c.portrait));
    EXPECT_EQ(cell->icon().toUtf8(), c.shown);
    EXPECT_EQ(cell->iconUI()->icon().toUtf8(), c.shown);
    EXPECT_EQ(cell->iconUI()->getText(), u"小明");
    EXPECT_EQ(cell->iconUI()->direction(), u"bottom");
  }
}

TEST_F(PupilCell, TheTileAndTheBoxShareTheCell) {
  show(pupil(Value(u"k1")));
  // The box takes 2 + 30 = 32 on the left and the tile gets the remaining 145 - 32 = 113. The box
  // is centred in height: (120 - 30) / 2 = 45.
  EXPECT_DOUBLE_EQ(cell->iconUI()->x(), 32);
  EXPECT_DOUBLE_EQ(cell->iconUI()->width(), 113);
  EXPECT_DOUBLE_EQ(cell->iconUI()->height(), 120);
  EXPECT_DOUBLE_EQ(cell->ring()->x(), 2);
  EXPECT_DOUBLE_EQ(cell->ring()->y(), 45);
  EXPECT_DOUBLE_EQ(cell->checkIcon()->x(), 2);
  EXPECT_DOUBLE_EQ(cell->checkIcon()->y(), 45);
  EXPECT_DOUBLE_EQ(cell->checkIcon()->width(), 30);
  EXPECT_EQ(cell->iconUI()->fontColor(), ImageRaidoButton::kCaptionColor);
  // A new size lays the cell out again.
  EXPECT_FALSE(cell->sizeChange(145, 120));
  EXPECT_TRUE(cell->sizeChange(145, 160));
  // The taller cell moves the box to (160 - 30) / 2 = 65 without a refresh.
  EXPECT_DOUBLE_EQ(cell->ring()->y(), 65);
}

TEST_F(PupilCell, PlainDataIsTheCaptionWithoutAPortraitAndNoneCentresTheBox) {
  // A value that is not a record is used as the caption itself. The tile then has no picture, yet
  // the box keeps its place at the left.
  show(Value(u"全体"));
  EXPECT_EQ(cell->label(), u"全体");
  EXPECT_TRUE(cell->icon().isNull());
  EXPECT_EQ(cell->iconUI()->direction(), u"none");
  EXPECT_FALSE(cell->iconUI()->image());
  EXPECT_DOUBLE_EQ(cell->ring()->x(), 2);

  show(Value(12));
  EXPECT_EQ(cell->label(), u"12");

  // Without a caption there is no tile to leave room for, so the box moves to the middle, at (145
  // - 30) / 2 + 1 = 58.5.
  show(Value::null());
  EXPECT_EQ(cell->label(), u"");
  EXPECT_DOUBLE_EQ(cell->ring()->x(), (145 - 30) / 2.0 + 1);
  EXPECT_DOUBLE_EQ(cell->checkIcon()->x(), (145 - 30) / 2.0 + 1);
}

TEST_F(PupilCell, APictureOfAColumnOfPupils) {
  // Hides the fixture's own cell so that it does not show in the picture beside the column.
  cell->setVisible(false);
  std::vector<std::shared_ptr<ImageRaidoButton>> column;
  for (int i = 0; i < 3; ++i) {
    auto c = std::make_shared<ImageRaidoButton>();
    c->itemIconField = u"baby_portrait";
    c->itemLabelField = u"baby_name";
    c->setBackgroundAlpha(0);
    c->setWidth(145);
    c->setHeight(120);
    c->moveTo(200, 120.0 * i);
    c->setData(pupil(Value()));
    c->refresh();
    // The value is set after the refresh, and the cell in the middle is the one that goes off.
    if (i == 1) c->setValue(Value(false));
    stage.stage().addChild(c);
    column.push_back(c);
  }
  stage.advance(0);
  // The ring of the cell that is off, at its left end; the mark's disc on the others.
  EXPECT_EQ(stage.getPixel(200 + 3, 120 + 60) & 0xFFFFFF, 0xB5B5B5u);
  // The point is the centre of the first cell's box, 2 + 15 = 17 across and 45 + 15 = 60 down. It
  // must differ from white, so something of the mark is drawn there.
  EXPECT_NE(stage.getPixel(200 + 17, 60) & 0xFFFFFF, 0xFFFFFFu);
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/pupil-toggles.png");
  // The stage belongs to the fixture and outlives this local column, so the cells are taken off it
  // here.
  for (auto& c : column) stage.stage().removeChild(c.get());
}

}  // namespace
}  // namespace orvo::teacher
