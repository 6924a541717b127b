// The pupil page end to end against tavelo-server with the demo teacher: the attention mark
// and the note kept in the tab's record, the homework by month page by page, a homework's
// detail or attempts with the one remark, the performance history and the parent's profile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/perform/TeachingRoad.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/TextArea.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/PopUpWindow.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "support/ReleasePull.h"
#include "teacher/ContentImageViewer.h"
#include "teacher/head/Head.h"
#include "teacher/perform/detail/StudentPerforms.h"
#include "teacher/resource/WorkDetail.h"
#include "teacher/student/NoteWindow.h"
#include "teacher/student/ParentProfile.h"
#include "teacher/student/StudentDetail.h"
#include "teacher/student/StudentItem.h"
#include "teacher/student/Students.h"
#include "teacher/student/TwoButtonBar.h"
#include "teacher/work/BehaviorItem.h"
#include "teacher/work/WorkItem.h"
#include "teacher/work/WorkPerform.h"
#include "teacher/work/WorkPerformDetail.h"

namespace orvo::teacher::student {
namespace {

using framework::component::Container;
using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Application;
using platform::value::Record;
using platform::value::toUtf8;
using platform::value::Value;

// The homework list under the pupil: "# " + a month header's text, or a row's name.
std::vector<std::string> homework(const StudentDetail& page) {
  std::vector<std::string> out;
  const auto& list = page.list();
  // The first two children stand above the homework and are skipped; with no list the result is
  // empty.
  for (int i = 2; list && i < list->numChildren(); ++i) {
    auto child = std::dynamic_pointer_cast<UIComponent>(list->getChildAt(i));
    if (auto row = std::dynamic_pointer_cast<work::WorkItem>(child)) {
      out.push_back(toUtf8(row->nameLabel()->getText()));
    } else if (child && child->name() == StudentDetail::kMonthHeader) {
      // A header may hold other children beside its text, so the labels among them are picked out.
      // A May header comes out as "# 2025年05月", which cannot be mistaken for a row's name.
      for (int j = 0; j < child->numChildren(); ++j)
        if (auto l = std::dynamic_pointer_cast<Label>(child->getChildAt(j)))
          out.push_back("# " + toUtf8(l->getText()));
    }
  }
  return out;
}

// The homework rows, top to bottom.
std::vector<std::shared_ptr<work::WorkItem>> taskRows(const StudentDetail& page) {
  std::vector<std::shared_ptr<work::WorkItem>> out;
  // Starts at 0 because the cast already drops whatever is not a homework row; index 0 of the
  // result is thus the topmost row, whatever headers stand around it.
  for (int i = 0; page.list() && i < page.list()->numChildren(); ++i)
    if (auto row = std::dynamic_pointer_cast<work::WorkItem>(page.list()->getChildAt(i)))
      out.push_back(row);
  return out;
}

// With `down` true the list is loaded again from its first page, with false the next page is
// added; settling lets the calls finish before the list is read.
void pull(TeachingRoad& road, Container& list, bool down) {
  tests::releasePull(list, down);
  road.settle();
}

// Holds the ways to reach a pupil's page. open() loads the students tab again, so it shows what
// the server has; reopen() does not, so a change still visible afterwards must have been written
// into the tab's own record. Use the one that fits what a test means to prove.
class StudentDetailRoadTest : public ::testing::Test {
 protected:
  // Shows the students tab (which loads it) and opens the pupil from its row.
  std::shared_ptr<StudentDetail> open(std::u16string_view name) {
    road.head()->changePage(u"学生");
    road.settle();
    return openFromTab(name);
  }
  // Goes back to the tab as it stands, without reloading it, and opens the pupil again.
  std::shared_ptr<StudentDetail> reopen(std::u16string_view name) {
    // Expects the pupil's page to be on top, directly above the tab; from any deeper page one step
    // back would not reach the tab.
    Application::current()->back();
    road.settle();
    return openFromTab(name);
  }
  std::shared_ptr<StudentDetail> openFromTab(std::u16string_view name) {
    // A tab of another class gives null, the loop then does not run, and the caller gets null just
    // as for an unknown name.
    auto tab = std::dynamic_pointer_cast<Students>(road.head()->students());
    for (int i = 0; tab && i < tab->numChildren(); ++i)
      if (auto row = std::dynamic_pointer_cast<StudentItem>(tab->getChildAt(i));
          row && row->nameLabel()->getText() == name) {
        road.press(*row);
        return road.top<StudentDetail>();
      }
    return nullptr;
  }
  std::string child(std::u16string_view name) {
    // The name must exist among the children, since the first row is taken without a check. The id
    // stays text, ready to be joined into further SQL.
    return road.rows("SELECT id FROM children WHERE name = '" + toUtf8(name) + "'")[0];
  }
  // Gives the pupil a homework of the teacher's, named by its time of giving.
  void give(std::u16string_view pupil, const std::string& time) {
    // The two statements belong in one call and in this order: last_insert_rowid() is the id of
    // the library task just inserted, which ties the pupil's homework to it. child() runs earlier,
    // while the text is being put together. The time serves as name, creation time and accept
    // date, so the names in the list also show its order.
    road.execute(
        "INSERT INTO library_tasks (org_id, uid, course_plan_id, taskName, content,"
        " content_brief, myevalu_method, createTime) VALUES (1, 2, 0, '" +
        time + "', '', '', '[]', '" + time + "');" +
        "INSERT INTO baby_tasks (org_id, baby_id, task_id, course_plan_id, uid, accept_date)"
        " VALUES (1, " +
        child(pupil) + ", last_insert_rowid(), 0, 2, '" + time + "')");
  }
  // Returns nothing because ASSERT_TRUE can leave a void function only. The alert that follows the
  // save is left open for the caller to read and dismiss.
  void writeNote(StudentDetail& page, const std::u16string& text) {
    road.tapRight(page);
    auto window = page.noteWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->heading(), u"添加备注");
    EXPECT_EQ(window->textArea()->getValue().toString(), u"") << "the window opens empty";
    // Empty text skips the typing, so the untouched window is submitted as it opened.
    if (!text.empty()) road.typeInto(*window->textArea(), text);
    road.tap(*window->button());
  }

