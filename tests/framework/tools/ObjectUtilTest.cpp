/*
 * Exercises the helpers that copy, merge, read and convert dynamic values. Small instance classes
 * stand for the different ways an object can be copied: by a registered copy method, by a copy
 * function property, by a factory, or not at all. The fixture enters three of them in the
 * process-wide class registry before each test and takes them out afterwards. Copies are judged
 * twice, by pointer for identity and by JSON text for content, and the conversion tests also
 * capture the trace to see whether an alert was raised.
 */
#include "framework/tools/ObjectUtil.h"

#include <gtest/gtest.h>

#include "framework/ArrayList.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Instance.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::ArrayList;
using orvo::framework::tools::ObjectUtil;
using orvo::platform::debug::TraceCapture;
using namespace orvo::platform::value;

namespace {

// JSON text lets two separate object trees be compared by content, and its quotes tell the text
// "5" from the number 5.
std::string json(const Value& v) { return toUtf8(toJson(v)); }

// An app class with a declared field and room for dynamic keys.
class Pupil : public Instance {
 public:
  static constexpr const char16_t* kPath = u"test.objectutil.Pupil";
  std::u16string classPath() const override { return kPath; }
  // The declared field is answered here and other names go to Instance, which keeps the keys added
  // at run time. The three property overrides have to agree on which names are declared.
  Value getProperty(std::u16string_view name) const override {
    return name == u"name" ? Value(name_) : Instance::getProperty(name);
  }
  bool setProperty(std::u16string_view name, Value v) override {
    if (name != u"name") return Instance::setProperty(name, std::move(v));
    name_ = v.toString();
    return true;
  }
  // Counts the declared field as held although it is not among the run-time keys; the putAll2 test
  // depends on this to see it left alone.
  bool hasProperty(std::u16string_view name) const override {
    return name == u"name" || Instance::hasProperty(name);
  }
  // The initial value differs from what the tests assign, which shows whether a copy was freshly
  // made or took over the state.
  std::u16string name_ = u"new";
};

// A class that copies itself through a registered method.
class Stamp : public Instance {
 public:
  static constexpr const char16_t* kPath = u"test.objectutil.Stamp";
  std::u16string classPath() const override { return kPath; }
  // The registered copy method adds one to it, so a copy made through that method can be told from
  // one made in another way.
  int serial = 0;
};

// A class whose instances offer "copy" as a function property.
class Token : public Instance {
 public:
  std::u16string classPath() const override { return u"test.objectutil.Token"; }
  Value getProperty(std::u16string_view name) const override {
    // Each read builds a new function. Its result is a text rather than a Token, which shows that
    // whatever the operation returns is taken as the copy.
    if (name == u"copy") return Value(makeFunction([] { return Value(u"token copy"); }));
    return Instance::getProperty(name);
  }
};

// Its C++ base is plain Instance; only the base path given at registration makes it a component.
class Widget : public Instance {
 public:
  std::u16string classPath() const override { return u"test.objectutil.Widget"; }
};

// The registry is global and outlives a test, so what SetUp adds must be removed again in
// TearDown, or later tests in the same process would still find these classes.
class ObjectUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = ClassRegistry::global();
    ClassInfo pupil;
    pupil.path = Pupil::kPath;
    // Pupil gets a factory and no copy method, which leads deepCopy to the factory route.
    pupil.factory = [] { return std::make_shared<Pupil>(); };
    registry.add(pupil);
    ClassInfo stamp;
    stamp.path = Stamp::kPath;
    // Stamp is the opposite of Pupil: a copy method and no factory. The cast below relies on the
    // method being called only on Stamp instances.
    stamp.methods[u"copy"] = Method{0, [](Instance& self, std::span<const Value>) {
                                      auto out = std::make_shared<Stamp>();
                                      out->serial = static_cast<Stamp&>(self).serial + 1;
                                      return Value(out);
                                    }};
    registry.add(stamp);
    ClassInfo widget;
    widget.path = u"test.objectutil.Widget";
    // Marks the class as a component. It has a factory too, so sharing it in deepCopy cannot be
    // put down to a missing factory.
    widget.basePath = u"orvo.framework.component.UIComponent";
    widget.factory = [] { return std::make_shared<Widget>(); };
    registry.add(widget);
  }
  void TearDown() override {
    auto& registry = ClassRegistry::global();
    registry.remove(Pupil::kPath);
    registry.remove(Stamp::kPath);
    registry.remove(u"test.objectutil.Widget");
  }
};

