// The sign-up form's pickers and what it sends, against tavelo-server.
#include <gtest/gtest.h>

#include "ManagerRoad.h"
#include "backstage/course/MonthWeek.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/DateChoser.h"
#include "framework/component/FormItem.h"
#include "framework/component/List.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/manager/student/StudentDetail.h"

namespace orvo::teacher::manager::student {
namespace {

using framework::component::FormItem;
using platform::value::Record;
using platform::value::Value;

// Each test signs in afresh through its own ManagerRoad and opens the form on a seeded record.
// `signedUp` becomes a record only when the form calls `complete`, so the tests use it to tell a
// finished sign-up from a stopped one.
class SignUpFormTest : public ::testing::Test {
 protected:
  // The sign-up form of the demo's class without pupils, as the class page seeds it.
  std::shared_ptr<StudentDetail> open(std::shared_ptr<Record> extra = nullptr) {
    // The id is looked up by name rather than fixed in the test. at(0) throws if the class does
    // not exist, before a form is built on a wrong id.
    const std::string clazz = m.rows("SELECT auid FROM clazzes WHERE name = '美术二班'").at(0);
    auto form = std::make_shared<StudentDetail>();
    form->setTitle(std::u16string(StudentDetail::kSignUpTitle));
    auto seed = Record::make({{u"operate_id", Value(1)},
                              {u"organization_id", Value(u"1")},
                              {u"organization_name", Value(u"演示培训学校")},
                              {u"clazz_id", Value(std::stoi(clazz))},
                              {u"clazz_name", Value(u"美术二班")},
                              {u"course_ids", Value(u"")},
                              {u"relation_name", Value(u"妈妈")}});
    // Extra entries are written over the seed key by key, so an empty relation_name replaces "妈妈"
    // while the other defaults stay.
    if (extra)
      for (const auto& [key, value] : extra->entries()) seed->set(key, value);
    form->setData(Value(seed));
    form->complete = [this](const Value& student) { signedUp = student; };
    return m.push(form);
  }

  ManagerRoad m;
  Value signedUp;
};

TEST_F(SignUpFormTest, TheMonthPickerWritesTheFirstOfTheMonthAndReachesSixtyYearsBack) {
  auto form = open();
  m.tap(*form->row(u"birthday"));
  auto wheels = std::dynamic_pointer_cast<framework::component::DateChoser>(
      framework::system::PopUp::currentPop());
  ASSERT_TRUE(wheels);
  // Today comes from the app's server date, the day that the picker's limits are compared with.
  const Value today(framework::system::OrvoSystem::serverDate());
  EXPECT_EQ(framework::tools::DateUtil::formatDate(wheels->minimumDate, u"yyyy-MM-dd"),
            framework::tools::DateUtil::formatDate(
                plim::backstage::course::MonthWeek::sameDayYearsOn(today, -60), u"yyyy-MM-dd"));
  EXPECT_TRUE(wheels->maximumDate.isNullish());
  // Both ends count: 1965 to 2025, for example, is 61 years.
  EXPECT_EQ(wheels->yearChoser()->itemCount(), 61) << "sixty years back to this year";
  // The change event is fired by hand with the wheels unmoved, so the current month is chosen. The
  // field must then show its first day, whatever today's day is.
  wheels->executeEvent(wheels->change());
  framework::system::PopUp::close();
  m.road.settle();
  EXPECT_EQ(form->row(u"birthday")->getValue().toString(),
            framework::tools::DateUtil::formatDate(today, u"yyyy-MM") + u"-01");
}

TEST_F(SignUpFormTest, ARelationChosenInTheFormTravelsAsItsId) {
  auto form = open();
  m.type(*form->row(u"baby_name")->componentUI(), u"新宝贝");
  // The birthday is set directly, as the wheels have a test of their own; the name and the phone
  // number go through real typing.
  form->row(u"birthday")->setValue(Value(u"2021-05-01"));
  m.tap(*form->row(u"relation_name"));
  // The relation picker opens as a page of its own, with the list in its middle part.
  auto list = std::dynamic_pointer_cast<framework::component::List>(
      m.top<framework::component::Page>()->pageMiddleUI());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->getValue().toString(), u"妈妈") << "the current label marked";
  ASSERT_GE(list->numChildren(), 3);
  // Index 2 is the third relation, "爷爷", which the checks below expect to be sent as id 3.
  m.tap(*std::dynamic_pointer_cast<FormItem>(list->getChildAt(2)));
  EXPECT_EQ(form->row(u"relation_name")->getValue().toString(), u"爷爷");
  m.type(*form->row(u"phonenum")->componentUI(), u"13900000099");
  m.tap(*form->pageBottomUI());
  EXPECT_EQ(m.answer(), u"报名成功");
  EXPECT_EQ(form->data().get(u"relation_id").toNumber(), 3);
  // The form's data keeps the seeded label even though the row shows "爷爷". Only relation_id
  // carries the new choice, so that is what the stored child is checked for.
  EXPECT_EQ(form->data().get(u"relation_name").toString(), u"妈妈");
  ASSERT_TRUE(signedUp.isRecord());
  EXPECT_EQ(m.rows("SELECT relation_id FROM children WHERE name = '新宝贝'").at(0), "3");
}

TEST_F(SignUpFormTest, ALookedUpChildWhoseRelationHasNoLabelStopsAtTheRelation) {
  // The other fields are filled in, so the empty relation is what stops the form.
  auto form = open(Record::make({{u"baby_name", Value(u"小红")},
                                 {u"birthday", Value(u"2017-02-15")},
                                 {u"phonenum", Value(u"15800000102")},
                                 {u"relation_name", Value(u"")}}));
  m.tap(*form->pageBottomUI());
  EXPECT_EQ(m.answer(), u"请选择家长称呼！");
  // `complete` was not called, so the form stopped before finishing a sign-up.
  EXPECT_FALSE(signedUp.isRecord());
}

}  // namespace
}  // namespace orvo::teacher::manager::student
