// The title bars of the landed screens in a desktop window of the design size and of half
// that size: the bar keeps its share of the window, and every item sits whole and centred in
// it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SignInRoad.h"
#include "framework/component/HGroup.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/PageTop.h"
#include "framework/system/Application.h"
#include "platform/value/Utf.h"

using orvo::framework::component::Label;
using orvo::framework::component::Page;
using orvo::framework::component::PageTop;
using orvo::framework::component::UIComponent;

namespace {

// Checks that `item` lies inside the bar and is centred on its middle line; a label also
// holds its whole text.
void expectWholeAndCentred(const PageTop& bar, const UIComponent& item, const std::string& what) {
  SCOPED_TRACE(what);
  const auto at = item.localToGlobal({0, 0});
  const auto origin = bar.localToGlobal({0, 0});
  const double x = at.x - origin.x, y = at.y - origin.y;
  EXPECT_GE(x, -0.5);
  EXPECT_GE(y, -0.5);
  EXPECT_LE(x + item.width(), bar.width() + 0.5);
  EXPECT_LE(y + item.height(), bar.height() + 0.5);
  EXPECT_NEAR(y + item.height() / 2, bar.height() / 2, 1);
  if (const auto* label = dynamic_cast<const Label*>(&item)) {
    EXPECT_LE(label->textHeight(), label->height()) << "the caption is cut";
  }
}

void expectBar(const std::shared_ptr<UIComponent>& page, double windowWidth) {
  const auto typed = std::dynamic_pointer_cast<Page>(page);
  ASSERT_TRUE(typed);
  const auto bar = std::dynamic_pointer_cast<PageTop>(typed->pageTopUI());
  ASSERT_TRUE(bar);
  // 8 millimetres of a 720-pixel-wide phone of 320 dots per inch, scaled to the window.
  EXPECT_NEAR(bar->height(), 8 * 320 / 25.4 * windowWidth / 720, 1e-9);
  EXPECT_DOUBLE_EQ(bar->width(), windowWidth);
  if (bar->backImg()) expectWholeAndCentred(*bar, *bar->backImg(), "back picture");
  if (bar->moreImg()) expectWholeAndCentred(*bar, *bar->moreImg(), "right picture");
  if (bar->rightLabel()) expectWholeAndCentred(*bar, *bar->rightLabel(), "right text");
  ASSERT_TRUE(bar->titleGroup());
  const auto& group = *bar->titleGroup();
  expectWholeAndCentred(*bar, group, "title group");
  EXPECT_NEAR(group.x() + group.width() / 2, windowWidth / 2, 1) << "the title is centred";
  ASSERT_GT(group.numChildren(), 0);
  for (int i = 0; i < group.numChildren(); ++i) {
    const auto segment = std::dynamic_pointer_cast<Label>(group.getChildAt(i));
    ASSERT_TRUE(segment);
    expectWholeAndCentred(*bar, *segment,
                          orvo::platform::value::toUtf8(segment->getText()) + " segment");
  }
}

TEST(TitleBar, EveryItemSitsWholeInTheBarOfBothHomeViewsAndOfAPageWithABackArrow) {
  for (const int width : {720, 360}) {
    for (const char* mobile : {SignInRoad::kTeacher, SignInRoad::kManager}) {
      SCOPED_TRACE(std::to_string(width) + " wide, " + mobile);
      SignInRoad road;
      road.startApp(width, width * 16 / 9);
      road.signIn(orvo::platform::value::fromUtf8(mobile), u"tavelo123");
      const auto home = road.topPage();
      expectBar(home, width);
      if (mobile != SignInRoad::kTeacher) continue;
      // The course table, opened from the right picture, is a page with a back arrow.
      const auto bar = std::dynamic_pointer_cast<Page>(home)->pageTopUI();
      road.stage().tap(width - 5, bar->height() / 2);
      road.settle();
      const auto table = road.topPage();
      ASSERT_NE(table, home);
      expectBar(table, width);
      ASSERT_TRUE(
          std::dynamic_pointer_cast<PageTop>(std::dynamic_pointer_cast<Page>(table)->pageTopUI())
              ->backImg());
    }
  }
}

}  // namespace
