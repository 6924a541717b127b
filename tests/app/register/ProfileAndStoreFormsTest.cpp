// The registration look's rows and buttons, the profile form, the institution search and the
// institution form on their own.
#include <gtest/gtest.h>

#include "RegistrationScreens.h"
#include "framework/ArrayList.h"
#include "framework/component/DateChoser.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextArea.h"
#include "framework/component/TextInput.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "teacher/organization/AddOrganization.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/PassWordSet.h"
#include "teacher/user/register/Register.h"
#include "teacher/user/register/SelectOrganization.h"

using orvo::framework::component::Form;
using orvo::framework::component::FormItem;
using orvo::framework::component::Image;
using orvo::framework::component::Label;
using orvo::framework::component::TextInput;
using orvo::framework::component::UIComponent;
using orvo::framework::system::Application;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using orvo::teacher::organization::AddOrganization;
using orvo::teacher::user::Login;
using orvo::teacher::user::UserService;
using orvo::teacher::user::register_::PassWordSet;
using orvo::teacher::user::register_::Register;
using orvo::teacher::user::register_::SelectOrganization;
using namespace registration;

namespace {

// The picture path a row's right component shows, "" for a picture-less one, "none" without.
std::u16string rightOf(const FormItem& row) {
  // The two results without a picture path must stay apart: "none" means nothing at the right, ""
  // means something other than an Image, such as the code button.
  auto right = row.rightComponentUI();
  if (!right) return u"none";
  auto image = std::dynamic_pointer_cast<Image>(right);
  return image ? image->getValue().toString() : u"";
}

// Pushes `page` onto the stack of a fresh sign-in page.
template <class T>
std::shared_ptr<T> pushed(SignInRoad& road, std::shared_ptr<T> page) {
  // Closing first leaves exactly one sign-in page under the new one, so back() from it has a known
  // target. Callers set the page's data and title before this call, because opening the page
  // already uses them.
  Application::closeAll();
  Application::open(std::make_shared<Login>());
  Application::current()->addPage(page);
  road.settle();
  return page;
}

// Returns the alert that the press raised, after closing it, or "" when there was none. An empty
// result therefore means that the press was accepted, and callers then check which page is on top.
std::u16string pressed(SignInRoad& road, const UIComponent& button) {
  press(road, button);
  const std::u16string text = road.alertText();
  if (!text.empty()) road.pressAlert(u"确定");
  return text;
}

// The id equals the name, just as AddOrganization hands over a store the server does not know yet;
// stores from the server carry a numeric id such as "2". The logo is only a mark to tell two
// stores of the same name apart.
Value store(const std::u16string& name, const Value& logo = Value(7)) {
  return Value(Record::make({{u"name", Value(name)}, {u"id", Value(name)}, {u"logo", logo}}));
}

TEST(RegistrationLook, RowsShowTheirMarkerArrowOrButtonAndMaskPasswords) {
  SignInRoad road;
  road.startApp();
  auto button = std::make_shared<Label>();
  // The last case sets both the required flag and a right component: the button takes the marker's
  // place, so rightOf gives "". It also passes false for editable and still expects a field that
  // can be typed in, because the code row's final argument overrides it.
  const struct {
    const char* what;
    std::shared_ptr<FormItem> row;
    std::u16string right;
    bool masked, editable;
  } cases[] = {
      {"required", Register::createFormItem(Value(u"phone"), Value(u"手机号")),
       u"images/register/required.png", false, true},
      {"optional with arrow",
       Register::createFormItem(Value(u"birthday"), Value(u"生日"), false, Value(), Value(),
                                Value(), false, true),
       u"images/register/arrow.png", false, false},
      {"optional", Register::createFormItem(Value(u"years"), Value(u"从业年限"), false), u"none",
       false, true},
      {"password2", Register::createFormItem(Value(u"password2"), Value(u"重复密码")),
       u"images/register/required.png", true, true},
      {"code row, editable off",
       Register::createFormItem(Value(u"vertifyCode"), Value(u"验证码"), true, Value(), Value(),
                                Value(button), false, false, Value(), true),
       u"", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rightOf(*c.row), c.right);
    auto field = std::dynamic_pointer_cast<TextInput>(c.row->componentUI());
    ASSERT_TRUE(field);
    // No argument asks for masking; the field name password2 brings it about.
    EXPECT_EQ(field->displayAsPassword(), c.masked);
    EXPECT_EQ(field->editable(), c.editable);
    EXPECT_FALSE(c.row->bottomLine());
  }
  // rightOf gives "" for anything that is not a picture, so the pointer is compared to prove that
  // the row holds the very button passed in.
  EXPECT_EQ(cases[4].row->rightComponentUI(), button) << "the code button at the right";

  auto form = std::make_shared<Form>();
  form->addChild(
      Register::createFormItem(Value(u"name"), Value(u"姓名"), true, Value(u"请填写姓名")));
  // validate() raises the alert itself besides returning false. The text is the one given to
  // createFormItem as its fourth argument.
  EXPECT_FALSE(form->validate());
  EXPECT_EQ(road.alertText(), u"请填写姓名");
}

TEST(ProfileForm, ChecksItsRowsThenTheInstitutionAndHandsOnTodayAndTheIntroHint) {
  SignInRoad road;
  road.startApp();
  // The test keeps its own pointer to the record, so it can later read what the page wrote and
  // check that the same object reaches the password step.
  auto record = Record::make({{u"phone", Value(u"13900000031")}, {u"is_manager", Value(u"0")}});
  auto page = std::make_shared<Register>();
  page->setData(Value(record));
  pushed(road, page);
  const auto& f = *page->form();
  // The steps build on one another: each fills one more field, so the next check in the form's
  // order answers. With the name set, for example, the press asks for the sex. The value 0 for the
  // sex counts as chosen, and the institution is checked only after the rows.
  const struct {
    const char16_t* field;
    Value value;
    std::u16string message;
  } steps[] = {
      {u"", Value(), u"请填写姓名"},
      {u"name", Value(u"王老师"), u"请选择性别"},
      {u"sex", Value(0), u"请填写毕业院校"},
      {u"school", Value(u"师大"), u"请填写擅长课程"},
      {u"course", Value(u"书法"), u"请选择所在机构！"},
  };
  for (const auto& s : steps) {
    // An empty field name marks the opening step, where the untouched form is pressed and no row
    // is set.
    if (*s.field) row(f, s.field)->setValue(s.value);
    EXPECT_EQ(pressed(road, *page->nextButton()), s.message);
    EXPECT_EQ(top<Register>(road), page);
  }

  // The birthday wheels start at the row's day and go back 60 years.
  const std::u16string today = orvo::framework::tools::DateUtil::formatDate(
      Value(orvo::framework::system::OrvoSystem::serverDate()), u"yyyy年MM月dd日");
  EXPECT_EQ(shown(*page->birthdayRow()), today);
  road.tap(*page->birthdayRow());
  auto wheels = std::dynamic_pointer_cast<orvo::framework::component::DateChoser>(
      orvo::framework::system::PopUp::currentPop());
  ASSERT_TRUE(wheels);
  const Value earliest = wheels->minimumDate;
  ASSERT_TRUE(earliest.isDate());
  // The month and day must match today's, and only the year moves: in 2024 the earliest year would
  // be 1964. The date comes from the server, so the device's clock plays no part.
  EXPECT_EQ(orvo::framework::tools::DateUtil::formatDate(earliest, u"MM-dd"),
            orvo::framework::tools::DateUtil::formatDate(
                Value(orvo::framework::system::OrvoSystem::serverDate()), u"MM-dd"));
  EXPECT_EQ(orvo::framework::tools::DateUtil::getYearNum(earliest) + 60,
            orvo::framework::tools::DateUtil::getYearNum(
                Value(orvo::framework::system::OrvoSystem::serverDate())));
  // The wheels are a pop-up above the page and are closed before the test goes on to the
  // institution.
  orvo::framework::system::PopUp::close();

  // A chosen store lets the form go on to the password step with the record filled in.
  page->chooseOrganization();
  auto search = top<SelectOrganization>(road);
  ASSERT_TRUE(search);
  // The callback is set by chooseOrganization(). The assertion stops the test here rather than
  // calling an empty function below.
  ASSERT_TRUE(search->selectComplete);
  // Calling the callback by hand hands over a store without a row being tapped. It does not leave
  // the search page, which is why back() follows.
  search->selectComplete(
      Value(Record::make({{u"id", Value(u"1")}, {u"name", Value(u"演示培训学校")}})));
  Application::current()->back();
  EXPECT_EQ(shown(*page->departmentRow()), u"演示培训学校");
  EXPECT_EQ(pressed(road, *page->nextButton()), u"");
  auto password = top<PassWordSet>(road);
  ASSERT_TRUE(password);
  EXPECT_EQ(password->title(), u"设置密码");
  // Compares the record pointers, not the contents, so a page that passed on an equal copy would
  // fail.
  EXPECT_EQ(password->data().asRecord(), record) << "the same record, no copy";
  // The row shows the day as 2024年05月01日, while the record gets the form 2024-05-01, so the two
  // are checked with different patterns.
  const std::u16string day = orvo::framework::tools::DateUtil::formatDate(
      Value(orvo::framework::system::OrvoSystem::serverDate()), u"yyyy-MM-dd");
  EXPECT_EQ(record->get(u"birthday").toString(), day);
  // Nobody typed an introduction; the text area's hint is handed on as its value.
  EXPECT_EQ(record->get(u"profile").toString(), u"自我介绍");
  EXPECT_EQ(record->get(u"department").toString(), u"演示培训学校");
  // The record carries the store twice: its name alone under department and the whole store record
  // under dept.
  EXPECT_EQ(record->get(u"dept").get(u"id").toString(), u"1");
}

TEST(ProfileForm, KeepsOneNewStorePerNameAndLeavesChosenStoresOutOfTheList) {
  SignInRoad road;
  road.startApp();
  auto page = std::make_shared<Register>();
  page->setData(Value(Record::make({{u"is_manager", Value(u"1")}})));
  pushed(road, page);
  // ASSERT_TRUE returns from the function it stands in, here only the lambda, so a missing search
  // page skips the rest of that choice and the test itself goes on.
  const auto choose = [&](const Value& chosen) {
    page->chooseOrganization();
    auto search = top<SelectOrganization>(road);
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->is_manager) << "a manager's search";
    // Page and search share one list object, so stores gathered by earlier choices are known to
    // each search that is opened later.
    EXPECT_EQ(search->newOrgs, page->newOrgs());
    search->selectComplete(chosen);
    Application::current()->back();
  };
  const Value a1 = store(u"甲店");
  // Same name and id as a1 but logo 8 instead of 7, so the logo shows which of the two is kept.
  const Value a2 = store(u"甲店", Value(8));
  choose(a1);
  choose(a2);
  ASSERT_EQ(page->newOrgs()->length(), 1);
  EXPECT_EQ(page->newOrgs()->getItemAt(0).get(u"logo").toNumber(), 8) << "the later one stays";
  choose(store(u"乙店"));
  EXPECT_EQ(page->newOrgs()->length(), 2);
  // Here the id "2" differs from the name, unlike the stores made by store(), and so the list of
  // new stores stays at two.
  choose(Value(Record::make({{u"id", Value(u"2")}, {u"name", Value(u"演示新开分店")}})));
  EXPECT_EQ(page->newOrgs()->length(), 2) << "a listed store is no new one";
  // Being left out of the list does not undo the choice: the row still holds the listed store.
  EXPECT_EQ(page->departmentRow()->data().get(u"id").toString(), u"2");
}