  // A new road for each test, as the test framework builds the fixture anew; rows one test inserts
  // or deletes do not reach the next.
  TeachingRoad road;
};

// Checks each change in three places: on the page, in the database, and after going back to the
// tab without reloading it.
TEST_F(StudentDetailRoadTest, TheMarkAndTheNoteGoIntoTheTabsRecord) {
  auto page = open(u"乐乐");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), u"学生详情");
  auto toggle = page->item()->focusUI();
  ASSERT_TRUE(toggle);
  // The toggle's value names the action a tap would take, not the present state: an unmarked pupil
  // shows kFocus, a marked one kCancelFocus.
  EXPECT_EQ(toggle->getValue().toString(), StudentItem::kFocus);
  road.tap(*toggle);
  EXPECT_EQ(road.dismissAlert(), u"关注成功！");
  EXPECT_EQ(toggle->getValue().toString(), StudentItem::kCancelFocus);
  const std::string baby = child(u"乐乐");
  EXPECT_EQ(road.rows("SELECT COUNT(*) FROM baby_attentions WHERE uid = 2 AND baby_id = " + baby),
            std::vector<std::string>{"1"});

  // Counted before going back, so the one extra call is the reopened page's homework; a reload of
  // the tab would add to it.
  const int calls = road.callsReceived();
  page = reopen(u"乐乐");
  ASSERT_TRUE(page);
  EXPECT_EQ(road.callsReceived(), calls + 1) << "the page's homework only: the tab stays";
  EXPECT_EQ(page->item()->focusUI()->getValue().toString(), StudentItem::kCancelFocus);
  road.tap(*page->item()->focusUI());
  EXPECT_EQ(road.dismissAlert(), u"取消关注成功！");
  EXPECT_EQ(page->item()->focusUI()->getValue().toString(), StudentItem::kFocus);
  // Removing the mark deletes the row instead of flagging it, so the count is 0 for all users.
  EXPECT_EQ(road.rows("SELECT COUNT(*) FROM baby_attentions WHERE baby_id = " + baby),
            std::vector<std::string>{"0"});

  // The note: empty is refused in place; the first save adds, the next replaces.
  EXPECT_EQ(page->item()->noteLabel()->getText(), u"");
  writeNote(*page, u"");
  EXPECT_EQ(road.dismissAlert(), u"请填写备注！");
  ASSERT_TRUE(page->noteWindow()) << "the window stays";
  // The refused window is still open and has to go before the right item can open a new one.
  framework::system::PopUpWindow::close();
  road.tapRight(*page);
  road.typeInto(*page->noteWindow()->textArea(), u"喜欢画画");
  EXPECT_TRUE(road.shot("student-detail-note.png"));
  road.tap(*page->noteWindow()->button());
  EXPECT_EQ(road.dismissAlert(), u"添加成功！");
  EXPECT_FALSE(page->noteWindow());
  EXPECT_EQ(page->item()->noteLabel()->getText(), u"喜欢画画");
  const std::string note =
      road.rows("SELECT id FROM baby_notes WHERE uid = 2 AND baby_id = " + baby).at(0);
  // The new note's id must land in the record, because the next save uses it to replace the note
  // rather than add a second one.
  EXPECT_EQ(page->data().get(u"notes_id").toUtf8(), note);
  EXPECT_EQ(page->data().get(u"content").toUtf8(), "喜欢画画");

  // The window opens empty even though a note exists, so the text typed here replaces the old one
  // as a whole.
  writeNote(*page, u"喜欢画画，也爱唱歌");
  EXPECT_EQ(road.dismissAlert(), u"添加成功！");
  page = reopen(u"乐乐");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->item()->noteLabel()->getText(), u"喜欢画画，也爱唱歌");
  writeNote(*page, u"  ");  // blanks are a note too
  EXPECT_EQ(road.dismissAlert(), u"添加成功！");
  EXPECT_EQ(road.rows("SELECT id || '|' || content FROM baby_notes WHERE baby_id = " + baby),
            std::vector<std::string>{note + "|  "})
      << "one note, replaced through its id";
}

