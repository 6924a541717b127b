/*
 * Checks a form row's value field: a right-aligned text with an arrow picture after it. The tests
 * size the field, give it a value and refresh it, then read the layout from its label and image.
 * The value is kept as it was given, and the label shows only its text form. The last test draws
 * the field and looks for text pixels on both sides of the margin.
 */
#include "teacher/MoreLabel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::teacher {
namespace {

using framework::system::Theme;
using platform::value::Value;

TEST(MoreLabel, TheArrowEndsTheRowAndTheTextEndsItsMarginBeforeIt) {
  Theme::reset();
  auto more = std::make_shared<MoreLabel>();
  // The arrow is 36 by 24, so it starts at 440 - 36 = 404 and is centred at (60 - 24) / 2 = 18.
  // The label takes the 404 before it, and with its right margin of 20 the text ends at 384.
  more->setWidth(440);
  more->setHeight(60);
  more->setValue(Value(u"年"));
  more->refresh();
  EXPECT_DOUBLE_EQ(more->moreImg()->x(), 404);
  EXPECT_DOUBLE_EQ(more->moreImg()->y(), 18);
  EXPECT_DOUBLE_EQ(more->moreImg()->width(), 36);
  EXPECT_DOUBLE_EQ(more->moreImg()->height(), 24);
  EXPECT_EQ(more->moreImg()->getValue().toUtf8(), "images/more.png");
  EXPECT_DOUBLE_EQ(more->lab()->x(), 0);
  EXPECT_DOUBLE_EQ(more->lab()->width(), 404);
  EXPECT_DOUBLE_EQ(more->lab()->height(), 60);
  EXPECT_EQ(more->lab()->horizontalAlign(), u"right");
  EXPECT_DOUBLE_EQ(more->lab()->rightMargin(), 20);
  EXPECT_EQ(more->lab()->getText(), u"年");
  EXPECT_EQ(more->lab()->parent(), more.get());
}

TEST(MoreLabel, TheValueComesBackAsGivenAndShowsAsTextWithoutAChange) {
  Theme::reset();
  auto parent = std::make_shared<framework::component::UIComponent>();
  int changes = 0;
  // The handler sits on the parent, and the field is added to it before its first value. The count
  // must stay 0 through three calls of setValue and one refresh.
  parent->setChange(Value(platform::value::makeFunction([&changes] { ++changes; })));
  auto more = std::make_shared<MoreLabel>();
  parent->addChild(more);
  const auto record = platform::value::Record::make({{u"id", Value(3)}});
  more->setValue(Value(record));
  // The record comes back as the same object, not as the text that the label shows for it.
  EXPECT_EQ(more->getValue().asRecord(), record);
  more->setValue(Value(12));
  EXPECT_EQ(more->lab()->getText(), u"12");
  // The label holds the text "12" while the stored value is still a number.
  EXPECT_TRUE(more->getValue().isInt());
  // fontColor is a plain field, and the refresh after it carries the colour over to the label. The
  // text has to survive that refresh.
  more->fontColor = 0x123456;
  more->refresh();
  EXPECT_EQ(more->lab()->fontColor(), 0x123456u);
  EXPECT_EQ(more->lab()->getText(), u"12");
  more->setValue(Value::null());
  EXPECT_EQ(more->lab()->getText(), u"");
  EXPECT_EQ(changes, 0);
}

TEST(MoreLabel, APictureOfAFormRowsValue) {
  Theme::reset();
  platform::headless::HeadlessStage stage(720, 200);
  auto more = std::make_shared<MoreLabel>();
  more->setWidth(440);
  more->setHeight(60);
  more->moveTo(260, 70);
  more->setBackgroundColor(0xFFFFFF);
  more->setValue(Value(u"一号教室"));
  more->refresh();
  stage.stage().addChild(more);
  stage.advance(0);
  // Some text pixel in the band that ends 20 before the arrow, none right of it.
  auto darkIn = [&](int from, int to) {
    // Searches columns from up to but not including to, in rows 80 to 119, inside the field's 70
    // to 130. On the white background a low blue byte marks text.
    for (int x = from; x < to; ++x)
      for (int y = 80; y < 120; ++y)
        if ((stage.getPixel(x, y) & 0xFF) < 0x80) return true;
    return false;
  };
  // The field starts at x = 260, so these ranges are its own columns 250 to 384 and 386 to 404.
  // The text must end by 384, two columns are left out as tolerance, and the second range stops
  // where the arrow begins.
  EXPECT_TRUE(darkIn(260 + 250, 260 + 384));
  EXPECT_FALSE(darkIn(260 + 386, 260 + 404));
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/more-label.png");
  stage.stage().removeChild(more.get());
}

}  // namespace
}  // namespace orvo::teacher
