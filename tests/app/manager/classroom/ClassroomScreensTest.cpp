// The classroom screens against tavelo-server, signed in as the demo manager, the screens
// pushed above the home page: the list, adding with its checks and the name test, the time
// wheels, the detail and editing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/signin/SignInRoad.h"
#include "backstage/course/Classroom.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/NumberChoser.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/tools/DateUtil.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "support/server/CallRecorder.h"
#include "teacher/manager/classroom/AddClassroom.h"
#include "teacher/manager/classroom/ClassRooms.h"
#include "teacher/manager/classroom/ClassroomDetail.h"
#include "teacher/manager/classroom/TimeBetween.h"
#include "teacher/manager/classroom/TimeItem.h"

namespace orvo::teacher::manager::classroom {
namespace {

using framework::component::FormItem;
using framework::component::Label;
using framework::component::NumberChoser;
using framework::component::Page;
using framework::component::PageTop;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::system::Application;
using framework::system::PopUp;
using platform::value::Value;

// Class names as the recorder takes them. It reports a call as class, dot, method, so kDao with
// addReturnData is counted below as "orvo.framework.db.Dao.addReturnData".
constexpr char16_t kDao[] = u"orvo.framework.db.Dao";
constexpr char16_t kClassroom[] = u"orvo.plim.backstage.course.Classroom";

// Each test gets its own signed-in app and a recorder on three server methods: the two Dao calls
// and the classroom update. Tests push a ClassRooms list, reach the other pages by tapping as a
// user would, then compare the alert, the page on top, the recorded calls and the database rows.
class ClassroomScreens : public ::testing::Test {
 protected:
  // The lambda reaches the recorder through this, so the recorder has to exist before the road can
  // hand over the method table.
  ClassroomScreens()
      : road({}, [this](server::rpc::MethodTable& table) {
          recorder.install(table, {{kDao, u"addReturnData"},
                                   {kDao, u"getUniqueForFlash"},
                                   {kClassroom, u"updateReturnData"}});
        }) {}
  void SetUp() override { road.startSignedIn(SignInRoad::kManager); }

  // Null when the top page is of another type, so comparing the result with a known page checks
  // both that the page is open and that it is the same object.
  template <class P>
  std::shared_ptr<P> top() {
    return std::dynamic_pointer_cast<P>(road.topPage());
  }
  // Taps the right-hand text of the page's title bar.
  void tapRight(const Page& page) {
    auto bar = std::dynamic_pointer_cast<PageTop>(page.pageTopUI());
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its next
    // check.
    ASSERT_TRUE(bar && bar->rightLabel());
    road.tap(*bar->rightLabel());
  }
  // The alert's text, the alert then closed ("" for none).
  // The rows of the classroom list, their three lines as shown.
  std::vector<std::u16string> rows(const ClassRooms& list) {
    std::vector<std::u16string> out;
    for (int i = 0; i < list.list()->numChildren(); ++i) {
      auto row = std::dynamic_pointer_cast<FormItem>(list.list()->getChildAt(i));
      auto text = row ? std::dynamic_pointer_cast<Label>(row->componentUI()) : nullptr;
      // A child that is not a form row holding a label becomes "?", so the result keeps one entry
      // per child and its indexes match rowAt().
      out.push_back(text ? text->textField()->text() : u"?");
    }
    return out;
  }
  static std::shared_ptr<UIComponent> rowAt(const ClassRooms& list, int i) {
    return std::dynamic_pointer_cast<UIComponent>(list.list()->getChildAt(i));
  }
  // Looks a row up by its form key and gives the text input inside it, or null when the key is
  // missing or the row holds another kind of component. Callers dereference the result directly,
  // so they must name a text row.
  std::shared_ptr<TextInput> input(const AddClassroom& editor, std::u16string_view key) {
    auto row = std::dynamic_pointer_cast<FormItem>(editor.form()->getComponent(key));
    return row ? std::dynamic_pointer_cast<TextInput>(row->componentUI()) : nullptr;
  }
  // Counts exact matches of the full name. The total runs from the start of the test, or from the
  // last recorder.clear().
  int calls(const std::string& name) {
    int n = 0;
    for (const auto& c : recorder.calls()) n += c == name;
    return n;
  }