// A month's header appears once, above its first row, even when the month runs over two pages, so
// the list has to remember the last month shown when it adds a page.
TEST_F(StudentDetailRoadTest, HomeworkComesByMonthAPageAtATime) {
  // Three homework of one year: May above one, April above two.
  give(u"小红", "2025-05-05 10:00:00");
  // The later date comes first in the list, here as in the months above it.
  give(u"小红", "2025-04-28 10:00:00");
  give(u"小红", "2025-04-02 10:00:00");
  auto page = open(u"小红");
  ASSERT_TRUE(page);
  EXPECT_EQ(homework(*page),
            (std::vector<std::string>{"# 2025年05月", "2025-05-05 10:00:00", "# 2025年04月",
                                      "2025-04-28 10:00:00", "2025-04-02 10:00:00"}));

  // Nine of May and one of April fill the first page; the next goes on in April without a
  // header, then March.
  road.execute("DELETE FROM baby_tasks");
  // Stops at 9 because the day is put after a fixed "0"; a 10 would give the day "010".
  for (int day = 1; day <= 9; ++day) give(u"小红", "2025-05-0" + std::to_string(day) + " 10:00:00");
  give(u"小红", "2025-04-20 10:00:00");
  give(u"小红", "2025-04-10 10:00:00");
  give(u"小红", "2025-03-05 10:00:00");
  pull(road, *page->list(), true);
  auto first = homework(*page);
  // Ten homework to a page plus two headers: entry 0 is May's header, 1 to 9 are its rows, 10 is
  // April's header and 11 the row of 20 April.
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first[10], "# 2025年04月");
  pull(road, *page->list(), false);
  auto all = homework(*page);
  // The second page adds three entries to the twelve: the row of 10 April with no header, then
  // March's header and its row.
  ASSERT_EQ(all.size(), 15u);
  EXPECT_EQ(
      std::vector<std::string>(all.begin() + 12, all.end()),
      (std::vector<std::string>{"2025-04-10 10:00:00", "# 2025年03月", "2025-03-05 10:00:00"}));
  pull(road, *page->list(), false);
  EXPECT_EQ(homework(*page), all) << "an empty page ends the list";

  // A pupil without homework: nothing under the row, and a pull-up sends nothing.
  Application::current()->back();
  page = open(u"豆豆");
  ASSERT_TRUE(page);
  EXPECT_TRUE(homework(*page).empty());
  EXPECT_EQ(road.alertText(), u"");
  // Taken after the page's own load, so the pull-up alone is measured.
  const int calls = road.callsReceived();
  pull(road, *page->list(), false);
  EXPECT_EQ(road.callsReceived(), calls);
}

