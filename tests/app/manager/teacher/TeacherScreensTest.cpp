// The teacher list and the review against tavelo-server, signed in as the demo manager, the
// screens pushed above the home page: batches, search and pulls, the rows' badges, portraits
// and courses, and every move of the review with its failures.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/signin/SignInRoad.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/PopUpWindow.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "support/server/CallRecorder.h"
#include "teacher/Failure.h"
#include "teacher/manager/teacher/TeacherDetail.h"
#include "teacher/manager/teacher/TeacherItem.h"
#include "teacher/manager/teacher/Teachers.h"

namespace orvo::teacher::manager::teacher {
namespace {

using framework::component::Label;
using framework::component::Page;
using framework::component::PageTop;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::PopUpWindow;
using platform::value::Value;

constexpr char16_t kUserService[] = u"orvo.teacher.user.UserService";
// A name filter that matches no teacher, so its answer is an empty list that is easy to tell from
// the full one.
constexpr char16_t kSlow[] = u"没有这位老师";

class TeacherScreens : public ::testing::Test {
 protected:
  // The lambda gets the server's method table and wraps getTeachers twice, first for recording and
  // then for the delay. It captures this, so the fixture must outlive the server that road runs.
  TeacherScreens()
      : road({}, [this](server::rpc::MethodTable& table) {
          recorder.install(table, {{kUserService, u"getTeachers"}, {kUserService, u"updateState"}});
          // The filter kSlow is answered late, after any call sent behind it.
          const auto* found = table.find(kUserService, u"getTeachers");
          // The declaration is copied after the recorder has been installed, so the delayed
          // handler calls whatever handler the table held by then. The lambda keeps its own copy
          // of that handler and does not depend on the found pointer once the table changes.
          server::rpc::MethodDeclaration slow = *found;
          slow.handler = [inner = found->handler](server::rpc::CallContext& call,
                                                  const platform::value::Array& args) {
            // The second argument is the name filter, as the recorded calls show, and the size
            // check covers a call that comes without one.
            if (args.items.size() > 1 && args.items[1].toString() == kSlow)
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return inner(call, args);
          };
          table.add(std::move(slow));
        }) {}
  void SetUp() override { road.startSignedIn(SignInRoad::kManager); }