TEST_F(ObjectUtilTest, DeepCopyRenewsRecordsAndArraysAtEveryLevelButSharesDates) {
  auto inner = Record::make({{u"id", 1}, {u"when", Date{1.0e12}}});
  auto list = Array::of({Value(inner), u"x"});
  auto root = Record::make({{u"items", Value(list)}, {u"n", 2.5}});
  root->setClassName(u"server.Thing");

  Value copy = ObjectUtil::deepCopy(Value(root));
  auto r = copy.asRecord();
  ASSERT_TRUE(r);
  // Pointers are compared here and below: every container has to be a new object, while the JSON
  // comparison further down shows that the content is unchanged.
  EXPECT_NE(r, root);
  EXPECT_EQ(r->className(), u"server.Thing");
  EXPECT_NE(r->get(u"items").asArray(), list);
  EXPECT_NE(r->get(u"items").at(0).asRecord(), inner);
  EXPECT_EQ(json(copy), json(Value(root)));
  EXPECT_TRUE(r->get(u"items").at(0).get(u"when").strictEquals(Value(Date{1.0e12})));

  // Changing the source after the copy is the final check: had the inner record been shared, the
  // copy would now read 99 instead of 1.
  inner->set(u"id", 99);
  EXPECT_EQ(r->get(u"items").at(0).get(u"id").toInt32(), 1);
}

TEST_F(ObjectUtilTest, DeepCopyOfScalarsFunctionsAndComponentsIsTheValueItself) {
  auto f = makeFunction([] {});
  auto widget = std::make_shared<Widget>();
  // The widget could be made again through its factory but is still handed back as it is, so being
  // a component outweighs having a factory.
  for (const Value& v : {Value(), Value::null(), Value(u"t"), Value(3), Value(false), Value(f),
                         Value(widget), Value(Date{5})})
    EXPECT_TRUE(ObjectUtil::deepCopy(v).strictEquals(v)) << v.toUtf8();
}

TEST_F(ObjectUtilTest, DeepCopyCopiesBytesListsAndNamedArrayEntries) {
  auto bytes = ByteArray::make({1, 2, 3});
  auto b = ObjectUtil::deepCopy(Value(bytes)).asBytes();
  ASSERT_TRUE(b);
  EXPECT_NE(b, bytes);
  EXPECT_EQ(b->bytes, bytes->bytes);

  auto inner = Record::make({{u"k", 1}});
  auto list = ArrayList::make(Value(Array::of({Value(inner), 2})));
  auto l = ObjectUtil::deepCopy(Value(list)).as<ArrayList>();
  ASSERT_TRUE(l);
  EXPECT_NE(l, list);
  // A new list around the old source array would not be enough, since changes to one list would
  // then show in the other.
  EXPECT_NE(l->source(), list->source());
  EXPECT_NE(l->getItemAt(0).asRecord(), inner);
  EXPECT_EQ(json(Value(l->source())), R"([{"k":1},2])");

  auto arr = Array::of({1});
  // A key that is not an index goes to the array's named record, next to its elements, and has to
  // be copied separately from them.
  Value(arr).set(u"label", Value(Record::make({{u"a", 1}})));
  auto a = ObjectUtil::deepCopy(Value(arr)).asArray();
  ASSERT_TRUE(a && a->named);
  EXPECT_NE(a->named->get(u"label").asRecord(), arr->named->get(u"label").asRecord());
  EXPECT_EQ(a->named->get(u"label").get(u"a").toInt32(), 1);
}

TEST_F(ObjectUtilTest, DeepCopyOfACycleIsACycleOfCopies) {
  auto r = Record::make({{u"n", 1}});
  auto arr = Array::of({Value(r)});
  r->set(u"self", Value(r));
  r->set(u"arr", Value(arr));
  // For this to end, a copy must be known before its members are copied, so that a second meeting
  // with the same source yields the copy already begun. Both ways back to the root, direct and
  // through the array, must reach the one copy.
  auto c = ObjectUtil::deepCopy(Value(r)).asRecord();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->get(u"self").asRecord(), c);
  EXPECT_EQ(c->get(u"arr").at(0).asRecord(), c);
  EXPECT_NE(c->get(u"arr").asArray(), arr);
  // Break the cycles so that neither leaks.
  r->clear();
  c->clear();
}

