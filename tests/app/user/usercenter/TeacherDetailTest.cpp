// The own rating page headless against tavelo-server with the demo data: the numbers and
// stars of the demo teacher's rating and the folded self-introduction.
#include "teacher/user/usercenter/TeacherDetail.h"

#include <gtest/gtest.h>

#include "app/user/usercenter/CentreRoad.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/Stars.h"
#include "framework/system/Application.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/user/usercenter/UserCenter.h"

#include <algorithm>

using centre::CentreRoad;
using centre::top;
using orvo::framework::component::Label;
using orvo::framework::component::Page;
using orvo::framework::component::Stars;
using orvo::teacher::user::usercenter::TeacherDetail;

namespace {

// The rating panel on top, after "我的评分".
std::shared_ptr<TeacherDetail> openRating(CentreRoad& road) {
  // Opening the user centre taps the portrait of the home page, so the home page has to be on top
  // when this is called.
  road.openUserCenter();
  road.tapEntry(u"我的评分");
  auto page = std::dynamic_pointer_cast<Page>(road.topPage());
  // Another page on top, a different title or a middle part of another type gives null, which the
  // tests assert against.
  if (!page || page->title() != u"我的评分") return nullptr;
  return std::dynamic_pointer_cast<TeacherDetail>(page->pageMiddleUI());
}

TEST(TeacherDetail, TheDemoTeachersLevelsShowAsNumbersAndStars) {
  CentreRoad road;
  road.startSignedIn(SignInRoad::kTeacher);
  auto panel = openRating(road);
  ASSERT_TRUE(panel);
  // Opening the page asks the service once, for the teacher's own id.
  EXPECT_EQ(road.calls(), (std::vector<std::string>{"getTeacherInfo [2]"}));
  std::vector<std::u16string> numbers;
  // The overall level is rounded to one decimal and has no unit, so 4.25 reads 4.3. The other
  // three carry 分, and a whole number shows no decimals.
  for (const auto& label : panel->levels()) numbers.push_back(label->getText());
  // Overall, then applicability, pertinence and realization, top to bottom.
  EXPECT_EQ(numbers, (std::vector<std::u16string>{u"4.3", u"3.5分", u"5分", u"0分"}));
  // A row's percentage is its level out of five: 3.5 / 5 gives 70. The stars take the level before
  // rounding, since 4.25 gives 85 where the shown 4.3 would give 86.
  std::vector<double> percent;
  for (const auto& row : panel->stars())
    percent.push_back(std::dynamic_pointer_cast<Stars>(row)->percent());
  // 4.25 fills four stars and a quarter of the fifth.
  EXPECT_EQ(percent, (std::vector<double>{85, 70, 100, 0}));
  ASSERT_TRUE(panel->deptTag());
  EXPECT_EQ(panel->deptTag()->getText(), u"演示培训学校");
  EXPECT_FALSE(panel->toggle()) << "the demo introduction is short";
  road.keepShot("rating");
}

TEST(TeacherDetail, AnIntroductionLongerThanFortyUnitsFoldsBehindTheToggle) {
  CentreRoad road;
  road.startSignedIn(SignInRoad::kTeacher);
  const std::u16string forty(40, u'字');
  // One unit past the limit. Both profiles first show the same forty characters, so the toggle is
  // what tells them apart.
  const std::u16string fortyOne = forty + u"尾";
  for (const auto& [profile, folds] : {std::pair{forty, false}, std::pair{fortyOne, true}}) {
    // The profile is changed in the database before the page opens, because the panel shows what
    // the server answers at that moment.
    road.execute("UPDATE users SET profile = '" + orvo::platform::value::toUtf8(profile) +
                 "' WHERE id = 2");
    auto panel = openRating(road);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->introduction()->getText(), forty);
    ASSERT_EQ(static_cast<bool>(panel->toggle()), folds) << profile.size();
    if (folds) {
      // Kept to check that folding again gives back exactly the height the panel had before it was
      // unfolded.
      const double folded = panel->profileUI()->height();
      EXPECT_EQ(panel->toggle()->getText(), u"【展开更多】");
      road.tap(*panel->toggle());
      EXPECT_EQ(panel->toggle()->getText(), u"【收起】");
      EXPECT_EQ(panel->introduction()->getText(), fortyOne);
      // Unfolded, the toggle has to move below the longer text and not lie over it.
      EXPECT_GE(panel->toggle()->y(), panel->introduction()->y() + panel->introduction()->height());
      road.keepShot("rating-unfolded");
      road.tap(*panel->toggle());
      EXPECT_EQ(panel->toggle()->getText(), u"【展开更多】");
      EXPECT_EQ(panel->introduction()->getText(), forty);
      EXPECT_EQ(panel->profileUI()->height(), folded);
    }
    // Back to the home page, where the next round's openRating() begins.
    orvo::framework::system::Application::current()->backToFirst();
  }
}

TEST(TeacherDetail, TheFoldNeverSplitsASurrogatePair) {
  const std::u16string smile = u"😀";  // two UTF-16 units
  const std::u16string thirtyNine(39, u'a');
  struct Case {
    // The limit is 40 UTF-16 units. 39 letters and a pair make 41, and a cut at 40 would halve the
    // pair, so the text ends at 39. With 38 letters the pair fills units 39 and 40 and stays
    // whole.
    std::u16string profile, folded;
  } cases[] = {
      {u"", u""},
      {thirtyNine + u"a", thirtyNine + u"a"},  // 40 units: whole
      {thirtyNine + smile, thirtyNine},        // the pair straddles the fold
      {std::u16string(38, u'a') + smile + u"bc", std::u16string(38, u'a') + smile},
      {thirtyNine + u"a" + smile, thirtyNine + u"a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TeacherDetail::folded(c.profile), c.folded) << c.profile.size();
}

TEST(TeacherDetail, AReplyWithoutLevelsOrPortraitShowsZerosAndTheDefaultPicture) {
  auto panel = std::make_shared<TeacherDetail>();
  // The panel stands alone, without app or server, so the test gives it the size and the data
  // before the refresh that lays it out.
  panel->setWidth(720);
  panel->setHeight(1000);
  panel->setData(orvo::platform::value::Value(orvo::platform::value::Record::make(
      {{u"name", orvo::platform::value::Value(u"<b>新老师</b>")},
       {u"course", orvo::platform::value::Value(u"<font size='90'>美术</font>")}})));
  panel->refresh();
  std::vector<std::u16string> numbers;
  for (const auto& label : panel->levels()) numbers.push_back(label->getText());
  // Missing levels count as zero, and the overall figure again has no unit.
  EXPECT_EQ(numbers, (std::vector<std::u16string>{u"0", u"0分", u"0分", u"0分"}));
  EXPECT_EQ(panel->portrait()->getValue().toString(), u"images/register/head.png");
  // Without an institution in the reply there is no tag at all, not an empty one.
  EXPECT_FALSE(panel->deptTag());
  EXPECT_TRUE(centre::findLabel(*panel, u"<b>新老师</b>")) << "a name shows as it is";
  const auto all = centre::texts(*panel);
  // The course goes into a text that understands markup, so its "<" has to arrive as "&lt;" or the
  // font tag would take effect. The name's label takes plain text and needs no such change.
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::u16string& t) {
    return t.find(u"&lt;font size='90'&gt;美术") != std::u16string::npos;
  })) << "markup in a value shows as text";
  // No page owns this panel, so the test ends it itself.
  panel->destory();
}

}  // namespace