  // Must stay declared before road: members are built in this order and destroyed in reverse, so
  // the recorder outlives the server that reports to it.
  tests::CallRecorder recorder;
  SignInRoad road;
};

// Follows the add page through its checks in order: the name first, then the time slots, then
// whether the name is already taken. A refusal leaves the editor open and the table unchanged;
// only the accepted room returns to the list.
TEST_F(ClassroomScreens, AddingChecksTheRowsThenTheNameAndPutsTheNewRoomOnTop) {
  // Empties the table before the list page loads, so the row counts and the single-row comparison
  // below do not depend on the demo rooms.
  road.execute("DELETE FROM classrooms");
  auto list = std::make_shared<ClassRooms>();
  road.push(list);
  EXPECT_EQ(list->title(), u"教室管理");
  EXPECT_EQ(list->list()->numChildren(), 0) << "no rooms: an empty list, no placeholder";

  tapRight(*list);
  auto editor = top<AddClassroom>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), u"添加教室");
  ASSERT_EQ(editor->times()->rows().size(), 3u);
  road.keepShot("classroom-add");
  // Nothing is filled in yet, and the missing name is what gets reported, although the empty slots
  // alone would be accepted.
  tapRight(*editor);
  EXPECT_EQ(road.takeAlert(), u"请填写教室名称！");

  road.typeInto(*input(*editor, u"name"), u"五楼教室");
  // Each entry lists the slot texts from the first row down. A text without its second half, such
  // as "10:00", sets only the start, and "-10:00" sets only the end.
  const struct {
    std::vector<std::u16string> slots;
    std::u16string message;
  } refusals[] = {
      {{u"10:00"}, u"请选择结束时间！"},
      {{u"-10:00"}, u"请选择开始时间！"},
      {{u"10:00-09:00"}, u"开始时间不能大于结束时间！"},
      {{u"10:00-10:00"}, u"开始时间不能等于结束时间！"},
      {{u"08:00-09:00", u"", u"08:00-09:00"}, u"第1行和第3行时间段相同！"},
  };
  const auto fill = [&](const std::vector<std::u16string>& slots) {
    // The refresh rebuilds the three empty rows, so no slot of the previous case is left over. No
    // rows are added here, so a case may hold at most three slots.
    editor->times()->refresh();
    for (size_t i = 0; i < slots.size(); ++i) editor->times()->rows()[i]->setValue(Value(slots[i]));
  };
  for (const auto& r : refusals) {
    fill(r.slots);
    tapRight(*editor);
    EXPECT_EQ(road.takeAlert(), r.message);
    EXPECT_EQ(top<AddClassroom>(), editor) << "the editor stays";
  }
  // None of the refusals above, the missing name included, got as far as the insert.
  EXPECT_EQ(calls("orvo.framework.db.Dao.addReturnData"), 0);

  // Two of the three rows are filled. The empty third row is why the stored text below ends with a
  // comma.
  fill({u"08:00-09:00", u"10:00-11:00"});
  tapRight(*editor);
  EXPECT_EQ(road.takeAlert(), u"添加成功");
  EXPECT_EQ(top<ClassRooms>(), list) << "the list closes the editor";
  // A row is name, configuration and profile on three lines. The last two were left blank, so only
  // their line breaks remain.
  EXPECT_EQ(rows(*list), (std::vector<std::u16string>{u"五楼教室\n\n"}));
  EXPECT_EQ(road.one("SELECT useTime FROM classrooms WHERE name = '五楼教室'"),
            "08:00-09:00,10:00-11:00,");
  // The form was never given these two values; the saved row still carries the organisation and
  // the creator.
  EXPECT_EQ(road.one("SELECT org_id || '/' || creator FROM classrooms WHERE name = '五楼教室'"),
            "1/1");

  // A second room of that name is refused before anything is added.
  tapRight(*list);
  editor = top<AddClassroom>();
  road.typeInto(*input(*editor, u"name"), u"五楼教室");
  // Taken before the tap, because the first room has already been counted. An equal count
  // afterwards shows that the refusal came without another insert.
  const int adds = calls("orvo.framework.db.Dao.addReturnData");
  tapRight(*editor);
  EXPECT_EQ(road.takeAlert(), u"本机构已存在同名的教室五楼教室");
  EXPECT_EQ(calls("orvo.framework.db.Dao.addReturnData"), adds);
  EXPECT_EQ(top<AddClassroom>(), editor);
  EXPECT_EQ(road.one("SELECT COUNT(*) FROM classrooms"), "1");
}

