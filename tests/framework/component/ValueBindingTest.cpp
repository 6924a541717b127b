#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingFixtures.h"
#include "framework/component/IDesign.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::toJson;

using Entries = std::vector<std::pair<std::u16string, Value>>;

Value record(std::initializer_list<Record::Entry> entries) { return Value(Record::make(entries)); }

// The record's entries with their keys sorted, as JSON (the walks fill records last child
// first; the order of keys carries no meaning).
std::u16string sorted(const Value& v) {
  auto r = v.asRecord();
  if (!r) return toJson(v);
  std::map<std::u16string, std::u16string> byKey;
  for (const auto& [k, item] : r->entries()) byKey[k] = sorted(item);
  std::u16string out = u"{";
  for (const auto& [k, item] : byKey) out += (out.size() > 1 ? u"," : u"") + k + u":" + item;
  return out + u"}";
}

// name, phone, a group "a" holding "c" and an unbound field, and an unbound group holding
// "d": the shape of a form with a nested section.
struct Form {
  std::shared_ptr<Field> name = field(u"name");
  std::shared_ptr<Field> phone = field(u"phone");
  std::shared_ptr<Field> c = field(u"c");
  std::shared_ptr<Field> loose = field(std::nullopt, Value(u"not bound"));
  std::shared_ptr<Field> d = field(u"d");
  std::shared_ptr<UIComponent> a = with(group(u"a"), {c, loose});
  std::shared_ptr<UIComponent> plain = with(group(), {d});
  std::shared_ptr<UIComponent> form = with(group(), {name, phone, a, plain});
};

TEST(ValueBinding, AFlatRecordHasOneKeyPerBoundFieldAndDottedKeysForNestedGroups) {
  Form f;
  f.name->setValue(u"小明");
  f.phone->setValue(u"13800000000");
  f.c->setValue(3);
  f.d->setValue(true);
  EXPECT_EQ(sorted(f.form->getValue()), u"{a.c:3,d:true,name:\"小明\",phone:\"13800000000\"}");
  // A record given is filled, not replaced.
  const Value given = record({{u"extra", 1}});
  EXPECT_EQ(f.form->getValue(given).identity(), given.identity());
  EXPECT_EQ(given.asRecord()->size(), 5u);
  // A simple component has no record.
  EXPECT_TRUE(f.name->UIComponent::getValue().isNull());
  EXPECT_TRUE(f.a->getValue().get(u"c").isUndefined());  // "a" files its own fields as "a.c"
  EXPECT_EQ(f.a->getValue().get(u"a.c").toInt32(), 3);
}

TEST(ValueBinding, AFormFilledFromARecordReadsBackAsTheSameRecord) {
  Form f;
  const Value data = record(
      {{u"name", u"小红"}, {u"phone", u"0571-8888888"}, {u"a.c", 12.5}, {u"d", Value::null()}});
  f.form->setValue(data);
  EXPECT_EQ(sorted(f.form->getValue()), sorted(data));
  EXPECT_EQ(f.loose->getValue().toString(), u"not bound");
  EXPECT_EQ(f.loose->sets, 0);

  // A key the record lacks leaves its field alone; a null record clears every bound field.
  f.form->setValue(record({{u"name", u"小刚"}}));
  EXPECT_EQ(f.name->getValue().toString(), u"小刚");
  EXPECT_EQ(f.phone->getValue().toString(), u"0571-8888888");
  f.form->setValue(Value::null());
  for (const auto& bound : {f.name, f.phone, f.c, f.d}) EXPECT_TRUE(bound->getValue().isNull());
  EXPECT_EQ(f.loose->getValue().toString(), u"not bound");

  // Anything but a record holds no keys: nothing changes.
  f.name->setValue(u"kept");
  for (const Value& v : {Value(u"text"), Value(42), Value(Array::of({1, 2}))}) {
    f.form->setValue(v);
    f.form->setValue(v, false);
    EXPECT_EQ(f.name->getValue().toString(), u"kept");
  }
}

TEST(ValueBinding, TwoFieldsOnOneKeyBothTakeTheValueAndTheFirstOnScreenIsRead) {
  auto first = field(u"k", Value(u"first"));
  auto second = field(u"k", Value(u"second"));
  auto form = with(group(), {first, second});
  EXPECT_EQ(form->getValue().get(u"k").toString(), u"first");
  form->setValue(record({{u"k", u"both"}}));
  EXPECT_EQ(first->getValue().toString(), u"both");
  EXPECT_EQ(second->getValue().toString(), u"both");
}