TEST_F(StudentDetailRoadTest, AHomeworkOpensItsDetailOrItsAttemptsAndTakesOneRemark) {
  auto page = open(u"小明");
  ASSERT_TRUE(page);
  const auto rows = taskRows(*page);
  // The first page, full at ten rows; further homework would come with a pull-up.
  ASSERT_EQ(rows.size(), 10u);
  // The demo's newest homework has no attempts: its detail opens.
  const auto newestRow = rows[0];
  // A homework without attempts reads "未提交", and pressing it leads to the detail, not to the
  // attempts.
  EXPECT_EQ(newestRow->stateLabel()->getText(), u"未提交");
  road.press(*newestRow);
  auto detail = road.top<resource::WorkDetail>();
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->title(), u"作业详情");
  EXPECT_EQ(detail->nameLabel()->getText(), newestRow->nameLabel()->getText());
  Application::current()->back();

  // The next has three attempts: the last shows first; the left zone steps back to the first.
  const auto three = rows[1];
  EXPECT_EQ(three->stateLabel()->getText(), u"进行中");
  EXPECT_FALSE(three->remarkMark());
  road.press(*three);
  auto result = road.top<work::WorkPerform>();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->title(), u"作业表现");
  auto viewer = result->detail();
  EXPECT_EQ(viewer->header()->getText(), u"第3次");
  // The demo's third attempt, its ids read through the dictionary.
  auto panel = viewer->behavior();
  std::vector<std::u16string> captions;
  // The first four icons show the attempt's choices as words, which means that the ids stored with
  // it have been looked up.
  for (size_t i = 0; i < 4; ++i) captions.push_back(panel->iconCaption(i));
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"无", u"被动", u"独立", u"低落"}));
  EXPECT_EQ(panel->iconPicture(0), u"images/work/partner/4.png");
  ASSERT_TRUE(panel->scoreLabel());
  EXPECT_EQ(panel->scoreLabel()->getText(), u"非常棒");
  EXPECT_EQ(panel->scoreCircle()->getText(), u"5");
  EXPECT_EQ(viewer->viewer()->data().get(u"content").toString(), u"全部完成，宝贝很开心！");
  EXPECT_TRUE(road.shot("work-perform.png"));
  // Three taps for two steps: from the third attempt to the second, to the first, and once more at
  // the first, where the viewer stays.
  for (const char16_t* expected : {u"第2次", u"第1次", u"第1次"}) {
    road.tap(*viewer->previousZone());
    EXPECT_EQ(viewer->header()->getText(), expected);
  }
  road.tap(*viewer->nextZone());
  EXPECT_EQ(viewer->header()->getText(), u"第2次");

  // The remark: empty is refused in place, then saved once.
  road.press(*result->bar()->half(u"写评语"));
  auto window = result->remarkWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->heading(), u"写评语");
  // Counted with the window open, to show below that an empty remark is refused without a call to
  // the server.
  const int calls = road.callsReceived();
  road.tap(*window->button());
  EXPECT_EQ(road.dismissAlert(), u"请填写评语！");
  EXPECT_EQ(road.callsReceived(), calls);
  road.typeInto(*window->textArea(), u"画得真好，继续加油！");
  road.tap(*window->button());
  EXPECT_EQ(road.dismissAlert(), u"操作成功！");
  EXPECT_FALSE(result->remarkWindow());
  EXPECT_EQ(viewer->remarkCaption()->getText(), u"老师评语");
  EXPECT_EQ(viewer->remarkLabel()->getText(), u"画得真好，继续加油！");
  // With a remark in place the button answers with an alert and opens no window, which is what
  // limits a homework to one.
  road.press(*result->bar()->half(u"写评语"));
  EXPECT_EQ(road.dismissAlert(), u"作业已评！");
  EXPECT_FALSE(result->remarkWindow());
  // The row's id is that of the pupil's homework, not of the library task, so it fits both
  // baby_tasks and the attempts' baby_task_id.
  const std::string task = three->data().get(u"id").toUtf8();
  EXPECT_EQ(road.rows("SELECT content FROM baby_tasks WHERE id = " + task),
            std::vector<std::string>{"画得真好，继续加油！"});

  // A pull-down that finds no attempts leaves the one shown.
  road.execute("DELETE FROM baby_task_diaries WHERE baby_task_id = " + task);
  pull(road, *viewer, true);
  // The attempt last stepped to is still shown, although its row is gone from the database.
  EXPECT_EQ(viewer->header()->getText(), u"第2次");
  road.press(*result->bar()->half(u"作业详情"));
  ASSERT_TRUE(road.top<resource::WorkDetail>());
  EXPECT_TRUE(road.shot("work-detail.png"));
  // Two steps back: from the detail to the attempts, then to the pupil's page, whose list is
  // pulled next.
  Application::current()->back();
  Application::current()->back();

  // The page's rows show the remark the next time they are built.
  pull(road, *page->list(), true);
  // The rows are read again because the pull built new ones; `three` still points at the old row,
  // without the mark. The homework keeps its place, and its state goes from "进行中" to "已完成" through
  // the remark.
  const auto again = taskRows(*page).at(1);
  EXPECT_EQ(again->stateLabel()->getText(), u"已完成");
  ASSERT_TRUE(again->remarkMark());
  EXPECT_EQ(again->remarkMark()->getText(), work::WorkItem::kRemarked);
}

