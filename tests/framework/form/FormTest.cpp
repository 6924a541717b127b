#include "framework/component/Form.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::debug::TraceCapture;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

struct Themed {
  Themed() {
    Theme::reset();
    Theme::applyStyle(u"metro", 720, 96);
  }
  ~Themed() { Theme::reset(); }
};

// A row bound to `key` with a text input labelled `label`; required unless told otherwise.
std::shared_ptr<FormItem> row(std::u16string key, std::u16string label, bool required = true) {
  auto r = std::make_shared<FormItem>();
  r->setValueField(std::move(key));
  r->setLabel(std::move(label));
  auto input = std::make_shared<TextInput>();
  input->setRequired(required);
  r->setComponent(Value(input));
  r->refresh();
  return r;
}

std::u16string text(const FormItem& r) { return r.getValue().toString(); }

// A form of five rows: 姓名, 电话 (a mobile number), 备注 (optional), 学校 and a second row
// bound to "name".
struct FiveRows {
  Themed theme;
  std::shared_ptr<Form> form = std::make_shared<Form>();
  std::vector<std::shared_ptr<FormItem>> rows{row(u"name", u"姓名"), row(u"phone", u"电话"),
                                              row(u"note", u"备注", false), row(u"school", u"学校"),
                                              row(u"name", u"别名")};
  FiveRows() {
    form->sizeChange(720, 1000);
    dynamic_cast<TextInput&>(*rows[1]->componentUI()).setReg(u"mob");
    for (const auto& r : rows) form->addChild(r);
    form->refresh();
  }
};

TEST(Form, FilledFromARecordValidatedRowByRowAndReadBack) {
  FiveRows f;
  f.form->setValue(Value(
      Record::make({{u"name", u"小红"}, {u"phone", u"13800000000"}, {u"school", u"实验小学"}})));
  EXPECT_EQ(text(*f.rows[0]), u"小红");
  EXPECT_EQ(text(*f.rows[1]), u"13800000000");
  EXPECT_EQ(text(*f.rows[2]), u"");
  EXPECT_EQ(text(*f.rows[4]), u"小红");

  TraceCapture ok;
  EXPECT_TRUE(f.form->validate());
  EXPECT_EQ(ok.text(), u"");

  // Two rows with the same key: the upper row's value stays.
  f.rows[4]->setValue(Value(u"红红"));
  const Value back = f.form->getValue();
  ASSERT_TRUE(back.asRecord());
  EXPECT_EQ(back.asRecord()->size(), 4u);
  EXPECT_EQ(back.get(u"name").toString(), u"小红");
  EXPECT_EQ(back.get(u"phone").toString(), u"13800000000");
  EXPECT_EQ(back.get(u"note").toString(), u"");
  EXPECT_EQ(back.get(u"school").toString(), u"实验小学");

  // A record passed in is filled and answered.
  auto held = Record::make({{u"id", 7}});
  const Value merged = f.form->getValue(Value(held));
  EXPECT_EQ(merged.asRecord(), held);
  EXPECT_EQ(held->get(u"id").toInt32(), 7);
  EXPECT_EQ(held->get(u"school").toString(), u"实验小学");

  // A null record empties every row.
  f.form->setValue(Value::null());
  for (const auto& r : f.rows) EXPECT_EQ(text(*r), u"");
}

TEST(Form, ValidationStopsAtTheFirstFailingRowAndShowsOnlyItsMessage) {
  FiveRows f;
  // The second and the fourth rows fail.
  f.form->setValue(Value(Record::make({{u"name", u"小红"}, {u"phone", u"123"}})));
  TraceCapture trace;
  EXPECT_FALSE(f.form->validate());
  EXPECT_EQ(trace.text(), u"手机号码格式错误！\n");
  TraceCapture next;
  f.rows[1]->setValue(Value(u"13800000000"));
  EXPECT_FALSE(f.form->validate());
  EXPECT_EQ(next.text(), u"学校不允许为空！\n");
  TraceCapture quiet;
  EXPECT_FALSE(f.form->validate(false));
  EXPECT_EQ(quiet.text(), u"");
}

TEST(Form, ContainersWithAValueFieldPrefixTheKeysBelowThem) {
  Themed theme;
  auto form = std::make_shared<Form>();
  form->setValueField(u"student");
  form->addChild(row(u"name", u"姓名"));
  auto address = std::make_shared<VGroup>();
  address->setValueField(u"address");
  address->addChild(row(u"city", u"城市"));
  form->addChild(address);
  // A caption without a value field adds nothing.
  auto caption = std::make_shared<Label>();
  caption->setValue(Value(u"说明"));
  form->addChild(caption);
  form->setValue(
      Value(Record::make({{u"student.name", u"小明"}, {u"student.address.city", u"杭州"}})));
  const Value back = form->getValue();
  EXPECT_EQ(back.asRecord()->size(), 2u);
  EXPECT_EQ(back.get(u"student.name").toString(), u"小明");
  EXPECT_EQ(back.get(u"student.address.city").toString(), u"杭州");
}

TEST(Form, RowsSpanTheDisplayAreaAndOtherChildrenAreCentred) {
  Themed theme;
  auto form = std::make_shared<Form>();
  EXPECT_EQ(form->top(), 70);
  EXPECT_EQ(form->bottom(), 70);
  EXPECT_EQ(form->horizontalAlign(), u"center");
  form->sizeChange(600, 1000);
  form->setLeft(20);
  form->setRight(20);
  form->setGap(10);
  auto first = row(u"a", u"甲");
  auto note = std::make_shared<Label>();
  note->sizeChange(100, 40);
  auto second = std::make_shared<FormItem>();
  second->sizeChange(300, 90);
  second->refresh();
  form->addChild(first);
  form->addChild(note);
  form->addChild(second);
  form->refresh();
  EXPECT_EQ(first->width(), 560);
  EXPECT_EQ(second->width(), 560);
  EXPECT_EQ(second->height(), 90);
  EXPECT_EQ(note->width(), 100);
  EXPECT_EQ(first->x(), 0);
  EXPECT_EQ(note->x(), 230);
  EXPECT_EQ(note->y(), 125);
  EXPECT_EQ(second->y(), 175);
  // The row's value component follows its new width.
  EXPECT_EQ(first->componentUI()->width(), 560 - 200);

  // A narrower form narrows its rows at the next layout; a set alignment applies to the rest.
  form->setHorizontalAlign(u"right");
  form->sizeChange(400, 1000);
  EXPECT_EQ(first->width(), 360);
  EXPECT_EQ(note->x(), 260);
}

}  // namespace
}  // namespace orvo::framework::component::test