TEST(ValueBinding, AnEntityRecordFillsFieldsFromItsMembersAndFieldsButNeverWithNull) {
  Form f;
  auto classField = field(u"className", Value(u"unchanged"));
  f.form->addChild(classField);
  auto pupil = std::make_shared<PupilRecord>();
  auto address = Record::make({{u"city", u"杭州"}});
  pupil->fields = Record::make({{u"name", u"小明"},
                                {u"phone", Value::null()},  // no value: the field stays
                                {u"a.c", Value(address)}});
  pupil->className = Value(u"一班");
  f.phone->setValue(u"kept");
  f.d->setValue(u"kept too");  // not in the record at all
  f.form->setValue(Value(pupil));
  EXPECT_EQ(f.name->getValue().toString(), u"小明");
  EXPECT_EQ(f.phone->getValue().toString(), u"kept");
  EXPECT_EQ(f.d->getValue().toString(), u"kept too");
  EXPECT_EQ(classField->getValue().toString(), u"一班");
  // Fields read through getProperty come as copies.
  EXPECT_EQ(f.c->getValue().get(u"city").toString(), u"杭州");
  EXPECT_NE(f.c->getValue().identity(), Value(address).identity());

  // Read back, the form is the record's data.
  EXPECT_EQ(
      sorted(f.form->getValue()),
      u"{a.c:{city:\"杭州\"},className:\"一班\",d:\"kept too\",name:\"小明\",phone:\"kept\"}");

  // A null member is still a member: its field takes it.
  pupil->className = Value::null();
  f.form->setValue(Value(pupil));
  EXPECT_TRUE(classField->getValue().isNull());
}

TEST(ValueBinding, NestedRecordsGoDownByPathAndComeBackIntoTheLevelsGiven) {
  Form f;
  f.form->setValue(
      record({{u"name", u"小明"}, {u"a", record({{u"c", 5}})}, {u"d", u"in the unbound group"}}),
      false);
  EXPECT_EQ(f.name->getValue().toString(), u"小明");
  EXPECT_EQ(f.c->getValue().toInt32(), 5);
  EXPECT_EQ(f.d->getValue().toString(), u"in the unbound group");
  EXPECT_EQ(f.loose->sets, 0);  // unbound simple fields are skipped

  // The nested read fills only the levels the record already holds.
  EXPECT_EQ(sorted(f.form->getValue(Value::null(), false)),
            u"{d:\"in the unbound group\",name:\"小明\",phone:null}");
  EXPECT_EQ(sorted(f.form->getValue(record({{u"a", record({})}}), false)),
            u"{a:{c:5},d:\"in the unbound group\",name:\"小明\",phone:null}");

  // An entity record as a level: its fields are read through getProperty.
  auto pupil = std::make_shared<PupilRecord>();
  pupil->fields = Record::make({{u"c", 9}});
  f.form->setValue(record({{u"a", Value(pupil)}}), false);
  EXPECT_EQ(f.c->getValue().toInt32(), 9);
  // A level that holds a text or a number reads nothing.
  f.form->setValue(record({{u"a", u"text"}}), false);
  f.form->setValue(record({{u"a", 7}}), false);
  EXPECT_EQ(f.c->getValue().toInt32(), 9);
}