// Opens the wheels on an empty half and on a filled one. The first must offer the current time
// without writing it; the second must start at the half's own time and write a turn straight into
// the row.
TEST_F(ClassroomScreens, TheWheelsStartAtTheHalfsTimeOrNowAndWriteEveryTurn) {
  auto list = std::make_shared<ClassRooms>();
  road.push(list);
  tapRight(*list);
  auto editor = top<AddClassroom>();
  ASSERT_TRUE(editor);
  auto row = editor->times()->rows()[0];
  // Cuts the minute out of the formatted server time: ten characters of date and one separator are
  // skipped, and the next five are the hours and minutes, such as "14:05".
  const auto now = [] {
    return framework::tools::DateUtil::formatDate(
               Value(framework::system::OrvoSystem::serverDate()))
        .substr(11, 5);
  };
  // The clock may pass into the next minute while the wheels open, so the time is read before and
  // after the tap and either reading is accepted.
  const std::u16string before = now();
  road.tap(*row->startLabel());
  auto wheels = std::dynamic_pointer_cast<NumberChoser>(PopUp::currentPop());
  ASSERT_TRUE(wheels);
  const std::u16string after = now();
  EXPECT_TRUE(wheels->defaultText == before || wheels->defaultText == after);
  EXPECT_EQ(wheels->separator, u":");
  EXPECT_EQ(wheels->firstMaximum, 23);
  EXPECT_EQ(wheels->secondMaximum, 59);
  EXPECT_TRUE(wheels->zeroize);
  // The lower edge of the wheels sits exactly on the lower edge of the stage.
  EXPECT_DOUBLE_EQ(wheels->y() + wheels->height(), road.stage().stage().stageHeight());
  road.keepShot("classroom-add-wheels");
  road.stage().tap(360, 100);  // the veil
  road.settle();
  EXPECT_FALSE(PopUp::currentPop());
  // The time offered as a default is not a choice. If closing wrote it, a row the user only looked
  // at would become half filled and fail the slot check.
  EXPECT_TRUE(row->getValue().isNull()) << "closed untouched, the half stays empty";

  // One text fills both halves, so the end label has its own time to open with.
  row->setValue(Value(u"09:30-10:45"));
  road.tap(*row->endLabel());
  wheels = std::dynamic_pointer_cast<NumberChoser>(PopUp::currentPop());
  ASSERT_TRUE(wheels);
  EXPECT_EQ(wheels->defaultText, u"10:45");
  // Turns the hour wheel one row on.
  const auto first = wheels->firstChoser();
  // Presses take stage coordinates, so the middle of the wheel is converted from the wheel's own.
  const auto at = first->localToGlobal({first->width() / 2, first->height() / 2});
  road.stage().press(at.x, at.y);
  // Drags upwards in ten steps of a tenth of a row, 16 ms apart, and so covers exactly one row:
  // the hour goes from 10 to 11 and the minutes stay at 45.
  for (int i = 1; i <= 10; ++i) {
    road.stage().advance(16);
    road.stage().move(at.x, at.y - first->rowHeight() * i / 10);
  }
  road.stage().release(at.x, at.y - first->rowHeight());
  road.settle();
  EXPECT_EQ(wheels->selectedItem().toString(), u"11:45");
  // The turn is in the row without any confirming tap, and only in the half that was opened; the
  // start keeps 09:30.
  EXPECT_EQ(row->end(), u"11:45");
  EXPECT_EQ(row->start(), u"09:30");
  PopUp::close();
}

