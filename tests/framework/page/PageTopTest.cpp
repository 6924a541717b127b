/*
 * Checks the title bar's tap zones, layout, segmented title and right-hand parts. The tests go
 * through BarOnStack, which puts the bar on the upper of two pages, taps the headless stage at
 * pixel positions and then compares the strings logged by the handlers or the number of pages
 * left. Some also refresh a PageTop on its own to see what it does without a page stack, a title
 * or a handler. Expected positions follow from the screen width, q and a scale of 10 pixels per
 * millimetre.
 */
#include "framework/component/PageTop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PageScene.h"
#include "framework/component/HGroup.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/system/Device.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::page::test {
namespace {

using component::Label;
using component::Page;
using component::PageTop;
using component::UIComponent;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using system::Application;
using system::Theme;
using Strings = std::vector<std::string>;

// A stack of two pages on a 720-wide screen (r = 1, q = 720 / 1242): the top page has the
// title bar set up by `setUp`, which also records taps as "back", "right <value>",
// "title <text>" and "click".
struct BarOnStack {
  // The handlers keep references to the log. Members are destroyed in reverse order, so declaring
  // it first lets it outlive the bar, the page and the scene.
  Strings log;
  // Declared before the page so that the theme and the id source are reset before the first
  // component is made.
  PageScene scene;
  std::shared_ptr<Application> app;
  std::shared_ptr<Page> page = std::make_shared<Page>();
  std::shared_ptr<PageTop> bar;

  explicit BarOnStack(const std::u16string& title,
                      const std::function<void(PageTop&, Strings&)>& setUp = {}) {
    // The page underneath gives the back action something to return to; it has no title bar of its
    // own.
    auto first = std::make_shared<Page>();
    first->setPageTop(Value::null());
    app = Application::open(first);
    page->setTitle(title);
    page->setTitleClick(makeFunction(
        [this](Value, Value text) { log.push_back("title " + utf8(text.toString())); }));
    auto made = std::make_shared<PageTop>();
    // Pictures, texts and handlers have to be set before addPage(), after which the bar is already
    // built.
    if (setUp) setUp(*made, log);
    page->setPageTop(Value(made));
    app->addPage(page);
    bar = std::dynamic_pointer_cast<PageTop>(page->pageTopUI());
  }