TEST(ValueBinding, PathsAreSplitAtDotsAndReadAndWrittenLevelByLevel) {
  auto pupil = std::make_shared<PupilRecord>();
  pupil->fields = Record::make({{u"age", 7}});
  const Value obj = record({{u"a", record({{u"b", 1}, {u"text", u"abc"}, {u"n", 3}})},
                            {u"pupil", Value(pupil)},
                            {u"nothing", Value::null()}});
  struct Read {
    Value path;
    std::u16string json;  // of the answer
  } reads[] = {
      {Value(u"a.b"), u"1"},
      {Value(u" a . b "), u"1"},  // parts are trimmed
      {Value(u"a"), u"{\"b\":1,\"text\":\"abc\",\"n\":3}"},
      {Value(u"a.x"), u"null"},
      {Value(u"x.b"), u"null"},
      {Value(u"a.text.length"), u"null"},  // a text holds nothing
      {Value(u"a.n.x"), u"null"},          // nor a number
      {Value(u"pupil.age"), u"7"},
      {Value(u"nothing.x"), u"null"},
      {Value(u"a..b"), u"null"},  // the empty part between the dots is a key of its own
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.path.toUtf8());
    EXPECT_EQ(toJson(UIComponent::separateValue(obj, r.path)), r.json);
  }
  EXPECT_EQ(UIComponent::separateValue(obj, Value::null()).identity(), obj.identity());
  EXPECT_EQ(UIComponent::separateValue(obj, Value(u"")).identity(), obj.identity());
  EXPECT_TRUE(UIComponent::separateValue(Value::null(), Value(u"a")).isNull());

  const Value out = record({{u"t", u"text"}});
  UIComponent::combineValue(out, Value(u"x.y.z"), Value(1));
  UIComponent::combineValue(out, Value(u"x.w"), Value(2));
  UIComponent::combineValue(out, Value(u"t.y"), Value(3));  // through a text: nothing
  UIComponent::combineValue(out, Value(u""), Value(4));
  UIComponent::combineValue(Value(5), Value(u"a"), Value(6));
  UIComponent::combineValue(Value::null(), Value(u"a.b"), Value(6));
  EXPECT_EQ(toJson(out), u"{\"t\":\"text\",\"x\":{\"y\":{\"z\":1},\"w\":2}}");
}

TEST(ValueBinding, ComponentsAreFoundByPathThroughUnboundLevels) {
  Form f;
  auto deep = field(u"z");
  auto ab = with(group(u"a.b"), {deep});
  f.form->addChild(ab);
  struct Find {
    std::u16string_view path;
    UIComponent* found;
  } finds[] = {
      {u"name", f.name.get()}, {u"a.c", f.c.get()},
      {u" a . c ", f.c.get()}, {u"d", f.d.get()},  // inside an unbound group
      {u"a", f.a.get()},       {u"a.b.z", deep.get()},
      {u"a.b", ab.get()},      {u"c", nullptr},  // only under "a"
      {u"phone.x", nullptr},   {u"", nullptr},
  };
  for (const Find& c : finds) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(f.form->getComponent(c.path).get(), c.found);
  }
  // The last child whose field leads on decides, found or not: "a.b" comes after "a".
  EXPECT_EQ(f.form->getComponent(u"a.c").get(), f.c.get());
  EXPECT_EQ(f.form->getComponent(u"a.b.c").get(), nullptr);

  f.form->setComponentValue(u"a.c", Value(8));
  EXPECT_EQ(f.form->getComponentValue(u"a.c").toInt32(), 8);
  EXPECT_TRUE(f.form->getComponentValue(u"missing").isNull());
  f.form->setComponentValue(u"missing", Value(1));  // nothing to set
  EXPECT_EQ(f.c->relativeValueField(f.form.get()), u"a.c");
  EXPECT_EQ(f.c->relativeValueField(f.a.get()), u"c");
  // The unbound group, and the form itself without a value field, give empty parts.
  EXPECT_EQ(f.d->relativeValueField(f.form.get()), u".d");
  EXPECT_EQ(f.d->relativeValueField(nullptr), u"..d");
  f.a->bubble = false;
  EXPECT_EQ(f.c->relativeValueField(f.form.get()), u"c");
}

TEST(ValueBinding, BoundFieldsAreListedByKey) {
  Form f;
  auto twin = field(u"name");
  f.form->addChild(twin);
  const auto all = f.form->getAllHasValueFieldComponent();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.at(u"name"), (std::vector<std::shared_ptr<UIComponent>>{twin, f.name}));
  EXPECT_EQ(all.at(u"phone").front(), f.phone);
  EXPECT_EQ(all.at(u"a.c").front(), f.c);
  EXPECT_EQ(all.at(u"d").front(), f.d);
  EXPECT_EQ(all.at(std::nullopt).front(), f.loose);
}

// Records what each change handler ran with.
struct Changes {
  std::vector<std::pair<const UIComponent*, const UIComponent*>> seen;
  Value handler() {
    return Value(makeFunction([this](Value ui, Value origin) {
      seen.emplace_back(ui.as<UIComponent>().get(), origin.as<UIComponent>().get());
    }));
  }
};