// Walks the demo rooms from list to detail to editor and back. It checks that the detail cannot be
// edited in place, that a save sends only what changed, and that the new values reach the
// database, the detail and the list row.
TEST_F(ClassroomScreens, TheDetailShowsTheRoomReadOnlyAndItsEditsReachTheListRow) {
  auto list = std::make_shared<ClassRooms>();
  road.push(list);
  const auto names = rows(*list);
  // The steps below address rooms by index, so they rely on these six demo rooms and their order.
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[0], u"101教室\n20个座位，投影仪\n明亮安静的教室。");
  EXPECT_EQ(names[3], u"102教室\n\n") << "missing values are empty lines";
  road.keepShot("classrooms");

  // The number of rows depends on the stored text: without slots the table keeps its three fresh
  // rows, one slot is padded to four rows, and five slots take five rows.
  const struct {
    int row;
    std::vector<std::u16string> slots;
  } rooms[] = {
      {3, {u"", u"", u""}},                  // without slots
      {4, {u"18:00-19:30", u"", u"", u""}},  // one slot
      {5, {u"08:00-09:00", u"09:30-10:30", u"11:00-12:00", u"14:00-15:00", u"16:00-17:00"}},
  };
  for (const auto& room : rooms) {
    road.tap(*rowAt(*list, room.row));
    auto detail = top<ClassroomDetail>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), u"教室详情");
    std::shared_ptr<TimeBetween> table;
    // The detail lays its parts out in one group, so the slot table is found by its type and not
    // by a position.
    for (int i = 0; i < detail->group()->numChildren(); ++i)
      if (auto t = std::dynamic_pointer_cast<TimeBetween>(detail->group()->getChildAt(i)))
        table = t;
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->addButton());
    std::vector<std::u16string> shown;
    for (const auto& r : table->rows())
      shown.push_back(r->getValue().isNull() ? u"" : r->getValue().toString());
    EXPECT_EQ(shown, room.slots);
    // The first start label is tapped whether its slot is filled or empty; neither may open the
    // wheels.
    road.tap(*table->rows()[0]->startLabel());
    EXPECT_FALSE(PopUp::currentPop()) << "read-only slots open no wheels";
    if (room.row == 4) road.keepShot("classroom-detail");
    // Returns to the list, because the next round taps one of its rows.
    Application::current()->back();
    road.settle();
  }

  // Editing the room with one slot: unchanged, nothing is sent.
  road.tap(*rowAt(*list, 4));
  auto detail = top<ClassroomDetail>();
  int redrawn = 0;
  // Counted on the way to the list's own handler.
  const Value listsHandler = detail->updateComplete;
  // The list's handler is held by value, since this assignment replaces the only field it was read
  // from. The counter is held by reference and has to outlive the detail's use of the handler.
  detail->updateComplete = Value(platform::value::makeFunction([&redrawn, listsHandler] {
    ++redrawn;
    listsHandler.asFunction()->call({});
  }));
  tapRight(*detail);
  auto editor = top<AddClassroom>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), u"编辑教室");
  EXPECT_EQ(input(*editor, u"name")->getText(), u"舞蹈房");
  // Reading the room padded its one slot to four rows, so the text is written back with a trailing
  // comma.
  EXPECT_EQ(editor->times()->getValue().toString(), u"18:00-19:30,");
  // Counts all calls the server receives, not just the three recorded methods, so a request of
  // another kind would show too.
  const int received = road.callsReceived();
  tapRight(*editor);
  EXPECT_EQ(road.takeAlert(), u"修改成功");
  EXPECT_EQ(road.callsReceived(), received) << "no change, no request";
  EXPECT_EQ(top<ClassroomDetail>(), detail);
  // The handler runs even though nothing was sent.
  EXPECT_EQ(redrawn, 1);

  // A changed configuration goes alone.
  tapRight(*detail);
  editor = top<AddClassroom>();
  input(*editor, u"configure")->setValue(Value(u"新的镜墙"));
  // Drops the earlier calls so that the whole recorded list can be compared with this one save.
  recorder.clear();
  tapRight(*editor);
  EXPECT_EQ(road.takeAlert(), u"修改成功");
  EXPECT_EQ(
      recorder.callsWithArguments(),
      (std::vector<std::string>{
          "orvo.plim.backstage.course.Classroom.updateReturnData [{\"configure\":\"新的镜墙\"}]"}));
  EXPECT_EQ(road.one("SELECT configure FROM classrooms WHERE name = '舞蹈房'"), "新的镜墙");
  // The record held by the detail has to change along with the database, otherwise the page would
  // go on showing the old text.
  EXPECT_EQ(detail->data().as<plim::backstage::course::Classroom>()->configure(), u"新的镜墙");
  // Searches the labels for the new text, which proves that the page was redrawn and not only its
  // data changed.
  bool shown = false;
  for (int i = 0; i < detail->group()->numChildren(); ++i)
    if (auto l = std::dynamic_pointer_cast<Label>(detail->group()->getChildAt(i)))
      shown = shown || l->getText() == u"新的镜墙";
  EXPECT_TRUE(shown) << "the detail is drawn again";
  EXPECT_EQ(redrawn, 2);
  Application::current()->back();
  road.settle();
  // The list row took over the new second line without the list being opened again; the third line
  // is still empty.
  EXPECT_EQ(rows(*list)[4], u"舞蹈房\n新的镜墙\n");

  // A taken name is the server's refusal; the editor stays and the record keeps its name.
  road.tap(*rowAt(*list, 4));
  tapRight(*top<ClassroomDetail>());
  editor = top<AddClassroom>();
  // The first demo room has this name, so the update collides with another row.
  input(*editor, u"name")->setValue(Value(u"101教室"));
  tapRight(*editor);
  EXPECT_EQ(road.takeAlert(), u"服务器消息:本机构已存在同名的教室101教室");
  EXPECT_EQ(top<AddClassroom>(), editor);
  EXPECT_EQ(road.one("SELECT COUNT(*) FROM classrooms WHERE name = '舞蹈房'"), "1");
}

// Row text goes into a label that reads HTML, so rowText() has to escape the values. Unescaped,
// the tags would turn into formatting and "&amp;" would show as "&"; here both appear as typed.
// The missing configuration leaves the middle line empty.
TEST(ClassRoomsRowTest, TheRowShowsEveryValueAsPlainText) {
  SignInRoad road;
  road.startApp();
  Label shown;
  shown.setIsHtmlText(true);
  shown.setMultiline(true);
  shown.refresh();
  shown.setValue(Value(ClassRooms::rowText(Value(platform::value::Record::make(
      {{u"name", Value(u"<b>A&amp;B</b>")}, {u"profile", Value(u"x<y \"z\"")}})))));
  EXPECT_EQ(shown.textField()->text(), u"<b>A&amp;B</b>\n\nx<y \"z\"");
}

}  // namespace
}  // namespace orvo::teacher::manager::classroom