  Label& segment(int i) { return dynamic_cast<Label&>(*bar->titleGroup()->getChildAt(i)); }
  void tap(double x, double y = 40) { scene.stage.tap(x, y); }
};

void recordRight(PageTop& bar, Strings& log) {
  // The handler gets the bar and the part concerned, and tells the parts apart by comparing
  // pointers with the bar's own picture and label. The inner bar is the one passed to the handler,
  // not the outer parameter.
  bar.setClickRight(makeFunction([&log](Value self, Value part) {
    auto bar = self.as<PageTop>();
    auto ui = part.as<UIComponent>();
    if (!bar || !ui)
      log.push_back("right without bar or part");
    else if (ui == bar->moreImg())
      log.push_back("right picture");
    else if (ui == bar->rightLabel())
      log.push_back("right label " + utf8(ui->getValue().toString()));
    else
      log.push_back("right other");
  }));
}

void recordBack(PageTop& bar, Strings& log) {
  // Logs a different text when the argument is not a PageTop, so a wrong argument fails the
  // comparison instead of passing unnoticed.
  bar.setBackClick(makeFunction(
      [&log](Value self) { log.push_back(self.as<PageTop>() ? "back" : "back (no bar)"); }));
}

TEST(PageTop, TapZonesActByTheXOfTheTapAtAnyHeight) {
  // The back zone ends at 150q + 20 = 106.96, the right zone starts at 720 - (150q - 20).
  struct Case {
    double x, y;
    std::optional<std::u16string> moreImage, rightText;
    Strings log;
  };
  const std::u16string add = u"images/top/add.png";
  // 150q is 86.96, so the back zone ends at 106.96 and the right zone starts at 720 - 66.96 =
  // 653.04. The taps at 106 and 108, and at 652 and 654, lie just on either side of these limits.
  // The bar's own click comes first in every expected log, whichever zone is hit.
  const Case cases[] = {
      {2, 2, std::nullopt, std::nullopt, {"click", "back"}},
      {106, 78, std::nullopt, std::nullopt, {"click", "back"}},
      {108, 40, add, u"编辑", {"click"}},
      {360, 40, add, u"编辑", {"click"}},
      {652, 40, add, u"编辑", {"click"}},
      // Both drawn: the picture is reported.
      {654, 40, add, u"编辑", {"click", "right picture"}},
      {718, 2, add, u"编辑", {"click", "right picture"}},
      {700, 40, std::nullopt, u"编辑", {"click", "right label 编辑"}},
      {700, 40, std::nullopt, std::nullopt, {"click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
    BarOnStack s(u"", [&](PageTop& bar, Strings& log) {
      recordBack(bar, log);
      recordRight(bar, log);
      bar.setMoreImage(c.moreImage);
      bar.setRightTextField(c.rightText);
      bar.setClick(makeFunction([&log] { log.push_back("click"); }));
    });
    EXPECT_EQ(s.bar->moreImg() != nullptr, c.moreImage.has_value());
    EXPECT_EQ(s.bar->rightLabel() != nullptr, c.rightText.has_value());
    s.tap(c.x, c.y);
    EXPECT_EQ(s.log, c.log);
    // With a backClick handler set, a tap in the back zone calls the handler and leaves both pages
    // on the stack.
    EXPECT_EQ(s.app->numChildren(), 2);
  }
}

TEST(PageTop, TheBackZonePopsThePageWithOrWithoutABackPicture) {
  for (const char16_t* picture : {u"images/top/back.png", u""}) {
    BarOnStack s(u"详情", [&](PageTop& bar, Strings&) { bar.setBackImage(picture); });
    EXPECT_EQ(s.bar->backImg() != nullptr, picture[0] != 0);
    // x = 20 lies inside the back zone, which depends on the tap's position and not on the picture
    // being there.
    s.tap(20);
    EXPECT_EQ(s.app->numChildren(), 1);
  }
  // With one page left, or outside a stack, the back action does nothing.
  BarOnStack s(u"详情");
  // Removes the upper page, so the second backUp() below runs in a stack that has a single page
  // left; the first one runs with no parent at all.
  s.app->backToFirst();
  auto alone = std::make_shared<PageTop>();
  alone->refresh();
  alone->backUp();
  s.app->getLastChild()->addChild(alone);
  alone->backUp();
  EXPECT_EQ(s.app->numChildren(), 1);
}

TEST(PageTop, ItemsSitInTheBarByItsHeightAndTopInset) {
  struct Case {
    const char* what;
    const char16_t* os;
    double barHeight, inset;
  };
  const Case cases[] = {
      {"desktop: 8 mm", u"Linux 6.1.0", 80, 0},
      {"iOS: 10.5 mm, items in the lower 8 mm", u"iPhone OS 9.3 iPhone8,1", 105, 25},
  };
  const double q = 720.0 / 1242;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::system::Device::Facts facts{c.os, false};
    // The device facts are global. They are set before the scene exists, because the bar's height
    // and inset depend on them, and put back after the inner block has destroyed the scene.
    const auto previous = platform::system::Device::setFacts(facts);
    {
      BarOnStack s(u"课表", [](PageTop& bar, Strings&) {
        bar.setMoreImage(u"images/top/add.png");
        bar.setRightTextField(u"完成");
      });
      const PageTop& bar = *s.bar;
      // For the second case B = 105 and T = 25, which leaves 80 pixels for the items. The title
      // group is then 105 - 25 - 26 = 54 high and starts at 25 + 13 = 38.
      const double B = c.barHeight, T = c.inset;
      EXPECT_EQ(bar.height(), B);
      EXPECT_EQ(bar.width(), 720);
      EXPECT_EQ(bar.topInset(), T);
      EXPECT_NEAR(bar.backImg()->width(), 150 * q, 1e-9);
      EXPECT_EQ(bar.backImg()->height(), B - T);
      EXPECT_EQ(bar.backImg()->x(), 0);
      EXPECT_EQ(bar.backImg()->y(), T);
      EXPECT_NEAR(bar.moreImg()->x(), 720 - 150 * q, 1e-9);
      EXPECT_EQ(bar.moreImg()->y(), T);
      const Label& right = *bar.rightLabel();
      EXPECT_EQ(right.width(), right.textWidth() + 30);
      EXPECT_EQ(right.height(), B);
      EXPECT_EQ(right.x(), 720 - right.width());
      // The label is as high as the whole bar, so moving it down by half the inset centres it in
      // the lower part: 12.5 + 105 / 2 = 65, the same as 25 + 80 / 2.
      EXPECT_EQ(right.y(), T / 2);
      const auto& group = *bar.titleGroup();
      EXPECT_EQ(group.width(), 320);
      EXPECT_EQ(group.height(), B - T - 26);
      EXPECT_EQ(group.x(), 200);
      EXPECT_EQ(group.y(), T + 13);
      // The title bar keeps its height when the page is resized.
      s.scene.layer->sizeChange(1000, 1500);
      EXPECT_EQ(bar.height(), B);
      // The group keeps its width of 320 and is centred again: (1000 - 320) / 2 = 340, where it
      // was (720 - 320) / 2 = 200 before.
      EXPECT_EQ(group.x(), 340);
      EXPECT_NEAR(bar.moreImg()->x(), 1000 - 150 * q, 1e-9);
    }
    platform::system::Device::setFacts(previous);
  }
}

TEST(PageTop, BackImageArgsFixTheBackPicturesSize) {
  BarOnStack s(u"", [](PageTop& bar, Strings&) {
    bar.setLeft(12);
    bar.setBackImgArgs(Value(Record::make({{u"width", 60}, {u"height", 60}})));
  });
  const auto& back = *s.bar->backImg();
  EXPECT_EQ(back.width(), 60);
  EXPECT_EQ(back.height(), 60);
  EXPECT_EQ(back.x(), 12);
  // The picture is centred in the bar's height, (80 - 60) / 2 = 10, while x comes from setLeft().
  EXPECT_EQ(back.y(), 10);
}

TEST(PageTop, BackImageArgsWithoutASizeLeaveThePictureAsMade) {
  BarOnStack s(u"", [](PageTop& bar, Strings&) {
    bar.setBackImgArgs(Value(Record::make({{u"fillMode", u"scale"}})));
  });
  EXPECT_EQ(s.bar->backImg()->width(), 132);
  EXPECT_EQ(s.bar->backImg()->height(), 120);
  // A picture higher than the bar is still centred, so its top goes negative: (80 - 120) / 2 =
  // -20.
  EXPECT_EQ(s.bar->backImg()->y(), -20);
  EXPECT_EQ(s.bar->backImg()->fillMode(), u"scale");
}

TEST(PageTop, SegmentedTitleSelectsTheTappedSegmentAndReportsIt) {
  BarOnStack s(u"课堂,学生");
  ASSERT_EQ(s.bar->titleGroup()->numChildren(), 2);
  const double c = Theme::cornerRadius;
  Label& first = s.segment(0);
  Label& second = s.segment(1);
  EXPECT_EQ(first.getText(), u"课堂");
  EXPECT_EQ(second.getText(), u"学生");
  for (Label* l : {&first, &second}) {
    EXPECT_EQ(l->width(), 160);
    // The bar is 80 high with no inset, and 80 - 26 = 54. The two segments share the group's 320
    // pixels equally.
    EXPECT_EQ(l->height(), 54);
    EXPECT_TRUE(l->bold());
    EXPECT_TRUE(l->border());
    EXPECT_EQ(l->borderSize(), 2 * Theme::borderSize);
    EXPECT_EQ(l->fontSize(), Theme::fontSize_big);
  }
  auto radii = [](const Label& l) {
    std::vector<double> out;
    for (const Value& v : l.cornerRadius().asArray()->items) out.push_back(v.toNumber());
    return out;
  };
  // The rounded entries of one segment are the square entries of the other, so the pair is rounded
  // in mirror image.
  EXPECT_EQ(radii(first), (std::vector<double>{2 * c, 0, 2 * c, 0}));
  EXPECT_EQ(radii(second), (std::vector<double>{0, 2 * c, 0, 2 * c}));

  // The first starts selected: a white fill under text in the system colour.
  auto selected = [&] {
    std::string out;
    for (int i = 0; i < 2; ++i) {
      const Label& l = s.segment(i);
      out += l.backgroundAlpha() == 1 && l.fontColor() == Theme::systemColor ? "S" : "-";
      if (l.backgroundAlpha() != 1 && l.fontColor() != 0xFFFFFF) out += "?";
    }
    return out;
  };
  // A point inside the second segment, clear of its text.
  const int px = 200 + 160 + 6, py = 13 + 6;
  EXPECT_EQ(selected(), "S-");
  EXPECT_EQ(s.scene.stage.getPixel(px, py) & 0xFFFFFF, Theme::systemColor);

  // 440 is the middle of the second segment, which runs from 360 to 520; 280 is the middle of the
  // first.
  s.tap(440);
  EXPECT_EQ(selected(), "-S");
  EXPECT_EQ(s.log, (Strings{"title 学生"}));
  EXPECT_EQ(s.scene.stage.getPixel(px, py) & 0xFFFFFF, 0xFFFFFFu);
  s.tap(440);
  // A tap on the segment that is already selected is not reported again.
  EXPECT_EQ(s.log, (Strings{"title 学生"}));
  s.tap(280);
  EXPECT_EQ(selected(), "S-");
  EXPECT_EQ(s.log, (Strings{"title 学生", "title 课堂"}));
  // The bar's own zones are not reached from the title.
  EXPECT_EQ(s.app->numChildren(), 2);
}

TEST(PageTop, SingleTitleAndTitlesWithoutAHandler) {
  {
    BarOnStack single(u"首页");
    ASSERT_EQ(single.bar->titleGroup()->numChildren(), 1);
    // A single title takes the group's full width and has none of the bold text or border used for
    // segments.
    const Label& only = single.segment(0);
    EXPECT_EQ(only.width(), 320);
    EXPECT_FALSE(only.bold());
    EXPECT_FALSE(only.border());
    EXPECT_EQ(only.fontColor(), 0xFFFFFFu);
    // A single title is not selected at first, so with titleClick its first tap selects it.
    single.tap(360);
    single.tap(360);
    EXPECT_EQ(single.log, (Strings{"title 首页"}));
  }
  // Without titleClick the segments take no taps.
  PageScene scene;
  auto bar = std::make_shared<PageTop>();
  bar->setTitle(u"甲,乙,丙");
  bar->refresh();
  // The title is split at its commas, one segment for each piece.
  ASSERT_EQ(bar->titleGroup()->numChildren(), 3);
  const auto& middle = dynamic_cast<const Label&>(*bar->titleGroup()->getChildAt(1));
  EXPECT_TRUE(middle.click().isNullish());
  // Only the end segments get a corner array; one between two others has none.
  EXPECT_FALSE(middle.cornerRadius().isArray());
  // An empty title makes no title group.
  auto untitled = std::make_shared<PageTop>();
  untitled->refresh();
  EXPECT_EQ(untitled->titleGroup(), nullptr);
}

TEST(PageTop, SetRightTextChangesTheRightLabelOnly) {
  BarOnStack s(u"", [](PageTop& bar, Strings& log) {
    bar.setRightTextField(u"编辑");
    recordRight(bar, log);
  });
  s.bar->setRightText(Value(u"完成"));
  s.tap(700);
  EXPECT_EQ(s.log, (Strings{"right label 完成"}));
  auto none = std::make_shared<PageTop>();
  none->refresh();
  none->setRightText(Value(u"完成"));
  // Setting the text does not create a label in a bar that was built without one.
  EXPECT_EQ(none->rightLabel(), nullptr);
}

}  // namespace
}  // namespace orvo::framework::page::test