TEST(InstitutionSearch, ListsNewStoresAmongTheServersAndSearchesOnlyForANewName) {
  SignInRoad road;
  road.startApp();
  auto news = orvo::framework::ArrayList::make();
  news->addItem(store(u"爱心新店"));
  auto page = std::make_shared<SelectOrganization>(u"添加");
  // The new stores and the chosen one are set before the page is pushed, because the first listing
  // already mixes them in.
  page->newOrgs = news;
  page->setData(store(u"爱心新店"));
  pushed(road, page);
  // Reads the list's data rather than its rows. A list without a data provider yields no names
  // instead of a null access.
  const auto names = [&] {
    std::vector<std::u16string> out;
    const auto stores = page->list()->dataProvider();
    for (int32_t i = 0; stores && i < stores->length(); ++i)
      out.push_back(stores->getItemAt(i).get(u"name").toString());
    return out;
  };
  // New stores come first, followed by those the server returned.
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"爱心新店", u"演示新开分店"}));
  EXPECT_EQ(page->list()->getValue().toString(), u"爱心新店") << "the store chosen before";
  ASSERT_TRUE(page->pageTopUI());
  auto bar = std::dynamic_pointer_cast<orvo::framework::component::PageTop>(page->pageTopUI());
  ASSERT_TRUE(bar && bar->rightLabel());
  EXPECT_EQ(bar->rightLabel()->getText(), u"添加");

  EXPECT_FALSE(page->checkOrgName(u"演示新开分店"));
  EXPECT_EQ(road.alertText(), u"演示新开分店机构已注册！");
  road.pressAlert(u"确定");
  // New stores of this registration count as taken too, so a second one cannot use the same name.
  EXPECT_FALSE(page->checkOrgName(u"爱心新店"));
  road.pressAlert(u"确定");
  // The server knows this store, but it is not in the list shown here, and the check looks no
  // further than that list.
  EXPECT_TRUE(page->checkOrgName(u"演示培训学校")) << "only the listed stores count";

  const int calls = road.callsReceived();
  // The search button is found by position: it is the second child of the box that also holds the
  // text input.
  auto button =
      std::dynamic_pointer_cast<UIComponent>(page->textInput()->getParent()->getChildAt(1));
  ASSERT_TRUE(button);
  press(road, *button);
  // The text in the untouched input is only the placeholder. It counts as the empty search, which
  // the page already made when it opened, so the press repeats nothing.
  EXPECT_EQ(road.callsReceived(), calls) << "the placeholder is the empty search";
  const auto search = [&](const std::u16string& text) {
    page->textInput()->setValue(Value(text));
    page->search();
    road.settle();
  };
  search(u"新开");
  EXPECT_EQ(road.callsReceived(), calls + 1);
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"爱心新店", u"演示新开分店"}))
      << "new stores with every result";
  search(u"新开");
  EXPECT_EQ(road.callsReceived(), calls + 1) << "the same name again";
  search(u" 新开 ");
  // The blanks make the text differ from the last search, so a call goes out, while the name that
  // is kept is trimmed to 新开.
  EXPECT_EQ(road.callsReceived(), calls + 2);
  EXPECT_EQ(page->currentname(), u"新开");
  search(u"不存在");
  // The server finds nothing, and the new store stays because it is added to whatever comes back.
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"爱心新店"}));

  // Comes last because no call is answered after it. The search below uses a name not searched
  // before, as a repeated one would not be sent at all.
  road.stopServer();
  search(u"演示");
  EXPECT_EQ(road.alertText(), u"") << "the placeholder panel, no alert";
  EXPECT_EQ(page->list()->numChildren(), 1);
  // The single child is no FormItem, so it is the panel and not a store row left from the previous
  // result.
  EXPECT_FALSE(std::dynamic_pointer_cast<FormItem>(page->list()->getChildAt(0)));
}

