/*
 * Checks how class paths are shortened and expanded, and how objects are made from a path, a class
 * or an existing instance. The path tests need no setup. The others run in a fixture that
 * registers four test classes in the global registry and removes them afterwards. Expected
 * failures are observed in two ways: through the value handed back or passed to the callback, and
 * through the text captured from the trace.
 */
#include "framework/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/ArrayList.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::ArrayList;
using orvo::framework::reflect::Reflect;
using orvo::platform::debug::TraceCapture;
using namespace orvo::platform::value;

namespace {

// The package decides the short form. The first path shortens to "TestPanel" and the second to
// ".w.TestNode", while the last two lie outside the component package and are used in full.
constexpr const char16_t* kPanelPath = u"orvo.framework.component.TestPanel";
constexpr const char16_t* kNodePath = u"orvo.framework.component.workflow.TestNode";
constexpr const char16_t* kBrokenPath = u"orvo.teacher.test.Broken";
constexpr const char16_t* kPlainPath = u"orvo.teacher.test.Plain";

// A stand-in component: it records what it was configured with and the children it was given.
class TestPanel : public Instance {
 public:
  std::u16string classPath() const override { return kPanelPath; }
  Value args;
  std::vector<Value> children;
};

class TestNode : public TestPanel {
 public:
  // Without this override a node would report the panel's path, and its short form would come out
  // as "TestPanel".
  std::u16string classPath() const override { return kNodePath; }
};

class Plain : public Instance {
 public:
  std::u16string classPath() const override { return kPlainPath; }
};

class ReflectTest : public ::testing::Test {
 protected:
  // The base paths form a chain: the node derives from the panel, and the panel from the component
  // base. Broken and Plain name no base, so they are not components.
  void SetUp() override {
    auto& registry = ClassRegistry::global();
    ClassInfo panel;
    panel.path = kPanelPath;
    panel.basePath = Reflect::componentBase;
    panel.factory = [] { return std::make_shared<TestPanel>(); };
    // The cast relies on self being a TestPanel or a class derived from it, which holds for both
    // classes registered with this method in their chain.
    panel.methods[u"setArgs"] = Method{1, [](Instance& self, std::span<const Value> a) {
                                         static_cast<TestPanel&>(self).args = a[0];
                                         return Value();
                                       }};
    panel.methods[u"addChild"] = Method{1, [](Instance& self, std::span<const Value> a) {
                                          static_cast<TestPanel&>(self).children.push_back(a[0]);
                                          return a[0];
                                        }};
    registry.add(panel);
    ClassInfo node;
    node.path = kNodePath;
    node.basePath = kPanelPath;
    node.factory = [] { return std::make_shared<TestNode>(); };
    registry.add(node);
    ClassInfo broken;
    broken.path = kBrokenPath;
    // The return type is written out because a lambda that only throws would otherwise be deduced
    // to return void.
    broken.factory = []() -> std::shared_ptr<Instance> {
      throw IllegalOperationError(u"系统不可重复初始化");
    };
    registry.add(broken);
    ClassInfo plain;
    plain.path = kPlainPath;
    plain.factory = [] { return std::make_shared<Plain>(); };
    registry.add(plain);
  }
  // The registry is global, so entries left behind would still be there for later tests in the
  // same process.
  void TearDown() override {
    auto& registry = ClassRegistry::global();
    for (auto path : {kPanelPath, kNodePath, kBrokenPath, kPlainPath}) registry.remove(path);
  }
};

// A bare name gets the component package in front. A leading dot marks a sub-package, where "w"
// stands for workflow, so ".w.Node" becomes "orvo.framework.component.workflow.Node". A dotted
// path without a leading dot is taken as complete.
TEST(ReflectPaths, ShortFormsOfTheComponentPackage) {
  struct Case {
    const char16_t* shortForm;
    const char16_t* full;
  } cases[] = {
      {u"Label", u"orvo.framework.component.Label"},
      {u".slider.SliderThumb", u"orvo.framework.component.slider.SliderThumb"},
      {u".w.Node", u"orvo.framework.component.workflow.Node"},
      {u"orvo.teacher.user.UserPage", u"orvo.teacher.user.UserPage"},
      {u"orvo.framework.ArrayList", u"orvo.framework.ArrayList"},
  };
  for (const auto& c : cases) EXPECT_EQ(Reflect::formatClassPath(c.shortForm), c.full);

  EXPECT_EQ(Reflect::unformatClassPath(u"orvo.framework.component.Label"), u"Label");
  EXPECT_EQ(Reflect::unformatClassPath(u"orvo.framework.component.workflow.Node"), u".w.Node");
  EXPECT_EQ(Reflect::unformatClassPath(u"orvo.teacher.user.UserPage"),
            u"orvo.teacher.user.UserPage");
  // Other sub-packages keep their sub-package name, which does not lead back.
  EXPECT_EQ(Reflect::unformatClassPath(u"orvo.framework.component.slider.SliderThumb"),
            u"slider.SliderThumb");
  // For these paths shortening and expanding again must give back the start; the slider path above
  // is absent because its short form does not.
  for (const char16_t* full : {u"orvo.framework.component.Label",
                               u"orvo.framework.component.workflow.Node", u"orvo.teacher.X.Y"})
    EXPECT_EQ(Reflect::formatClassPath(Reflect::unformatClassPath(full)), full);
}

// Either side may be short or full. A value that is not a string, such as null or 5, gives false
// and no error.
TEST(ReflectPaths, EqualsComparesShortForms) {
  EXPECT_TRUE(Reflect::equals(u"Label", u"orvo.framework.component.Label"));
  EXPECT_TRUE(Reflect::equals(u".w.Node", u"orvo.framework.component.workflow.Node"));
  EXPECT_FALSE(Reflect::equals(u"Label", u"Button"));
  EXPECT_FALSE(Reflect::equals(u"", u""));
  EXPECT_FALSE(Reflect::equals(Value::null(), u"Label"));
  EXPECT_FALSE(Reflect::equals(u"Label", 5));
}

// An instance and its class object give the same short path. Values without a registered test
// class still have a name: a plain record answers "Object" and a string "String".
TEST_F(ReflectTest, UnformatClassPathOfAValueUsesItsClass) {
  EXPECT_EQ(Reflect::getUnformatClassPath(Value(std::make_shared<TestPanel>())), u"TestPanel");
  EXPECT_EQ(Reflect::getUnformatClassPath(Value(std::make_shared<TestNode>())), u".w.TestNode");
  EXPECT_EQ(Reflect::getUnformatClassPath(Value(ArrayList::make())), u"orvo.framework.ArrayList");
  EXPECT_EQ(Reflect::getUnformatClassPath(Value(ClassRegistry::global().find(kPanelPath))),
            u"TestPanel");
  EXPECT_EQ(Reflect::getUnformatClassPath(Value(Record::make())), u"Object");
  EXPECT_EQ(Reflect::getUnformatClassPath(Value(u"s")), u"String");
}

TEST_F(ReflectTest, GetClassByClassPathFormatsThePathAndTracesMisses) {
  EXPECT_EQ(Reflect::getClassByClassPath(u"TestPanel"), ClassRegistry::global().find(kPanelPath));
  EXPECT_EQ(Reflect::getClassByClassPath(u".w.TestNode")->path, kNodePath);
  TraceCapture trace;
  EXPECT_EQ(Reflect::getClassByClassPath(u"NoSuchThing"), nullptr);
  // The trace names the expanded path, not the short one the caller passed, so it shows where the
  // lookup went.
  EXPECT_TRUE(trace.contains(u"orvo.framework.component.NoSuchThing"));
}

TEST_F(ReflectTest, ReflectMakesInstancesOfClassesAndPaths) {
  auto panel = std::make_shared<TestPanel>();
  // A component instance comes back as the same object; the paths and the class below lead to new
  // ones.
  EXPECT_EQ(Reflect::reflect(Value(panel)).asInstance(), panel);
  EXPECT_TRUE(Reflect::reflect(Value(u"TestPanel")).as<TestPanel>());
  EXPECT_TRUE(Reflect::reflect(Value(ClassRegistry::global().find(kPlainPath))).as<Plain>());
  EXPECT_TRUE(Reflect::reflect(Value(u"orvo.framework.ArrayList")).as<ArrayList>());

  TraceCapture trace;
  // The Plain instance gives null here although its class, passed above, can be made: only the
  // instance of a component is handed back.
  for (const Value& v : {Value::null(), Value(), Value(u""), Value(u"Missing"), Value(7),
                         Value(Record::make()), Value(std::make_shared<Plain>())})
    EXPECT_TRUE(Reflect::reflect(v).isNull()) << v.toUtf8();
  // An error thrown by the factory passes through reflect, whereas newInstance turns the same
  // error into a null answer and a trace line.
  EXPECT_THROW(Reflect::reflect(Value(kBrokenPath)), IllegalOperationError);
}

TEST_F(ReflectTest, NewInstanceConfiguresAComponentAndAddsItToTheParent) {
  auto parent = std::make_shared<TestPanel>();
  auto args = Record::make({{u"label", u"OK"}});
  int calls = 0;
  Value got;
  auto callback = makeFunction([&](Value v) {
    ++calls;
    got = v;
  });
  Reflect::newInstance(u"TestPanel", Value(callback), Value(parent), true, Value(args), true);
  // The count is checked right after the call, so the callback has to run before newInstance
  // returns.
  EXPECT_EQ(calls, 1);
  auto made = got.as<TestPanel>();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->args.asRecord(), args);
  // The parent's addChild received the very object that the callback got, not a second one.
  ASSERT_EQ(parent->children.size(), 1u);
  EXPECT_EQ(parent->children[0].asInstance(), made);

