/*
 * Checks a strip of equal tabs of which one at most is chosen. The fixture fills it with captions
 * and a title, and refresh builds the tabs and chooses the one whose caption equals the title. A
 * tap then moves the choice and hands the caption to itemClickComplete, which the fixture records
 * in order. The chosen tab is recognised by its font colour and by an underline read from the
 * stage's pixels.
 */
#include "teacher/Menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/component/TextInput.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Function.h"

namespace orvo::teacher {
namespace {

using framework::component::TextInput;
using framework::system::Theme;
using platform::value::Value;

class MenuStrip : public ::testing::Test {
 protected:
  // The handler captures the fixture and appends to tapped, so the tests can compare the whole
  // sequence of reported captions.
  MenuStrip() {
    Theme::reset();
    menu = std::make_shared<Menu>();
    menu->itemClickComplete = Value(platform::value::makeFunction(
        [this](const Value& caption) { tapped.push_back(caption.toUtf8()); }));
    stage.stage().addChild(menu);
  }
  ~MenuStrip() override { stage.stage().removeChild(menu.get()); }

  // Captions and title are both set before the refresh, which makes the tabs and the first choice
  // from them.
  void show(std::vector<std::u16string> captions, const std::u16string& title = u"") {
    menu->dataProvider = std::move(captions);
    menu->setTitle(title);
    menu->refresh();
  }
  // The captions of the chosen tabs, joined by ",".
  std::string chosen() const {
    // Goes through every tab instead of stopping at the first match, so two chosen tabs would show
    // up as "a,b" and fail the comparison.
    std::string out;
    for (const auto& tab : menu->tabs())
      if (Menu::isChosen(*tab)) out += (out.empty() ? "" : ",") + Value(tab->getText()).toUtf8();
    return out;
  }
  // Taps the middle of the tab, 45 being half of the strip's height of 90. at() throws for an
  // index without a tab.
  void tap(int index) {
    const auto tab = menu->tabs().at(index);
    stage.tap(tab->x() + tab->width() / 2, 45);
    stage.advance(0);
  }

  platform::headless::HeadlessStage stage{720, 400};
  std::shared_ptr<Menu> menu;
  std::vector<std::string> tapped;
};

TEST_F(MenuStrip, EqualTabsAcrossTheStripWithTheTitlesTabChosen) {
  // No size is given, and the strip comes out 720 wide like its stage. Three tabs get 720 / 3 =
  // 240 each and start at 0, 240 and 480.
  show({u"基本信息", u"教育方式", u"提升能力"}, u"教育方式");
  EXPECT_DOUBLE_EQ(menu->width(), 720);
  EXPECT_DOUBLE_EQ(menu->height(), 90);
  const auto tabs = menu->tabs();
  ASSERT_EQ(tabs.size(), 3u);
  for (size_t i = 0; i < tabs.size(); ++i) {
    EXPECT_DOUBLE_EQ(tabs[i]->x(), 240.0 * i);
    EXPECT_DOUBLE_EQ(tabs[i]->width(), 240);
    EXPECT_DOUBLE_EQ(tabs[i]->height(), 90);
  }
  EXPECT_EQ(chosen(), "教育方式");
  EXPECT_EQ(tabs[1]->fontColor(), Theme::systemColor);
  EXPECT_EQ(tabs[0]->fontColor(), Theme::fontColor);
  EXPECT_TRUE(menu->border());
  EXPECT_EQ(menu->borderColor(), Menu::kFrameColor);
}

TEST_F(MenuStrip, ATapChoosesThatTabAloneAndNamesItEveryTime) {
  // The title matches none of the captions, so the strip starts with no choice.
  show({u"基本信息", u"培养智力", u"评估标准"}, u"没有这一页");
  EXPECT_EQ(chosen(), "");
  tap(2);
  EXPECT_EQ(chosen(), "评估标准");
  tap(0);
  EXPECT_EQ(chosen(), "基本信息");
  EXPECT_EQ(menu->tabs()[2]->fontColor(), Theme::fontColor);
  // Tapping the tab that is already chosen still calls the handler, which is why the list below
  // ends with the same caption twice.
  tap(0);
  EXPECT_EQ(chosen(), "基本信息");
  EXPECT_EQ(tapped, (std::vector<std::string>{"评估标准", "基本信息", "基本信息"}));
  // A refresh goes back to the title's choice.
  menu->refresh();
  EXPECT_EQ(chosen(), "");
}

TEST_F(MenuStrip, ASingleTabFillsTheStripAndIsNeverChosen) {
  // The title equals the only caption, yet the tab is not chosen. Tapping it neither chooses it
  // nor calls the handler.
  show({u"基本信息"}, u"基本信息");
  ASSERT_EQ(menu->tabs().size(), 1u);
  EXPECT_DOUBLE_EQ(menu->tabs()[0]->width(), 720);
  tap(0);
  EXPECT_EQ(chosen(), "");
  EXPECT_TRUE(tapped.empty());

  // Without captions the strip stays empty and unframed.
  auto empty = std::make_shared<Menu>();
  empty->refresh();
  EXPECT_EQ(empty->numChildren(), 0);
  EXPECT_FALSE(empty->border());
}

TEST_F(MenuStrip, TheChosenTabIsUnderlinedInTheSystemColour) {
  // Two tabs are 360 wide each, so x = 100 lies in the first and 460 is the same spot in the
  // second. Row 88 falls within the underline, rows 86 to 89 of 90.
  show({u"A", u"B"}, u"A");
  stage.advance(0);
  // The underline is 4 pixels along the tab's bottom; the other tab has none.
  EXPECT_EQ(stage.getPixel(100, 88) & 0xFFFFFF, Theme::systemColor);
  EXPECT_NE(stage.getPixel(460, 88) & 0xFFFFFF, Theme::systemColor);
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/menu.png");
}

}  // namespace
}  // namespace orvo::teacher