TEST(InstitutionForm, ANewStoreNeedsItsRowsAFreeListedNameAndALogo) {
  SignInRoad road;
  road.startApp();
  // The form above a manager's institution search, as during a registration.
  auto search = pushed(road, std::make_shared<SelectOrganization>(u"添加"));
  Value accepted;
  search->addStore();
  auto form = top<AddOrganization>(road);
  ASSERT_TRUE(form);
  // Set after addStore() has opened the form, so the accepted store lands in this variable instead
  // of going on to a registration.
  form->complete = [&accepted](const Value& s) { accepted = s; };
  auto& f = *form->form();
  // The form's button is its last child; it has no accessor of its own.
  const auto next = std::dynamic_pointer_cast<UIComponent>(f.getChildAt(f.numChildren() - 1));
  ASSERT_EQ(std::dynamic_pointer_cast<Label>(next)->getText(), u"下一步");
  EXPECT_EQ(pressed(road, *next), u"请填写店名");
  row(f, u"name")->setValue(Value(u"演示新开分店"));
  EXPECT_EQ(pressed(road, *next), u"请填写电话");
  row(f, u"telephone")->setValue(Value(u"021-1"));
  EXPECT_EQ(pressed(road, *next), u"请填写地址");
  row(f, u"address")->setValue(Value(u"上海市黄浦区"));
  auto brief = std::dynamic_pointer_cast<orvo::framework::component::TextArea>(
      f.getComponent(u"briefAddress"));
  ASSERT_TRUE(brief);
  // The area starts out holding its hint, which passes as text, so it must be emptied to be
  // refused. It has no message of its own, and the default one is built from the field name.
  brief->setValue(Value(u""));
  EXPECT_EQ(pressed(road, *next), u"briefAddress不允许为空！");
  brief->setValue(Value(u"详细地址"));
  // The name is checked only after all the rows are filled, and against the stores listed by the
  // search page below.
  EXPECT_EQ(pressed(road, *next), u"演示新开分店机构已注册！") << "a listed name";
  row(f, u"name")->setValue(Value(u"演示培训学校"));
  EXPECT_EQ(pressed(road, *next), u"请上传店铺logo!") << "an unlisted name passes here";
  // The logo is the last check, so with it set the same press is accepted.
  form->logo()->setValue(Value(5));
  EXPECT_EQ(pressed(road, *next), u"");
  EXPECT_EQ(top<SelectOrganization>(road), search) << "the form has left its page";
  ASSERT_TRUE(accepted.isRecord());
  // A new store has no id from the server yet, so its name serves as one.
  EXPECT_EQ(accepted.get(u"id").toString(), u"演示培训学校");
  EXPECT_EQ(accepted.get(u"logo").toNumber(), 5);
  EXPECT_EQ(accepted.get(u"profile").toString(), u"店铺介绍");

  auto apply = std::make_shared<AddOrganization>();
  apply->setTitle(u"申请店铺");
  pushed(road, apply);
  // With this title the form has no Label among its children, so looking up a button as the last
  // child would not work here.
  for (int i = 0; i < apply->form()->numChildren(); ++i)
    EXPECT_FALSE(std::dynamic_pointer_cast<Label>(apply->form()->getChildAt(i)))
        << "no button of its own";
}