  // Reads the state from the database and not from the page, so a test can tell a stored change
  // from one that is only displayed. The name is pasted into the SQL, so it must not contain a
  // quote, and it should belong to one membership.
  std::string stateOf(const std::string& name) {
    return road.one(
        "SELECT m.state FROM memberships m JOIN users u ON u.id = m.user_id WHERE u.name = '" +
        name + "'");
  }
  // Callers read the rows straight after this, so push has to return only once the first load has
  // been answered.
  std::shared_ptr<Teachers> openList() {
    auto list = std::make_shared<Teachers>();
    road.push(list);
    return list;
  }
  // Children of another type, such as the Failure placeholder, are skipped, so a list showing a
  // placeholder has no rows here.
  static std::vector<std::shared_ptr<TeacherItem>> rows(const Teachers& list) {
    std::vector<std::shared_ptr<TeacherItem>> out;
    for (int i = 0; i < list.list()->numChildren(); ++i)
      if (auto row = std::dynamic_pointer_cast<TeacherItem>(list.list()->getChildAt(i)))
        out.push_back(row);
    return out;
  }
  static std::vector<std::u16string> names(const Teachers& list) {
    std::vector<std::u16string> out;
    for (const auto& row : rows(list)) out.push_back(row->data().get(u"name").toString());
    return out;
  }
  // Gives the first row with exactly this name, or null, which the tests also use to show that a
  // row has left the list.
  static std::shared_ptr<TeacherItem> row(const Teachers& list, std::u16string_view name) {
    for (const auto& r : rows(list))
      if (r->data().get(u"name").toString() == name) return r;
    return nullptr;
  }
  // The placeholder must be the only child, so a picture added next to leftover rows does not
  // pass.
  bool placeholder(const Teachers& list, std::u16string_view picture) {
    if (list.list()->numChildren() != 1) return false;
    auto panel = std::dynamic_pointer_cast<Failure>(list.list()->getChildAt(0));
    return panel && panel->imgPath == picture;
  }
  // Counts the getTeachers calls since the recorder was last cleared. Calls of updateState are
  // recorded too but are not counted.
  int loads() {
    int n = 0;
    for (const auto& c : recorder.calls()) n += c == "orvo.teacher.user.UserService.getTeachers";
    return n;
  }
  // A released pull on the list: down from near its top, up from near its bottom once it is
  // scrolled to its end, slowly enough for the pull label to follow.
  void pull(const Teachers& list, bool down) {
    auto& group = *list.list();
    // An upward pull only counts as a pull at the end of the list, so the list is scrolled there
    // first.
    if (!down) group.positionChange(0, group.verticalMaxScrollPosition());
    const auto at = group.localToGlobal({group.width() / 2, group.height() * (down ? 0.25 : 0.85)});
    double y = at.y;
    const double to = down ? y + 600 : y - 600;
    road.stage().press(at.x, y);
    // The finger covers 600 units in steps of 5, which makes 120 moves of 16 ms or about 1.9
    // seconds. The clamp by min and max lands exactly on the target, which the comparison by !=
    // needs in order to end the loop.
    while (y != to) {
      y = down ? std::min(y + 5, to) : std::max(y - 5, to);
      road.stage().advance(16);
      road.stage().move(at.x, y);
    }
    road.stage().release(at.x, y);
    road.settle();
  }
  // Empty text types nothing and leaves the input as it is, so the search runs with the
  // placeholder or the earlier text. The button is the second child of the bar that holds the
  // input.
  void search(const Teachers& list, const std::u16string& text) {
    if (!text.empty()) road.typeInto(*list.searchInput(), text);
    auto bar = list.searchInput()->getParent();
    road.tap(*std::dynamic_pointer_cast<UIComponent>(bar->getChildAt(1)));
  }
  // Null means either that no row has this name or that the tap did not bring a detail page to the
  // top.
  std::shared_ptr<TeacherDetail> openDetail(const Teachers& list, std::u16string_view name) {
    auto r = row(list, name);
    if (!r) return nullptr;
    road.tap(*r);
    return std::dynamic_pointer_cast<TeacherDetail>(road.topPage());
  }
  // The sheet's buttons, top to bottom.
  std::vector<std::u16string> sheetButtons(const TeacherDetail& detail) {
    std::vector<std::u16string> out;
    if (!detail.sheet()) return out;
    for (int b = 0; b < detail.sheet()->numChildren(); ++b) {
      auto block = std::dynamic_pointer_cast<UIComponent>(detail.sheet()->getChildAt(b));
      for (int i = 0; block && i < block->numChildren(); ++i)
        if (auto l = std::dynamic_pointer_cast<Label>(block->getChildAt(i)))
          out.push_back(l->getText());
    }
    return out;
  }
  // The sheet must exist, so review comes first. The loop ends right after the tap, since the tap
  // may close the sheet whose children are being walked. FAIL leaves only this helper, so the
  // calling test runs on after a missing button.
  void tapSheet(const TeacherDetail& detail, std::u16string_view label) {
    for (int b = 0; b < detail.sheet()->numChildren(); ++b) {
      auto block = std::dynamic_pointer_cast<UIComponent>(detail.sheet()->getChildAt(b));
      for (int i = 0; block && i < block->numChildren(); ++i)
        if (auto l = std::dynamic_pointer_cast<Label>(block->getChildAt(i));
            l && l->getText() == label) {
          road.tap(*l);
          return;
        }
    }
    FAIL() << "no button " << platform::value::toUtf8(std::u16string(label));
  }
  // The sheet opens from the right label of the top bar. The assertion ends only this helper, so a
  // missing label shows up as a failure here and the test goes on without a sheet.
  void review(TeacherDetail& detail) {
    auto bar = std::dynamic_pointer_cast<PageTop>(detail.pageTopUI());
    ASSERT_TRUE(bar && bar->rightLabel());
    EXPECT_EQ(bar->rightLabel()->getText(), u"审核");
    road.tap(*bar->rightLabel());
  }
  // Having a sheet object is not enough; it must also be the current popup, so a closed sheet that
  // the page still holds does not count.
  bool sheetShown(const TeacherDetail& detail) {
    return detail.sheet() && PopUpWindow::global()->currentPop() == detail.sheet();
  }

