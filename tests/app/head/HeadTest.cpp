/*
 * Drives the home page on a headless stage, with stub screens registered in place of the pages it
 * shows or opens. The fixture starts a main object on an empty data folder for each test, `open`
 * sets a user and a role and puts a home page on the application, and taps then go through the
 * page's own handling. What the page did is read back from the counters and argument lists the
 * stubs keep, and from the page on top of the application. The stubs are a fixture member, so they
 * are in the registry before any home page looks for its screens.
 */
#include "teacher/head/Head.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "framework/component/Group.h"
#include "framework/component/HGroup.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/PageTop.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/storage/AppStorage.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/user/UserService.h"

namespace fs = std::filesystem;
using orvo::framework::component::Label;
using orvo::framework::component::Page;
using orvo::framework::component::UIComponent;
using orvo::framework::system::Alert;
using orvo::framework::system::Application;
using orvo::framework::system::Theme;
using orvo::platform::value::ClassInfo;
using orvo::platform::value::ClassRegistry;
using orvo::platform::value::Instance;
using orvo::platform::value::Method;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using orvo::teacher::head::Head;
using orvo::teacher::user::UserService;

namespace {

// A small panel standing in for a screen of another folder: it counts its full refreshes
// and its layout-only ones and answers what the home page asks of it.
class Screen : public Page {
 public:
  explicit Screen(std::u16string path) : path_(std::move(path)) {}
  std::u16string classPath() const override { return path_; }
  // The base refresh still runs after the count, so a stub behaves as an ordinary page when the
  // home page loads it in full.
  void refresh() override {
    ++refreshes;
    Page::refresh();
  }
  // Two names are answered here; any other goes to the base page, which is how the tests read back
  // `complete` and `classPerform` after the home page has opened a stub.
  Value getProperty(std::u16string_view name) const override {
    if (name == u"currentCoursePlan") return lesson;
    if (name == u"currentDate") return Value(u"2026-12-24");
    return Page::getProperty(name);
  }
  int refreshes = 0;
  int superRefreshes = 0;
  // What the stub's `setEditable` returns, whichever flag it is given: true accepts the change and
  // false turns it down.
  bool editableAnswer = true;
  std::vector<Value> editableAsked;
  std::vector<std::pair<Value, Value>> itemsCreated;
  // Null means there is no current lesson, the state in which the performance entry shows an
  // alert.
  Value lesson = Value::null();

 private:
  std::u16string path_;
};

// The screens the home page places, registered under their class paths for the test's life
// (in place of the program's own, which come back afterwards); each keeps the instances it
// made.
class Screens {
 public:
  Screens() {
    // Copies of the registered classes are taken before the second loop and the service below
    // replace them; a path with nothing registered is passed over and so has nothing to come back.
    for (std::u16string_view path :
         {Head::kCurrentCoursePath, Head::kStudentsPath, Head::kCoursePlansPath,
          Head::kCoursePlanAddPath, Head::kClassPerformPath, Head::kPerformRegisterPath,
          Head::kUserCenterPath, Head::kCourseTablePath, Head::kClassServicePath})
      if (auto own = ClassRegistry::global().find(path)) replaced_.push_back(*own);
    for (std::u16string_view path :
         {Head::kCurrentCoursePath, Head::kStudentsPath, Head::kCoursePlansPath,
          Head::kCoursePlanAddPath, Head::kClassPerformPath, Head::kPerformRegisterPath,
          Head::kUserCenterPath, Head::kCourseTablePath})
      add(std::u16string(path));
    ClassInfo service;
    service.path = std::u16string(Head::kClassServicePath);
    // The callback runs before this call returns, with whatever `record` holds at that moment, so
    // a test sets `record` before it taps.
    service.statics[u"queryClassPerform"] =
        orvo::platform::value::makeFunction([this](Value id, Value done) {
          askedRecordOf.push_back(id);
          const Value args[] = {record};
          done.asFunction()->apply(args);
        });
    ClassRegistry::global().add(std::move(service));
  }
  // The registered factories and the service capture `this`, so they have to leave the registry
  // before this object ends. Removal comes first, then the saved classes go back under the same
  // paths.
  ~Screens() {
    for (const auto& [path, list] : made) ClassRegistry::global().remove(path);
    ClassRegistry::global().remove(Head::kClassServicePath);
    for (const ClassInfo& own : replaced_) ClassRegistry::global().add(own);
  }
  // Gives the oldest instance made under a path, or null when none was. Ask only for screen paths
  // registered above: `made` gains an entry for an unknown path, and the destructor removes each
  // path it finds there.
  std::shared_ptr<Screen> first(std::u16string_view path) {
    auto& list = made[std::u16string(path)];
    return list.empty() ? nullptr : list.front();
  }
  size_t count(std::u16string_view path) { return made[std::u16string(path)].size(); }

