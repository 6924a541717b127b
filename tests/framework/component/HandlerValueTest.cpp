/*
 * Checks what a component does with a handler value, which may be a function, the name of a
 * member, or a dotted path to a static operation. The classes registered here supply methods and
 * statics that write each call to one shared log, and the tests compare that log with the value
 * returned. The result tells the outcomes apart: null means nothing ran, while undefined comes
 * from a member that ran without a result. Functions get the component first, then up to two event
 * values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentScene.h"
#include "framework/component/UIComponent.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::debug::TraceCapture;
using platform::value::ClassInfo;
using platform::value::ClassRegistry;
using platform::value::Function;
using platform::value::Instance;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

// What the handlers of this file were called with.
std::vector<std::string>& calls() {
  // Built on first use, so it is ready however early a handler is created. It lasts across tests,
  // which is why the fixture clears it.
  static std::vector<std::string> log;
  return log;
}

// Undefined is tested first and kept apart from null, so the log shows which of the two a missing
// argument became.
std::string describe(const Value& v) {
  if (v.isUndefined()) return "undefined";
  if (v.isInstance()) return "component";
  return utf8(v.toString());
}

// A component class with methods of its own, registered under its own path.
class Counter : public UIComponent {
 public:
  static constexpr std::u16string_view kPath = u"test.handlers.Counter";
  std::u16string classPath() const override { return std::u16string(kPath); }
  void refresh() override {
    ++refreshes;
    UIComponent::refresh();
  }
  int refreshes = 0;
};

// Registered during static initialisation, before a test runs. Its path must equal classPath(),
// and its base path leads to the members of UIComponent: `refresh` is not among the methods listed
// here, yet it can be called by name.
const platform::value::ClassRegistration counterClass{[] {
  ClassInfo c;
  c.path = std::u16string(Counter::kPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Counter>(); };
  // The number is the count of declared parameters. The body reads a[0] and a[1] unchecked, so it
  // relies on being given that many arguments.
  c.methods[u"note"] = {2, [](Instance&, std::span<const Value> a) {
                          calls().push_back("note(" + describe(a[0]) + "," + describe(a[1]) + ")");
                          return Value(u"noted");
                        }};
  // Four parameters are one more than the component and two values that an event supplies, so this
  // method must never run.
  c.methods[u"wide"] = {4, [](Instance&, std::span<const Value>) {
                          calls().push_back("wide");
                          return Value();
                        }};
  return c;
}};

// Static operations, by full class path and in the component package (one dot).
Value staticRecorder(const char* name) {
  // Only the pointer is captured, so the name must live as long as the function; the callers pass
  // string literals.
  return Value(makeFunction([name](Value ui, Value second, Value third) {
    calls().push_back(std::string(name) + "(" + describe(ui) + "," + describe(second) + "," +
                      describe(third) + ")");
    return Value(u"static");
  }));
}

const platform::value::ClassRegistration toolsClass{[] {
  ClassInfo c;
  c.path = u"test.handlers.Tools";
  c.statics[u"record"] = staticRecorder("record");
  // A static that exists but cannot be called, for the failing cases.
  c.statics[u"constant"] = Value(3);
  return c;
}};

const platform::value::ClassRegistration componentPackageClass{[] {
  ClassInfo c;
  // Lies in the components' own package, so "HandlerTools.record", with its single dot, is enough
  // to find it.
  c.path = u"orvo.framework.component.HandlerTools";
  c.statics[u"record"] = staticRecorder("packaged");
  return c;
}};

class HandlerValues : public ::testing::Test {
 protected:
  void SetUp() override { calls().clear(); }
  std::shared_ptr<Counter> ui = std::make_shared<Counter>();
};

TEST_F(HandlerValues, FunctionsReceiveAsManyArgumentsAsTheyDeclare) {
  auto zero = makeFunction([] {
    calls().push_back("0()");
    return Value(0);
  });
  auto one = makeFunction([](Value a) {
    calls().push_back("1(" + describe(a) + ")");
    return Value(1);
  });
  auto two = makeFunction([](Value a, Value b) {
    calls().push_back("2(" + describe(a) + "," + describe(b) + ")");
    return Value(2);
  });
  auto three = makeFunction([](Value a, Value b, Value c) {
    calls().push_back("3(" + describe(a) + "," + describe(b) + "," + describe(c) + ")");
    return Value(3);
  });
  // Built with an explicit count of 4 and a body that would log if it ran; neither its log line
  // nor its result may appear.
  auto four = std::make_shared<Function>(4, [](std::span<const Value>) {
    calls().push_back("4");
    return Value(4);
  });
  EXPECT_EQ(ui->executeEvent(zero, u"v", u"w").toNumber(), 0);
  EXPECT_EQ(ui->executeEvent(one, u"v", u"w").toNumber(), 1);
  EXPECT_EQ(ui->executeEvent(two, u"v", u"w").toNumber(), 2);
  EXPECT_EQ(ui->executeEvent(three, u"v", u"w").toNumber(), 3);
  // Arguments that are declared but not supplied arrive as null, not as undefined.
  EXPECT_EQ(ui->executeEvent(three).toNumber(), 3);
  EXPECT_TRUE(ui->executeEvent(four, u"v", u"w").isNull());
  EXPECT_EQ(calls(), (std::vector<std::string>{"0()", "1(component)", "2(component,v)",
                                               "3(component,v,w)", "3(component,null,null)"}));
}

TEST_F(HandlerValues, TheComponentPassedIsTheOneTheValueRunsOn) {
  auto other = std::make_shared<UIComponent>();
  Value seen;
  auto f = makeFunction([&seen](Value c) { seen = c; });
  other->executeEvent(f);
  EXPECT_TRUE(seen.strictEquals(Value(other)));
}

TEST_F(HandlerValues, NamesResolveToMethodsAndStaticOperations) {
  // Undefined rather than null shows that the method was found and ran.
  EXPECT_TRUE(ui->executeEvent(Value(u"refresh")).isUndefined());
  EXPECT_EQ(ui->refreshes, 1);  // the component's own, overridden refresh
  EXPECT_EQ(ui->executeEvent(Value(u"note"), u"e").toString(), u"noted");
  // The part after the last dot names the operation and the part before it the class.
  EXPECT_EQ(ui->executeEvent(Value(u"test.handlers.Tools.record"), u"e", u"x").toString(),
            u"static");
  EXPECT_EQ(ui->executeEvent(Value(u"HandlerTools.record"), u"e").toString(), u"static");
  // A function kept in a dynamic key is a member too.
  ui->setProperty(u"later", Value(makeFunction([] { calls().push_back("later"); })));
  ui->executeEvent(Value(u"later"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"note(component,e)", "record(component,e,x)",
                                               "packaged(component,e,null)", "later"}));

  // executeExternalEvent runs no member, but does run statics and functions.
  calls().clear();
  // Here a bare name gives null even though both methods exist; the refresh count stays at 1 from
  // the earlier call.
  EXPECT_TRUE(ui->executeExternalEvent(Value(u"refresh")).isNull());
  EXPECT_TRUE(ui->executeExternalEvent(Value(u"note")).isNull());
  EXPECT_EQ(ui->refreshes, 1);
  ui->executeExternalEvent(Value(u"test.handlers.Tools.record"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"record(component,null,null)"}));
}

TEST_F(HandlerValues, WhatDoesNotResolveRunsNothing) {
  struct Case {
    const char* what;
    Value handler;
    const char16_t* trace;  // a part of the trace line, or null for none
  };
  // The last two cases have an empty operation name. For the single dot the class name is empty
  // too, and the trace shows the component package.
  const Case cases[] = {
      {"null", Value::null(), nullptr},
      {"undefined", Value(), nullptr},
      {"the empty text", Value(u""), nullptr},
      {"a number", Value(5), nullptr},
      {"a record", Value(Record::make()), nullptr},
      {"a missing method", Value(u"noSuchMethod"), u"noSuchMethod"},
      {"a method declaring four parameters", Value(u"wide"), nullptr},
      {"a missing class", Value(u"no.such.Class.run"), u"no.such.Class"},
      {"a missing static", Value(u"test.handlers.Tools.missing"), u"missing"},
      {"a static that is not a function", Value(u"test.handlers.Tools.constant"), u"constant"},
      {"a trailing dot", Value(u"test.handlers.Tools."), u"Tools"},
      {"only a dot", Value(u"."), u"orvo.framework.component"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so that a line traced by an earlier one cannot satisfy a later
    // one.
    TraceCapture trace;
    EXPECT_TRUE(ui->executeEvent(c.handler, u"e").isNull());
    // Without an expected text the trace is not examined, so these cases do not prove silence.
    if (c.trace) {
      EXPECT_TRUE(trace.contains(c.trace)) << utf8(trace.text());
    }
  }
  // Checked once after the loop: none of the cases may have reached a handler, including the
  // registered "wide".
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(ui->refreshes, 0);
}

TEST_F(HandlerValues, AnErrorOfTheHandlerReachesTheCaller) {
  auto failing = makeFunction([]() -> Value { throw std::runtime_error("handler failed"); });
  // The error passes through unchanged and is not turned into the null that stands for an
  // unresolved handler.
  EXPECT_THROW(ui->executeEvent(failing), std::runtime_error);
}

}  // namespace
}  // namespace orvo::framework::component::test