  // Declared before road, so it is built first and destroyed last. The method table that road's
  // server uses refers to it.
  tests::CallRecorder recorder;
  SignInRoad road;
};

TEST_F(TeacherScreens, FifteenTeachersComeSortedInBatchesOfSevenFromOneCall) {
  // The demo teachers go first, so that the batches hold nothing but the fifteen inserted below.
  road.execute("DELETE FROM memberships WHERE role = 'teacher'");
  // Inserting from 15 down to 1 keeps the order of joining from passing for sorting. The names
  // sort by number, since plain text order would put 老师10 right after 老师1. Both inserts go in one
  // call because last_insert_rowid ties the membership to the user just created.
  for (int i = 15; i >= 1; --i)  // joined in the reverse order of their names
    road.execute("INSERT INTO users (mobile, name, created_at) VALUES ('1390000" +
                 std::to_string(1000 + i) + "', '老师" + std::to_string(i) +
                 "', 0); INSERT INTO memberships (user_id, institution_id, role, state) VALUES"
                 " (last_insert_rowid(), 1, 'teacher', '未审核');");
  auto list = openList();
  EXPECT_EQ(list->title(), u"教师管理");
  EXPECT_FALSE(std::dynamic_pointer_cast<PageTop>(list->pageTopUI())->rightLabel());
  EXPECT_EQ(names(*list), (std::vector<std::u16string>{u"老师1", u"老师2", u"老师3", u"老师4",
                                                       u"老师5", u"老师6", u"老师7"}));
  // The index equals the number of teachers shown so far, and the pulls that follow take it
  // through 14 to 15 rows, the last batch holding a single one.
  EXPECT_EQ(list->currentIndex, 7);
  pull(*list, false);
  EXPECT_EQ(rows(*list).size(), 14u);
  EXPECT_EQ(names(*list)[13], u"老师14");
  pull(*list, false);
  EXPECT_EQ(rows(*list).size(), 15u);
  pull(*list, false);
  EXPECT_EQ(rows(*list).size(), 15u) << "all shown: a pull-up does nothing";
  EXPECT_EQ(loads(), 1) << "paging asks the server nothing";

  // The placeholder is no filter; the same search again sends nothing; a pull-down does.
  search(*list, u"");
  EXPECT_EQ(loads(), 2);
  EXPECT_EQ(rows(*list).size(), 7u);
  search(*list, u"");
  EXPECT_EQ(loads(), 2);
  pull(*list, true);
  EXPECT_EQ(loads(), 3);
  EXPECT_EQ(rows(*list).size(), 7u);
  search(*list, u"老师1");
  EXPECT_EQ(loads(), 4);
  // The filter matches 老师1 and 老师10 to 老师15, which is seven names and so exactly one batch.
  EXPECT_EQ(names(*list), (std::vector<std::u16string>{u"老师1", u"老师10", u"老师11", u"老师12",
                                                       u"老师13", u"老师14", u"老师15"}));
  const auto sent = recorder.callsWithArguments();
  // Entry 0 is the opening load, so entry 1 is the first search. Its filter is empty text and not
  // the wording of the placeholder.
  EXPECT_EQ(sent[1], "orvo.teacher.user.UserService.getTeachers [\"1\",\"\"]");
  EXPECT_EQ(sent.back(), "orvo.teacher.user.UserService.getTeachers [\"1\",\"老师1\"]");
}

TEST_F(TeacherScreens, AnAnswerOvertakenByANewerLoadIsDropped) {
  auto list = openList();
  const auto all = names(*list);
  // The late answer is empty, so the final comparison only means something if the full list is
  // not.
  ASSERT_FALSE(all.empty());
  // A filter that finds nobody, answered late, then the list without a filter.
  list->currentName = Value(kSlow);
  // Both loads are started directly, without settling in between, so the second one is under way
  // before the slow answer arrives.
  list->load();
  list->currentName = Value(u"");
  list->load();
  road.settle();
  // The opening load and the two started here make three, which proves that the overtaken call
  // really went out and was not merely skipped.
  EXPECT_EQ(loads(), 3);
  EXPECT_EQ(names(*list), all) << "the late answer of the older load is dropped";
}

TEST_F(TeacherScreens, NoTeachersOrNoNetworkShowTheirPlaceholders) {
  road.execute("DELETE FROM memberships WHERE role = 'teacher'");
  auto list = openList();
  EXPECT_TRUE(placeholder(*list, u"images/nocontent.png"));
  // A pull-up only pages through teachers already loaded, so on an empty list it changes nothing
  // and sends nothing.
  pull(*list, false);
  EXPECT_TRUE(placeholder(*list, u"images/nocontent.png"));
  EXPECT_EQ(loads(), 1);
  // With the server gone, the reload fails and the failure picture must replace the empty-list
  // one, since placeholder accepts a single child.
  road.stopServer();
  pull(*list, true);
  EXPECT_TRUE(placeholder(*list, u"images/failure.png"));
  EXPECT_EQ(road.alertText(), u"") << "the list's own placeholder, no alert";
}

TEST_F(TeacherScreens, RowsShowTheirBadgePortraitAndCutCourseAndTheReviewShowsItInFull) {
  auto list = openList();
  // Five teachers fit in one batch of seven, so each name checked below has a row without any
  // pull.
  EXPECT_EQ(rows(*list).size(), 5u);
  // Only the state 正常 gets its own badge. Pending, rejected and departed teachers all read 未审核, so
  // the badge alone does not tell the stored state.
  const struct {
    std::u16string name, badge;
  } badges[] = {{u"演示老师", u"正常"},
                {u"演示老师二", u"正常"},
                {u"王晓燕", u"未审核"},
                {u"李建国", u"未审核"},  // rejected
                {u"赵敏", u"未审核"}};   // departed
  for (const auto& b : badges) {
    auto r = row(*list, b.name);
    ASSERT_TRUE(r) << platform::value::toUtf8(b.name);
    EXPECT_EQ(r->badge()->getText(), b.badge) << platform::value::toUtf8(b.name);
  }
  auto pending = row(*list, u"王晓燕");
  EXPECT_EQ(pending->portrait()->getValue().toString(), u"images/register/head.png");
  // A result of 0 from rfind with position 0 means that the text starts with this prefix. The
  // separators are no-break spaces, and those after the sex stay even when no age follows. The
  // escape takes exactly four hex digits, so the mobile number after it is not swallowed.
  EXPECT_EQ(pending->text()->textField()->text().rfind(
                u"王晓燕\u00A0\u00A0\u00A013800000011\n演示师范大学\u00A0\u00A0\u00A0\u00A0女"
                u"\u00A0\u00A0\u00A0\u00A0\n",
                0),
            0u)
      << "no birthday, no age; the rest of the row stays";
  EXPECT_NE(row(*list, u"李建国")->text()->textField()->text().find(u"男"), std::u16string::npos);
  const auto& busy = pending;
  const std::u16string course = u"创意美术，少儿英语，乐高编程，自然科学，书法，围棋，舞蹈，钢琴";
  ASSERT_FALSE(busy->courseShown().empty());
  EXPECT_EQ(busy->courseShown().back(), u'…');
  // Without its ellipsis, the shown course must be an unchanged beginning of the full one.
  EXPECT_EQ(course.rfind(busy->courseShown().substr(0, busy->courseShown().size() - 1), 0), 0u);
  road.keepShot("teachers");

  auto detail = openDetail(*list, u"王晓燕");
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->title(), u"教师详情");
  // The labels carry no names to look up, so each one in the group is compared with the uncut
  // course.
  bool full = false;
  for (int i = 0; i < detail->group()->numChildren(); ++i)
    if (auto l = std::dynamic_pointer_cast<Label>(detail->group()->getChildAt(i)))
      full = full || l->getText() == course;
  EXPECT_TRUE(full) << "the course in full on the review page";
  review(*detail);
  EXPECT_EQ(sheetButtons(*detail), (std::vector<std::u16string>{u"通过", u"不通过", u"取消"}));
  road.keepShot("teacher-detail-sheet");
  tapSheet(*detail, u"取消");
  EXPECT_FALSE(sheetShown(*detail));
  // The single call is the opening load, so opening the review page did not ask the server either.
  EXPECT_EQ(recorder.calls().size(), 1u) << "取消 sends nothing";
}

TEST_F(TeacherScreens, TheReviewMovesTheMembershipAndTheListFollows) {
  auto list = openList();

  // Approving a pending teacher, after a first try that the server refused because the
  // teacher had been approved meanwhile.
  auto detail = openDetail(*list, u"王晓燕");
  ASSERT_TRUE(detail);
  review(*detail);
  EXPECT_EQ(sheetButtons(*detail), (std::vector<std::u16string>{u"通过", u"不通过", u"取消"}));
  // The state changes behind the page's back, so the page still offers 通过 for a teacher whom the
  // server no longer holds as pending.
  road.execute(
      "UPDATE memberships SET state = '正常' WHERE user_id ="
      " (SELECT id FROM users WHERE name = '王晓燕')");
  tapSheet(*detail, u"通过");
  EXPECT_EQ(road.takeAlert(), u"通过失败！");
  // After a refusal the sheet and the record stay as they were, which is why the second try below
  // taps the same sheet without opening it again.
  EXPECT_TRUE(sheetShown(*detail));
  EXPECT_EQ(detail->data().get(u"state").toString(), u"未审核");
  road.execute(
      "UPDATE memberships SET state = '未审核' WHERE user_id ="
      " (SELECT id FROM users WHERE name = '王晓燕')");
  // Cleared so that the next check sees only the calls of the second try.
  recorder.clear();
  tapSheet(*detail, u"通过");
  EXPECT_EQ(road.takeAlert(), u"通过成功！");
  // The arguments are the membership id, the new state and the user id, in that order. As
  // getTeachers is recorded too and does not appear, the new badge in the list comes without a
  // reload.
  EXPECT_EQ(recorder.callsWithKinds(),
            (std::vector<std::string>{"orvo.teacher.user.UserService.updateState int,text,int"}));
  EXPECT_EQ(recorder.callsWithArguments()[0],
            "orvo.teacher.user.UserService.updateState [" +
                road.one("SELECT m.id FROM memberships m JOIN users u ON u.id = m.user_id"
                         " WHERE u.name = '王晓燕'") +
                ",\"正常\"," + road.one("SELECT id FROM users WHERE name = '王晓燕'") + "]");
  EXPECT_EQ(road.topPage(), list) << "back to the list";
  EXPECT_FALSE(PopUpWindow::global()->currentPop());
  EXPECT_EQ(row(*list, u"王晓燕")->badge()->getText(), u"正常");
  EXPECT_EQ(stateOf("王晓燕"), "正常");

  // Rejecting and recording a leaving take the row off the list.
  detail = openDetail(*list, u"李建国");
  // A rejected teacher gets the same three choices as a pending one and can be turned down again.
  review(*detail);
  EXPECT_EQ(sheetButtons(*detail), (std::vector<std::u16string>{u"通过", u"不通过", u"取消"}));
  tapSheet(*detail, u"不通过");
  EXPECT_EQ(road.takeAlert(), u"不通过成功！");
  EXPECT_FALSE(row(*list, u"李建国"));
  EXPECT_EQ(stateOf("李建国"), "审核不通过");
  detail = openDetail(*list, u"演示老师二");
  review(*detail);
  // An active teacher can only be recorded as having left. The button says 离职, while the stored
  // state is 过期.
  EXPECT_EQ(sheetButtons(*detail), (std::vector<std::u16string>{u"离职", u"取消"}));
  tapSheet(*detail, u"离职");
  EXPECT_EQ(road.takeAlert(), u"离职成功！");
  EXPECT_FALSE(row(*list, u"演示老师二"));
  EXPECT_EQ(stateOf("演示老师二"), "过期");
  // Two of the five rows are gone by now, yet the index stays at 5.
  EXPECT_EQ(list->currentIndex, 5) << "a removal leaves the batch index";

  // On a reload the server lists them again, offered for review.
  pull(*list, true);
  EXPECT_EQ(row(*list, u"演示老师二")->badge()->getText(), u"未审核");
  detail = openDetail(*list, u"演示老师二");
  review(*detail);
  EXPECT_EQ(sheetButtons(*detail), (std::vector<std::u16string>{u"通过", u"不通过", u"取消"}));

  // A stopped server: the alert, the sheet and the record stay.
  road.stopServer();
  tapSheet(*detail, u"通过");
  EXPECT_EQ(road.takeAlert(), u"网络请求失败");
  EXPECT_TRUE(sheetShown(*detail));
  // The record still holds the stored 过期 although the badge reads 未审核. A page that wrote the new
  // state before the answer came would fail here.
  EXPECT_EQ(detail->data().get(u"state").toString(), u"过期");
}

}  // namespace
}  // namespace orvo::teacher::manager::teacher