  std::map<std::u16string, std::vector<std::shared_ptr<Screen>>> made;
  std::vector<Value> askedRecordOf;
  Value record = Value::null();

 private:
  std::vector<ClassInfo> replaced_;

  void add(const std::u16string& path) {
    // Creates the empty list at once, so that the destructor also removes a class that no test
    // ever made an instance of.
    made[path];
    ClassInfo c;
    c.path = path;
    c.basePath = std::u16string(Page::kClassPath);
    // The list shares ownership of each instance, so a stub can still be inspected after the
    // application has closed it.
    c.factory = [this, path] {
      auto s = std::make_shared<Screen>(path);
      made[path].push_back(s);
      return s;
    };
    auto self = [](Instance& i) -> Screen& { return static_cast<Screen&>(i); };
    // Only counts, leaving `refreshes` alone; that separation lets a test tell a layout-only call
    // from a full load.
    c.methods[u"superRefresh"] = Method{0, [self](Instance& i, std::span<const Value>) {
                                          ++self(i).superRefreshes;
                                          return Value();
                                        }};
    c.methods[u"setEditable"] = Method{1, [self](Instance& i, std::span<const Value> a) {
                                         self(i).editableAsked.push_back(a[0]);
                                         return Value(self(i).editableAnswer);
                                       }};
    c.methods[u"getWeekStr"] =
        Method{0, [](Instance&, std::span<const Value>) { return Value(u"第4周【星期四】"); }};
    c.methods[u"createItem"] = Method{2, [self](Instance& i, std::span<const Value> a) {
                                        self(i).itemsCreated.emplace_back(a[0], a[1]);
                                        return Value();
                                      }};
    ClassRegistry::global().add(std::move(c));
  }
};

class HeadTest : public ::testing::Test {
 protected:
  // `mkdtemp` writes the final name into `pattern` itself, so `root_` is read from it afterwards.
  // The data folder is set and the theme reset before the main object is made, so its start finds
  // an empty folder.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavelo-head-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    orvo::platform::storage::AppStorage::setDataFolder(root_);
    Theme::reset();
    main = std::make_shared<orvo::Main>();
    stage.stage().addChild(main);
    main->addedToStage();
    Application::closeAll();  // the sign-in page the start opened
  }
  // The user, the role flags, the theme and the data folder are static and outlive the fixture, so
  // each is put back here for the next test. Pages close first, while the stage and the stubs
  // still exist.
  void TearDown() override {
    Application::closeAll();
    stage.stage().removeChild(main.get());
    main.reset();
    UserService::destory();
    UserService::isManager = UserService::canManageOrg = false;
    Theme::reset();
    orvo::platform::storage::AppStorage::setDataFolder({});
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The role flag has to be set before the page is constructed and opened, as it decides between
  // the teacher view and the manager view.
  std::shared_ptr<Head> open(bool manager) {
    UserService::currentUser = Value(Record::make({{u"id", Value(2)}, {u"portrait", Value(u"")}}));
    UserService::isManager = manager;
    auto head = std::make_shared<Head>();
    Application::open(head);
    stage.advance(0);
    return head;
  }
  void tapAt(double x, double y) {
    stage.tap(x, y);
    stage.advance(0);
  }
  // The centre is worked out in the component's own coordinates and then converted, so this works
  // at any nesting depth.
  void tap(const UIComponent& ui) {
    const auto p = ui.localToGlobal({ui.width() / 2, ui.height() / 2});
    tapAt(p.x, p.y);
  }
  // Looks for an exact text among the title group's direct children and leaves at the first match;
  // reaching the end of the loop fails the test.
  void tapSegment(Head& head, std::u16string_view text) {
    auto group = head.top()->titleGroup();
    ASSERT_TRUE(group);
    for (int i = 0; i < group->numChildren(); ++i)
      if (auto l = std::dynamic_pointer_cast<Label>(group->getChildAt(i));
          l && l->getText() == text)
        return tap(*l);
    FAIL() << "no segment";
  }
  // Taps the middle of the title bar's right zone.
  void tapRight(Head& head) {
    const auto p = head.top()->localToGlobal({head.top()->width() - 20, head.top()->height() / 2});
    tapAt(p.x, p.y);
  }
  // An empty result can mean no alert, no panel or no content label, so a test compares with the
  // text it expects.
  std::u16string alertText() {
    auto panel = Alert::global() ? Alert::global()->panel() : nullptr;
    if (!panel) return u"";
    for (int i = 0; i < panel->numChildren(); ++i)
      if (auto l = std::dynamic_pointer_cast<Label>(panel->getChildAt(i));
          l && l->valueField() == u"content")
        return l->getText();
    return u"";
  }

  // Members are destroyed after `TearDown` and in reverse order, so `screens` keeps the stubs
  // registered while pages close, and the stage outlasts them both.
  orvo::platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<orvo::Main> main;
  Screens screens;
  fs::path root_;
};

TEST_F(HeadTest, TheTeacherViewLoadsTheLessonsAndOnlyLaysOutThePupilsUntilTheirTabShows) {
  auto head = open(false);
  auto lessons = screens.first(Head::kCurrentCoursePath);
  auto pupils = screens.first(Head::kStudentsPath);
  ASSERT_TRUE(lessons && pupils);
  // The tab in front gets one full refresh, while the hidden one gets only `superRefresh`, so its
  // data are not loaded before it is shown.
  EXPECT_EQ(lessons->refreshes, 1);
  EXPECT_EQ(pupils->refreshes, 0);
  EXPECT_EQ(pupils->superRefreshes, 1);
  EXPECT_FALSE(pupils->visible());
  EXPECT_EQ(lessons->parent(), head->group().get());
  EXPECT_EQ(head->group()->backgroundColor(), 0xF0F0F0u);
  const double barH = head->top()->height();
  const double bottomH = head->pageBottomUI()->height();
  // The group takes what the two bars leave of the 1280-pixel stage; once the bottom bar hides on
  // the pupils' tab, its height goes to the group as well.
  EXPECT_DOUBLE_EQ(head->group()->height(), 1280 - barH - bottomH);

  tapSegment(*head, u"学生");
  EXPECT_EQ(pupils->refreshes, 1);
  EXPECT_TRUE(pupils->visible());
  EXPECT_FALSE(lessons->visible());
  EXPECT_EQ(lessons->superRefreshes, 1);
  EXPECT_FALSE(head->pageBottomUI()->visible());
  EXPECT_FALSE(head->top()->moreImg()->visible());
  EXPECT_DOUBLE_EQ(head->group()->height(), 1280 - barH);
  tapRight(*head);
  EXPECT_EQ(Application::current()->numChildren(), 1) << "the right zone does nothing here";

  tapSegment(*head, u"课堂");
  EXPECT_EQ(lessons->refreshes, 2) << "the lessons load again";
  EXPECT_TRUE(head->pageBottomUI()->visible());
  EXPECT_TRUE(head->top()->moreImg()->visible());
  EXPECT_DOUBLE_EQ(head->group()->height(), 1280 - barH - bottomH);
  tapRight(*head);
  auto table = std::dynamic_pointer_cast<Page>(Application::current()->getLastChild());
  ASSERT_TRUE(table);
  EXPECT_EQ(table->title(), u"课程表");
  EXPECT_EQ(screens.count(Head::kCourseTablePath), 1u);
}

TEST_F(HeadTest, TheManagersRightTextFollowsTheSchedulesAnswers) {
  auto head = open(true);
  auto plans = screens.first(Head::kCoursePlansPath);
  ASSERT_TRUE(plans);
  EXPECT_EQ(head->pageMiddleUI(), plans);
  EXPECT_FALSE(head->top()->moreImg());
  // The first tap is turned down, so the text stays 编辑. The second asks for true and is accepted,
  // giving 完成; the third asks for false, and the answer true again means accepted, so the text
  // returns to 编辑.
  plans->editableAnswer = false;  // an empty week
  tapRight(*head);
  EXPECT_EQ(head->top()->rightLabel()->getText(), u"编辑");
  plans->editableAnswer = true;
  tapRight(*head);
  EXPECT_EQ(head->top()->rightLabel()->getText(), u"完成");
  tapRight(*head);
  EXPECT_EQ(head->top()->rightLabel()->getText(), u"编辑");
  ASSERT_EQ(plans->editableAsked.size(), 3u);
  EXPECT_TRUE(plans->editableAsked[1].toBoolean());
  EXPECT_FALSE(plans->editableAsked[2].toBoolean());
}

TEST_F(HeadTest, ALessonAddedThroughTheEditorGoesFirstInTheSchedule) {
  auto head = open(true);
  tap(*head->pageBottomUI());
  auto editor = screens.first(Head::kCoursePlanAddPath);
  ASSERT_TRUE(editor);
  EXPECT_EQ(Application::current()->getLastChild(), editor);
  // Both values are fixed answers of the schedule stub, which shows that the editor's data were
  // asked from the schedule.
  EXPECT_EQ(editor->data().get(u"weekStr").toString(), u"第4周【星期四】");
  EXPECT_EQ(editor->data().get(u"attend_date").toString(), u"2026-12-24");
  const Value complete = editor->getProperty(u"complete");
  ASSERT_TRUE(complete.isFunction());
  // The second argument tells a new lesson from an edited one: true leads to one `createItem`,
  // while the false call after it must leave the count at 1.
  const Value added[] = {Value(u"新课"), Value(true)};
  const Value edited[] = {Value(u"旧课"), Value(false)};
  complete.asFunction()->apply(added);
  complete.asFunction()->apply(edited);
  auto plans = screens.first(Head::kCoursePlansPath);
  ASSERT_EQ(plans->itemsCreated.size(), 1u);
  EXPECT_EQ(plans->itemsCreated[0].first.toString(), u"新课");
  EXPECT_TRUE(plans->itemsCreated[0].second.toBoolean());
}

TEST_F(HeadTest, PerformanceEntryOpensTheLessonRecordOrThePerformancePage) {
  auto head = open(false);
  tap(*head->pageBottomUI());
  EXPECT_EQ(alertText(), u"没有课程！");
  EXPECT_TRUE(screens.askedRecordOf.empty());
  Alert::global()->destory();

  const Value lesson(Record::make({{u"auid", Value(42)}}));
  screens.first(Head::kCurrentCoursePath)->lesson = lesson;
  // A null record opens the page for entering a performance, and an existing one opens the
  // register page; both get the same lesson as data.
  const struct {
    Value record;
    std::u16string_view opens;
  } cases[] = {
      {Value::null(), Head::kClassPerformPath},
      {Value(Record::make({{u"id", Value(7)}})), Head::kPerformRegisterPath},
  };
  for (const auto& c : cases) {
    screens.record = c.record;
    tap(*head->pageBottomUI());
    EXPECT_EQ(screens.askedRecordOf.back().toNumber(), 42);
    auto page = screens.first(c.opens);
    ASSERT_TRUE(page);
    EXPECT_EQ(Application::current()->getLastChild(), page);
    EXPECT_TRUE(page->data().strictEquals(lesson));
    // The property is compared only when there is a record; for the null case the second half
    // makes the check pass.
    EXPECT_TRUE(page->getProperty(u"classPerform").strictEquals(c.record) || c.record.isNull());
    // Goes back to the home page, so the next round's tap lands on its bottom bar again.
    Application::current()->back();
  }
}

TEST_F(HeadTest, ThePortraitZoneOpensTheUserCentreAndFollowsAProfileChange) {
  auto head = open(false);
  // The zone's width mixes two theme scales, so it is computed here as a sum; the taps 8 pixels
  // beyond and 2 pixels inside pin its right edge.
  const double zone = 150 * Theme::ratio1242 + 20 * Theme::ratio;
  const auto bar = head->top()->localToGlobal({0, head->top()->height() / 2});
  tapAt(bar.x + zone + 8, bar.y);
  EXPECT_EQ(screens.count(Head::kUserCenterPath), 0u) << "just right of the zone";
  tapAt(bar.x + zone - 2, bar.y);
  EXPECT_EQ(screens.count(Head::kUserCenterPath), 1u);
  EXPECT_EQ(Application::current()->getLastChild(), screens.first(Head::kUserCenterPath));
  Application::current()->back();

  // The user record is changed in place, and the static `updatePortrait` has to find the open home
  // page by itself.
  UserService::currentUser.asRecord()->set(u"portrait", Value(u"face-1"));
  Head::updatePortrait();
  EXPECT_EQ(head->top()->backImg()->getValue().toString(),
            UserService::currentUserPortrait().toString());
  EXPECT_EQ(Head::current(), head);
  Application::closeAll();
  // The local `head` still owns the page here, so `current` is cleared by the closing and not by
  // the page's destruction.
  EXPECT_EQ(Head::current(), nullptr);
  Head::updatePortrait();  // without a home page: nothing
}

}  // namespace