TEST_F(ObjectUtilTest, DeepCopyOfAnInstanceUsesItsCopyOperationOrItsFactory) {
  auto stamp = std::make_shared<Stamp>();
  stamp->serial = 4;
  auto s = ObjectUtil::deepCopy(Value(stamp)).as<Stamp>();
  ASSERT_TRUE(s);
  // The source holds 4, so 5 proves that the registered method ran.
  EXPECT_EQ(s->serial, 5);

  EXPECT_EQ(ObjectUtil::deepCopy(Value(std::make_shared<Token>())).asString(), u"token copy");

  // A fresh instance in its initial state, plus copies of the keys added at run time.
  auto pupil = std::make_shared<Pupil>();
  // Set to something other than the initial value, so that "new" in the copy shows that declared
  // fields are not carried over.
  pupil->name_ = u"Li";
  auto note = Record::make({{u"text", u"hi"}});
  pupil->setProperty(u"note", Value(note));
  auto p = ObjectUtil::deepCopy(Value(pupil)).as<Pupil>();
  ASSERT_TRUE(p);
  EXPECT_NE(p, pupil);
  EXPECT_EQ(p->name_, u"new");
  EXPECT_NE(p->getProperty(u"note").asRecord(), note);
  EXPECT_EQ(p->getProperty(u"note").get(u"text").asString(), u"hi");

  // Not registered, so it cannot be made again: shared rather than lost.
  class Loose : public Instance {
    std::u16string classPath() const override { return u"test.objectutil.Loose"; }
  };
  auto loose = std::make_shared<Loose>();
  EXPECT_EQ(ObjectUtil::deepCopy(Value(loose)).asInstance(), loose);
}

TEST_F(ObjectUtilTest, PutAllReplacesAndPutAll2OnlyAdds) {
  // The key a is present but holds null. putAll2 goes by presence, not by value, and so leaves it
  // null, whereas putAll overwrites it with 1 at its old position.
  auto a = Record::make({{u"a", Value::null()}, {u"c", 3}});
  ObjectUtil::putAll2(Value(a), Value(Record::make({{u"a", 1}, {u"b", 2}})));
  EXPECT_EQ(json(Value(a)), R"({"a":null,"c":3,"b":2})");
  ObjectUtil::putAll(Value(a), Value(Record::make({{u"a", 1}, {u"d", 4}})));
  EXPECT_EQ(json(Value(a)), R"({"a":1,"c":3,"b":2,"d":4})");
  // Source and target are the same record here, so writing while reading must neither add keys nor
  // lose them.
  ObjectUtil::putAll(Value(a), Value(a));
  EXPECT_EQ(a->size(), 4u);

  // A null target, a null source or a source that is no object leaves everything as it was,
  // without an exception.
  ObjectUtil::putAll(Value::null(), Value(a));
  ObjectUtil::putAll(Value(a), Value::null());
  ObjectUtil::putAll2(Value(a), Value(5));
  EXPECT_EQ(a->size(), 4u);

  // An instance holds its declared fields: putAll2 leaves them alone.
  auto pupil = std::make_shared<Pupil>();
  ObjectUtil::putAll2(Value(pupil), Value(Record::make({{u"name", u"x"}, {u"age", 6}})));
  EXPECT_EQ(pupil->name_, u"new");
  EXPECT_EQ(pupil->getProperty(u"age").toInt32(), 6);
}

TEST_F(ObjectUtilTest, GetFieldUsesPlainValuesWhole) {
  // A plain value is its own field whatever name is asked for, so lists of texts and lists of
  // records can be read in the same way. Null and a default-constructed Value both answer null.
  EXPECT_EQ(ObjectUtil::getField(u"x", u"label").asString(), u"x");
  EXPECT_EQ(ObjectUtil::getField(7, u"label").toInt32(), 7);
  EXPECT_TRUE(ObjectUtil::getField(true, u"label").asBool());
  EXPECT_TRUE(ObjectUtil::getField(Value::null(), u"label").isNull());
  EXPECT_TRUE(ObjectUtil::getField(Value(), u"label").isNull());
  EXPECT_EQ(ObjectUtil::getField(Value(Record::make({{u"label", u"L"}})), u"label").asString(),
            u"L");
}

TEST_F(ObjectUtilTest, TypesAreTheEightEditorTypeNamesInANewList) {
  auto t = ObjectUtil::types();
  EXPECT_EQ(t->join(u","), u"字符串,整型,十六进制,数值,布尔型,数组,列表,对象");
  // Handing out one shared list would let a change by one caller reach the others.
  EXPECT_NE(ObjectUtil::types(), t);
}