  // Without args and parent nothing is applied; an instance that is no component is handed over
  // untouched.
  Reflect::newInstance(u".w.TestNode", Value(callback));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(got.as<TestNode>());
  EXPECT_TRUE(got.as<TestNode>()->args.isUndefined());
  // Args and a parent are given, yet the parent keeps its single child from the first call,
  // because a class outside the component chain is not added.
  Reflect::newInstance(kPlainPath, Value(callback), Value(parent), false, Value(args));
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(got.as<Plain>());
  EXPECT_EQ(parent->children.size(), 1u);
}

// A case without trace text expects the trace to stay completely empty. Null and the number 0
// count as no path and are passed over silently, while 12 is treated as a path that fails and is
// traced. For the broken class the factory's message follows the path on a new line.
TEST_F(ReflectTest, NewInstanceAnswersNullOnceWhenThereIsNothingToMake) {
  struct Case {
    Value path;
    const char16_t* trace;
  } cases[] = {
      {Value::null(), nullptr},
      {Value(u""), nullptr},
      {Value(0), nullptr},
      {Value(u"NoSuchPanel"), u"反射失败：NoSuchPanel"},
      {Value(12), u"反射失败：12"},
      {Value(kBrokenPath), u"反射失败：orvo.teacher.test.Broken\n系统不可重复初始化"},
  };
  for (const auto& c : cases) {
    TraceCapture trace;
    int calls = 0;
    // Starts as a string so that a null passed by the callback can be told apart from the initial
    // value.
    Value got = Value(u"unset");
    Reflect::newInstance(c.path, Value(makeFunction([&](Value v) {
                           ++calls;
                           got = v;
                         })));
    EXPECT_EQ(calls, 1) << c.path.toUtf8();
    EXPECT_TRUE(got.isNull()) << c.path.toUtf8();
    if (c.trace)
      EXPECT_TRUE(trace.contains(c.trace)) << toUtf8(trace.text());
    else
      EXPECT_EQ(trace.text(), u"");
  }
}

// Only errors from making the object become a null answer. One thrown by the callback must not be
// caught the same way, or the callback would be called again with null.
TEST_F(ReflectTest, AnErrorOfTheCallbackReachesTheCaller) {
  auto throwing = makeFunction([](Value) -> Value { throw std::runtime_error("callback"); });
  EXPECT_THROW(Reflect::newInstance(u"TestPanel", Value(throwing)), std::runtime_error);
}

// The node counts through its base, the panel, which shows that the whole chain is followed. A
// string is not a component even when it names one.
TEST_F(ReflectTest, ComponentsAreTheClassesDerivedFromTheComponentBase) {
  EXPECT_TRUE(Reflect::isComponent(Value(std::make_shared<TestPanel>())));
  EXPECT_TRUE(Reflect::isComponent(Value(std::make_shared<TestNode>())));
  EXPECT_FALSE(Reflect::isComponent(Value(std::make_shared<Plain>())));
  EXPECT_FALSE(Reflect::isComponent(Value(ArrayList::make())));
  EXPECT_FALSE(Reflect::isComponent(Value(u"TestPanel")));
}

}  // namespace