TEST_F(StudentDetailRoadTest, TheBottomHalvesOpenThePerformancesAndTheParent) {
  auto page = open(u"小明");
  ASSERT_TRUE(page);
  road.press(*page->bar()->half(u"表现"));
  auto performs = road.top<perform::detail::StudentPerforms>();
  ASSERT_TRUE(performs);
  EXPECT_EQ(performs->title(), u"课堂表现");
  Application::current()->back();

  road.press(*page->bar()->half(u"联系家长"));
  auto parent = road.top<ParentProfile>();
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->title(), u"家长信息");
  EXPECT_EQ(parent->rowText(u"名字"), u"小明妈妈");
  EXPECT_EQ(parent->rowText(u"联系方式"), u"15800000101");
  EXPECT_EQ(parent->rowText(u"我的地址"), u"杭州市西湖区");
  // Compared as numbers, so it does not matter whether a record holds the id as text or as a
  // number.
  EXPECT_EQ(parent->data().get(u"baby_id").toNumber(), page->data().get(u"baby_id").toNumber());
  EXPECT_FALSE(parent->row(u"头像")->bottomLine());
  EXPECT_TRUE(parent->row(u"名字")->bottomLine());
  EXPECT_TRUE(road.shot("parent-profile.png"));
  Application::current()->back();

  // A parent the server does not know.
  page->data().asRecord()->set(u"uid", Value(987654));
  // The uid was overwritten in the page's own record, which the parent lookup reads. The titles
  // are kept to show that a failed lookup opens no page.
  const auto before = road.stackTitles();
  road.press(*page->bar()->half(u"联系家长"));
  EXPECT_EQ(road.dismissAlert(), u"家长信息不存在！");
  EXPECT_EQ(road.stackTitles(), before);
}

// An address of three parts loses its first, one of two parts keeps both, and the slashes go in
// either case: "浙江省/杭州市/西湖区" becomes "杭州市西湖区", "广东省/深圳市" becomes "广东省深圳市".
TEST_F(StudentDetailRoadTest, TheParentsAddressShowsInItsShortForm) {
  const struct {
    const char16_t* address;
    const char16_t* shown;
  } cases[] = {
      {u"浙江省/杭州市/西湖区", u"杭州市西湖区"},
      {u"上海/上海市/长宁区", u"上海市长宁区"},
      {u"广东省/深圳市", u"广东省深圳市"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    auto profile = std::make_shared<ParentProfile>();
    // The record is given directly, so the form of the address is tested without a parent on the
    // server.
    profile->setData(Value(Record::make({{u"portrait", Value(u"")},
                                         {u"name", Value(u"家长")},
                                         {u"username", Value(u"15800000101")},
                                         {u"address", Value(c.address)}})));
    Application::current()->addPage(profile);
    road.settle();
    EXPECT_EQ(profile->rowText(u"我的地址"), c.shown) << toUtf8(c.address);
    // Takes the profile off again, so each case starts from the same stack.
    Application::current()->back();
  }
}

}  // namespace
}  // namespace orvo::teacher::student