// Text that does not fit gives a quiet default: 0 for the numeric types, false for a boolean, null
// when valid JSON is no array. Hexadecimal accepts decimal text as well and stays unsigned, so
// 4278190080 does not turn negative. The object type takes any JSON value, such as 3, and null
// stays null instead of becoming the text "null".
TEST_F(ObjectUtilTest, GetValueByTypeConvertsTexts) {
  struct Case {
    const char16_t* type;
    Value v;
    const char* json;
  } cases[] = {
      {u"字符串", 12, R"("12")"},    {u"布尔型", u"是", "true"},
      {u"布尔型", u"对", "true"},    {u"布尔型", u"true", "true"},
      {u"布尔型", u"yes", "false"},  {u"整型", u"12.9", "12"},
      {u"整型", u"-3.5", "-3"},      {u"整型", u"abc", "0"},
      {u"十六进制", u"0xFF", "255"}, {u"十六进制", u"4278190080", "4278190080"},
      {u"十六进制", u"zz", "0"},     {u"数值", u"2.5", "2.5"},
      {u"数值", u"x", "0"},          {u"数组", u"[1,2]", "[1,2]"},
      {u"数组", u"{}", "null"},      {u"对象", u"{\"a\":[1]}", R"({"a":[1]})"},
      {u"对象", u"3", "3"},          {u"字符串", Value::null(), "null"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so a message can be traced to the row that caused it.
    TraceCapture trace;
    EXPECT_EQ(json(ObjectUtil::getValueByType(c.type, c.v, u"k")), c.json)
        << toUtf8(c.type) << " " << c.v.toUtf8();
    EXPECT_EQ(trace.text(), u"") << toUtf8(c.type) << " " << c.v.toUtf8();
  }

  auto list = ObjectUtil::getValueByType(u"列表", u"[1,\"a\"]").as<ArrayList>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->join(u"|"), u"1|a");
  // Valid JSON that is no array gives an empty list here, unlike the array type, which gives null.
  auto empty = ObjectUtil::getValueByType(u"列表", u"{\"a\":1}").as<ArrayList>();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->length(), 0);
}

TEST_F(ObjectUtilTest, GetValueByTypeAlertsOnBadJsonAndUnknownTypes) {
  // The unfinished "[1," cannot be parsed, which is what raises an alert; valid JSON of the wrong
  // kind does not. The third argument is the name quoted in the message.
  for (const char16_t* type : {u"数组", u"列表", u"对象"}) {
    TraceCapture trace;
    EXPECT_TRUE(ObjectUtil::getValueByType(type, u"[1,", u"scores").isNull());
    EXPECT_TRUE(trace.contains(u"'scores'格式错误，无法解析")) << toUtf8(trace.text());
  }
  TraceCapture trace;
  EXPECT_TRUE(ObjectUtil::getValueByType(u"日期", u"1").isNull());
  EXPECT_TRUE(trace.contains(u"类型错误：日期"));
}

// Whole numbers are sorted by range: 2147483648 (2^31) is shown as hexadecimal, 4294967296 (2^32)
// is already a plain number, and -2147483648 is still an integer. Hexadecimal numbers, arrays,
// lists and objects come back as text, while booleans and other numbers keep their own type. Null
// counts as an object with the text "null".
TEST_F(ObjectUtilTest, GetTypeAndValueStringNamesTheKindAndItsText) {
  struct Case {
    Value v;
    const char16_t* type;
    const char* value;
  } cases[] = {
      {u"s", u"字符串", R"("s")"},
      {true, u"布尔型", "true"},
      {4278190080.0, u"十六进制", R"("0xFF000000")"},
      {2147483648.0, u"十六进制", R"("0x80000000")"},
      {5, u"整型", "5"},
      {-2147483648.0, u"整型", "-2147483648"},
      {2.5, u"数值", "2.5"},
      {4294967296.0, u"数值", "4294967296"},
      {Value(Array::of({1, u"a"})), u"数组", R"("[1,\"a\"]")"},
      {Value(ArrayList::make(Value(Array::of({1, 2})))), u"列表", R"("[1,2]")"},
      {Value(Record::make({{u"a", 1}})), u"对象", R"("{\"a\":1}")"},
      {Value::null(), u"对象", R"("null")"},
  };
  for (const auto& c : cases) {
    auto r = ObjectUtil::getTypeAndValueString(c.v);
    EXPECT_EQ(r->get(u"type").asString(), c.type) << c.v.toUtf8();
    EXPECT_EQ(json(r->get(u"value")), c.value) << c.v.toUtf8();
  }
}

}  // namespace