TEST(ValueBinding, AChangeRunsEveryAncestorsHandlerUpToTheFirstThatDoesNotBubble) {
  Form f;
  auto top = with(group(), {f.form});
  Changes log;
  for (const std::shared_ptr<UIComponent>& c :
       {std::shared_ptr<UIComponent>(f.c), f.a, f.form, top})
    c->setChange(log.handler());
  f.form->bubble = false;
  f.c->edit(Value(1));
  using Seen = std::vector<std::pair<const UIComponent*, const UIComponent*>>;
  EXPECT_EQ(log.seen,
            (Seen{{f.c.get(), f.c.get()}, {f.a.get(), f.c.get()}, {f.form.get(), f.c.get()}}));
}

// Fields whose setValue reports a change, as text fields do.
class ReportingField : public Field {
 public:
  void setValue(const Value& v, bool oneLevel = true) override {
    Field::setValue(v, oneLevel);
    valueChanged(selfValue());
  }
};

TEST(ValueBinding, SetWithoutChangeRunsTheRowsHandlersButNotTheFormsNorAnyAbove) {
  auto row = std::make_shared<ReportingField>();
  row->setValueField(u"n");
  auto section = with(group(u"s"), {row});
  auto form = with(group(), {section});
  auto top = with(group(), {form});
  Changes log;
  for (const std::shared_ptr<UIComponent>& c :
       {std::shared_ptr<UIComponent>(row), section, form, top})
    c->setChange(log.handler());
  using Seen = std::vector<std::pair<const UIComponent*, const UIComponent*>>;
  form->setValueWithOutChange(record({{u"s.n", 1}}));
  EXPECT_EQ(log.seen, (Seen{{row.get(), row.get()}, {section.get(), row.get()}}));
  EXPECT_TRUE(form->bubble);
  EXPECT_FALSE(form->change().isNull());

  log.seen.clear();
  form->setValueWithOutChange(record({{u"s.n", 2}}), true);
  EXPECT_EQ(log.seen,
            (Seen{{row.get(), row.get()}, {section.get(), row.get()}, {top.get(), row.get()}}));
  EXPECT_EQ(row->getValue().toInt32(), 2);

  // A field that raises an error: the form's handler and bubbling are back afterwards.
  row->setChange(Value(makeFunction([] { throw std::runtime_error("refused"); })));
  EXPECT_THROW(form->setValueWithOutChange(record({{u"s.n", 3}})), std::runtime_error);
  EXPECT_TRUE(form->bubble);
  EXPECT_FALSE(form->change().isNull());
}

TEST(ValueBinding, AHandlerThatRemovesItsComponentEndsTheChange) {
  auto f = field(u"x");
  auto form = with(group(), {f});
  Changes log;
  form->setChange(log.handler());
  f->setChange(
      Value(makeFunction([form](Value ui) { form->removeChild(ui.as<UIComponent>().get()); })));
  f->edit(Value(1));  // f's last owner was the form
  EXPECT_TRUE(log.seen.empty());
  EXPECT_EQ(form->numChildren(), 0);
}

// A design host that records what components report.
class Host : public IDesign {
 public:
  bool editAbled() const override { return true; }
  bool multselectEnabled() const override { return false; }
  std::shared_ptr<UIComponent> selectedComponent() const override { return nullptr; }
  std::shared_ptr<ArrayList> selectedComponents() const override { return nullptr; }
  void changePropertyBox(const std::shared_ptr<Record>& p) override {
    reported.push_back(toJson(Value(p)));
  }
  void multModeXYChange(const std::shared_ptr<Record>&) override {}
  std::shared_ptr<UIComponent> viewContent() const override { return nullptr; }
  bool isArrowMode() const override { return false; }
  double maxId() const override { return 0; }
  std::vector<std::u16string> reported;
};

TEST(ValueBinding, FromDesignModeThreeValueChangesAreReportedToTheHost) {
  auto host = std::make_shared<Host>();
  auto f = field(u"x");
  auto form = with(group(), {f});
  f->setDesign(host);
  form->setDesign(host);
  for (int mode : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    host->reported.clear();
    f->setDesignMode(mode);
    form->setDesignMode(mode);
    f->edit(Value(mode));
    if (mode >= 3)
      EXPECT_EQ(host->reported, (std::vector<std::u16string>{
                                    u"{\"value\":" + Value(mode).toString() + u"}",
                                    u"{\"value\":{\"x\":" + Value(mode).toString() + u"}}"}));
    else
      EXPECT_TRUE(host->reported.empty());
  }
}

}  // namespace
}  // namespace orvo::framework::component::test