TEST(InstitutionForm, AnEditReachesTheRecordOnlyOnceTheServerHasIt) {
  SignInRoad road;
  road.startApp();
  road.signIn(orvo::platform::value::fromUtf8(SignInRoad::kManager), u"tavelo123");
  Value detail;
  // The detail arrives through the callback once the server has answered, so it may be read only
  // after settle(). The variable is captured by reference and has to outlive that call.
  UserService::getCurrentOrganizationDetail(
      Value(orvo::platform::value::makeFunction([&detail](const Value& d) { detail = d; })),
      Value::null());
  road.settle();
  ASSERT_TRUE(detail.isRecord());
  // Passing an existing record turns the form into an edit, and its rows start with the stored
  // values.
  auto form = std::make_shared<AddOrganization>(u"修改店铺", detail);
  Value saved;
  form->complete = [&saved](const Value& s) { saved = s; };
  Application::current()->addPage(form);
  road.settle();
  auto& f = *form->form();
  EXPECT_EQ(shown(*row(f, u"name")), u"演示培训学校");
  EXPECT_EQ(f.getComponentValue(u"briefAddress").toString(), u"演示路1号");
  const auto done = std::dynamic_pointer_cast<UIComponent>(f.getChildAt(f.numChildren() - 1));

  // A logo that is neither the store's nor the manager's: the server refuses.
  row(f, u"name")->setValue(Value(u"改名学校"));
  form->logo()->setValue(Value(999));
  EXPECT_EQ(pressed(road, *done), u"店铺更新失败！");
  // The form's values are copied into the record only after the server accepts them. Otherwise a
  // refused edit would show the new name to everything else holding this record.
  EXPECT_EQ(detail.get(u"name").toString(), u"演示培训学校") << "the record keeps what is stored";
  EXPECT_EQ(top<AddOrganization>(road), form);

  // The refused 999 has to go before the next press. A store with a logo gets its own back; one
  // without starts from 0 and takes the upload below.
  form->logo()->setValue(detail.get(u"logo").toNumber() > 0 ? detail.get(u"logo") : Value(0));
  if (detail.get(u"logo").toNumber() <= 0) {
    // The demo store has no logo yet: the manager uploads one first.
    pickFromAlbum(road, *form->logo());
    road.pressAlert(u"确定");
  }
  EXPECT_EQ(pressed(road, *done), u"");
  ASSERT_TRUE(saved.isRecord());
  // The edit is written into the record given at construction, and that same object is handed
  // back, so other holders of it see the new name.
  EXPECT_EQ(saved.asRecord(), detail.asRecord()) << "the detail record itself";
  EXPECT_EQ(detail.get(u"name").toString(), u"改名学校");
  // Unlike for a new store, the id does not follow the name; it is what ties the edit to the
  // stored row.
  EXPECT_EQ(detail.get(u"id").toString(), u"1") << "the institution's id stays";
  // Asks the database directly, since the record alone would not prove that the server stored the
  // name. The count is 1 only when institution 1 carries it.
  int64_t stored = 0;
  road.server().database().transaction([&](orvo::server::db::Connection& c) {
    auto q = c.prepare("SELECT count(*) FROM institutions WHERE id = 1 AND name = '改名学校'");
    q.step();
    stored = q.int64(0);
  });
  EXPECT_EQ(stored, 1);
}

}  // namespace
