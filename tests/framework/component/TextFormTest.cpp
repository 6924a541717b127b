#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BindingFixtures.h"
#include "ComponentScene.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "platform/debug/Trace.h"
#include "platform/input/Keyboard.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::debug::TraceCapture;
using platform::input::Keyboard;
using platform::value::makeFunction;
using platform::value::Record;

// A form on a headless stage: 姓名 (required), 手机号 (required, a mobile number), a nested
// group "address" holding "city", and an unbound caption. The rows are 80 pixels high, one
// below the other; the form's change handler records the origin of every change.
struct TextForm {
  ComponentScene scene{720, 800};
  std::shared_ptr<UIComponent> form = group();
  std::shared_ptr<TextInput> name = row(u"姓名", 0);
  std::shared_ptr<TextInput> phone = row(u"手机号", 1);
  std::shared_ptr<UIComponent> address = group(u"address");
  std::shared_ptr<TextInput> city = row(u"city", 2);
  std::shared_ptr<Label> caption = std::make_shared<Label>();
  std::vector<UIComponent*> origins;

  TextForm() {
    form->sizeChange(720, 800);
    scene.root->addChildAt(form, scene.root->getChildIndex(scene.layer.get()));
    name->setRequired(true);
    phone->setRequired(true);
    phone->setReg(u"mob");
    caption->moveTo(10, 330);
    caption->setValue(Value(u"说明"));
    form->addChild(name);
    form->addChild(phone);
    form->addChild(address);
    address->addChild(city);
    form->addChild(caption);
    form->setChange(makeFunction(
        [this](Value, Value origin) { origins.push_back(origin.as<UIComponent>().get()); }));
  }

  static std::shared_ptr<TextInput> row(std::u16string valueField, int index) {
    auto t = std::make_shared<TextInput>();
    t->setValueField(std::move(valueField));
    t->moveTo(10, 10 + 100 * index);
    t->sizeChange(400, 80);
    t->refresh();
    return t;
  }

  // Taps near the right end of a row's field, which puts the caret after its text.
  void focus(const TextInput& t) {
    const auto& f = *t.textField();
    scene.stage.tap(t.x() + f.x() + f.width() - 3, t.y() + f.y() + f.height() / 2);
  }
  void backspace(int times) {
    for (int i = 0; i < times; ++i) scene.stage.key(Keyboard::BACKSPACE);
  }
  // Runs validate with messages and answers what was shown ("" for nothing).
  std::u16string validate(bool expected) {
    TraceCapture trace;
    EXPECT_EQ(form->validate(), expected);
    return trace.text();
  }
};

TEST(TextForm, FilledFromARecordEditedByKeysValidatedAndReadBack) {
  TextForm f;
  f.form->setValue(Value(
      Record::make({{u"姓名", u"小红"}, {u"手机号", u"13800000000"}, {u"address.city", u"杭州"}})));
  EXPECT_EQ(f.name->getText(), u"小红");
  EXPECT_EQ(f.phone->getText(), u"13800000000");
  EXPECT_EQ(f.city->getText(), u"杭州");
  EXPECT_EQ(f.caption->getText(), u"说明");
  f.origins.clear();

  // The name is retyped key by key; each edit reaches the form with the row as origin.
  f.focus(*f.name);
  f.backspace(2);
  f.scene.stage.type(u"小明");
  EXPECT_EQ(f.name->getText(), u"小明");
  EXPECT_EQ(f.origins, (std::vector<UIComponent*>{f.name.get(), f.name.get(), f.name.get()}));

  // A keystroke that leaves no mobile number is put back without a change.
  f.origins.clear();
  f.focus(*f.phone);
  f.backspace(1);
  EXPECT_EQ(f.phone->getText(), u"13800000000");
  EXPECT_TRUE(f.origins.empty());

  // The city is edited inside the nested group.
  f.focus(*f.city);
  f.scene.stage.type(u"市");
  EXPECT_EQ(f.origins, (std::vector<UIComponent*>{f.city.get()}));

  EXPECT_EQ(f.validate(true), u"");
  const Value back = f.form->getValue();
  EXPECT_EQ(back.asRecord()->size(), 3u);
  EXPECT_EQ(back.get(u"姓名").toString(), u"小明");
  EXPECT_EQ(back.get(u"手机号").toString(), u"13800000000");
  EXPECT_EQ(back.get(u"address.city").toString(), u"杭州市");
}

TEST(TextForm, ValidationShowsTheFirstFailingRowsMessageOnly) {
  TextForm f;
  f.form->setValue(Value(Record::make({{u"姓名", u"小红"}, {u"手机号", u"13800000000"}})));
  // Without a reg the required name can be emptied by typing; validation then says so.
  f.focus(*f.name);
  f.backspace(2);
  EXPECT_EQ(f.name->getText(), u"");
  f.phone->setValue(Value(u"123"));  // code writes it unchecked
  EXPECT_EQ(f.validate(false), u"姓名不允许为空！\n");
  f.name->setValue(Value(u"小明"));
  EXPECT_EQ(f.validate(false), u"手机号码格式错误！\n");
  f.phone->setValidateTip(u"请填写手机号");
  EXPECT_EQ(f.validate(false), u"请填写手机号\n");
}

TEST(TextForm, FilledFromAnEntityRecordKeepsRowsItHasNoValueFor) {
  TextForm f;
  f.phone->setValue(Value(u"13900000000"));
  auto pupil = std::make_shared<PupilRecord>();
  pupil->fields = Record::make({{u"姓名", u"小刚"}, {u"手机号", Value::null()}});
  f.form->setValue(Value(pupil));
  EXPECT_EQ(f.name->getText(), u"小刚");
  EXPECT_EQ(f.phone->getText(), u"13900000000");
  // A number in the record shows as its text and reads back as text.
  pupil->fields = Record::make({{u"address.city", 310000}});
  f.form->setValue(Value(pupil));
  EXPECT_EQ(f.city->getText(), u"310000");
  EXPECT_EQ(f.form->getValue().get(u"address.city").toString(), u"310000");
}

}  // namespace
}  // namespace orvo::framework::component::test
