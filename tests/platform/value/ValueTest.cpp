/*
 * Checks a layer of dynamically typed values: number and text conversion, equality, arrays and
 * records, callable functions, a class registry, UTF-8 and JSON. Number and equality cases are
 * tables of inputs and expected results that largely follow ECMAScript. Value ties the parts
 * together, as it wraps plain data as well as shared containers, functions and class instances.
 * The class registry is global, so tests that add classes to it remove them at the end.
 */
#include "platform/value/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Instance.h"
#include "platform/value/Json.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using namespace orvo::platform::value;

namespace {

// NaN equals nothing, not even itself, so results that should be NaN are checked with isnan rather
// than EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cases sit on both sides of the switch to exponents: 123456789012345680000 is written out but
// 1e21 is not, and 0.000001 is plain but 1.5e-7 is not. Digits are the fewest that read back as
// the same double, hence 0.30000000000000004, and minus zero loses its sign.
TEST(NumberText, DoublesPrintAsEcmaScriptDoes) {
  struct Case {
    double in;
    const char16_t* out;
  } cases[] = {
      {5.0, u"5"},
      {-0.0, u"0"},
      {0.1, u"0.1"},
      {0.1 + 0.2, u"0.30000000000000004"},
      {123456789012345680000.0, u"123456789012345680000"},
      {1e21, u"1e+21"},
      {1.5e-7, u"1.5e-7"},
      {0.000001, u"0.000001"},
      {-2.5, u"-2.5"},
      {kNaN, u"NaN"},
      {HUGE_VAL, u"Infinity"},
      {-HUGE_VAL, u"-Infinity"},
      {4294967295.0, u"4294967295"},
      {1.7976931348623157e308, u"1.7976931348623157e+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberToString(c.in), c.out) << c.in;
}

// Empty text reads as 0, not NaN. Surrounding white space is ignored, the ideographic space U+3000
// included, and numbers out of range become infinity or 0 instead of failing.
TEST(NumberText, TextsReadAsEcmaScriptNumbers) {
  struct Case {
    const char16_t* in;
    double out;
  } cases[] = {
      {u"", 0},          {u"  42  ", 42},    {u"\t-3.5\n", -3.5}, {u"0x1F", 31},
      {u"1e3", 1000},    {u".5", 0.5},       {u"5.", 5},          {u"+7", 7},
      {u"-Infinity", -HUGE_VAL}, {u"\u3000" u"8", 8}, {u"1e400", HUGE_VAL}, {u"1e-400", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(stringToNumber(c.in), c.out);
  // The whole text has to be a number, so 12px does not read as 12. Infinity must be spelled with
  // its capital, and full-width digits are not accepted.
  for (const char16_t* bad : {u"abc", u"12px", u"0x", u"1e", u"--1", u"infinity", u"１２", u"."})
    EXPECT_TRUE(std::isnan(stringToNumber(bad))) << toUtf8(bad);
}

// The number is cut toward zero and then wrapped modulo 2^32, so 4294967301 gives 5. NaN and
// infinity give 0. A plain C++ cast of a double outside the int range would be undefined
// behaviour.
TEST(NumberText, Int32WrapsInsteadOfCasting) {
  // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot be an
  // int literal.
  EXPECT_EQ(toInt32(2147483648.0), -2147483647 - 1);
  EXPECT_EQ(toInt32(4294967296.0 + 5), 5);
  EXPECT_EQ(toInt32(-1.9), -1);
  EXPECT_EQ(toInt32(kNaN), 0);
  EXPECT_EQ(toInt32(HUGE_VAL), 0);
  // A double this large is a multiple of 2^32, so nothing is left after wrapping.
  EXPECT_EQ(toInt32(1e300), 0);
  EXPECT_EQ(toUint32(-1), 4294967295u);
  // The text first reads as 4294967295, which then wraps to -1.
  EXPECT_EQ(Value(u"0xFFFFFFFF").toInt32(), -1);
}

TEST(Value, ConversionsFollowEcmaScript) {
  EXPECT_EQ(Value().toString(), u"undefined");
  EXPECT_EQ(Value(nullptr).toString(), u"null");
  EXPECT_EQ(Value(true).toString(), u"true");
  EXPECT_EQ(Value(5.0).toString(), u"5");
  EXPECT_EQ(Value(-12).toString(), u"-12");
  // Inside an array null joins as empty text, though on its own it converts to "null".
  EXPECT_EQ(Value(Array::of({1, Value(nullptr), u"x"})).toString(), u"1,,x");
  EXPECT_TRUE(std::isnan(Value().toNumber()));
  EXPECT_EQ(Value(nullptr).toNumber(), 0);
  EXPECT_EQ(Value(u" 12 ").toNumber(), 12);
  EXPECT_FALSE(Value(u"").toBoolean());
  // Text is judged by its length and not by its number, so "0" is true.
  EXPECT_TRUE(Value(u"0").toBoolean());
  EXPECT_FALSE(Value(kNaN).toBoolean());
  EXPECT_TRUE(Value(Record::make()).toBoolean());
  EXPECT_EQ(Value("中文").asString(), u"中文");
}

// An empty shared_ptr still has a pointer type, but the value must not claim to be a record, array
// or function with nothing behind it.
TEST(Value, NullPointersBecomeNull) {
  EXPECT_TRUE(Value(std::shared_ptr<Record>()).isNull());
  EXPECT_TRUE(Value(std::shared_ptr<Array>()).isNull());
  EXPECT_TRUE(Value(std::shared_ptr<Function>()).isNull());
}

// Loose equality compares numbers where the kinds differ: true becomes 1, which equals 1 but not
// "true", since that reads as NaN. Null equals undefined but not 0. Records are equal only if they
// are the same object, whereas two Dates with the same time are equal even strictly, unlike
// ECMAScript's date objects.
TEST(Value, StrictAndLooseEquality) {
  auto r = Record::make();
  struct Case {
    Value a, b;
    bool strict, loose;
  } cases[] = {
      {Value(5), Value(5.0), true, true},
      {Value(5), Value(u"5"), false, true},
      {Value(u"5"), Value(u"5"), true, true},
      {Value(nullptr), Value(), false, true},
      {Value(nullptr), Value(0), false, false},
      {Value(true), Value(1), false, true},
      {Value(false), Value(u"0"), false, true},
      {Value(true), Value(u"true"), false, false},
      {Value(kNaN), Value(kNaN), false, false},
      {Value(r), Value(r), true, true},
      {Value(r), Value(Record::make()), false, false},
      {Value(u""), Value(0), false, true},
      {Value(Date{1000}), Value(Date{1000}), true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.strictEquals(c.b), c.strict) << c.a.toUtf8() << " === " << c.b.toUtf8();
    EXPECT_EQ(c.a.looseEquals(c.b), c.loose) << c.a.toUtf8() << " == " << c.b.toUtf8();
    // Asked the other way round as well, since the answer must not depend on which side gets
    // converted.
    EXPECT_EQ(c.b.looseEquals(c.a), c.loose) << c.b.toUtf8() << " == " << c.a.toUtf8();
  }
}

TEST(Value, ReferencesAreSharedNotCopied) {
  auto a = Array::make();
  Value v1(a);
  Value v2 = v1;
  // The push goes through the copy, yet the original pointer sees the new element.
  v2.asArray()->push(1);
  EXPECT_EQ(a->size(), 1u);
  EXPECT_EQ(v1.identity(), v2.identity());
}

TEST(Value, PropertyAccessByKind) {
  auto rec = Record::make({{u"a", 1}});
  EXPECT_EQ(Value(rec).get(u"a").asInt(), 1);
  EXPECT_TRUE(Value(rec).get(u"missing").isUndefined());
  Value arr(Array::of({u"x", u"y"}));
  EXPECT_EQ(arr.get(u"length").asInt(), 2);
  EXPECT_EQ(arr.get(u"1").asString(), u"y");
  // An index counts only in its plain decimal form, so "01" is just a property name that is not
  // there.
  EXPECT_TRUE(arr.get(u"01").isUndefined());
  // Writing index 3 of a two-element array grows it to four elements, and the skipped index 2
  // reads as undefined.
  EXPECT_TRUE(arr.set(u"3", 9));
  EXPECT_EQ(arr.asArray()->size(), 4u);
  EXPECT_TRUE(arr.get(u"2").isUndefined());
  // A far index stays a named entry instead of allocating the gap.
  EXPECT_TRUE(arr.set(u"4000000000", 1));
  EXPECT_EQ(arr.asArray()->size(), 4u);
  EXPECT_EQ(arr.get(u"4000000000").asInt(), 1);
  EXPECT_EQ(Value(u"abc").get(u"length").asInt(), 3);
  // A number cannot hold properties, and set reports that by returning false.
  EXPECT_FALSE(Value(3).set(u"x", 1));
}

TEST(Record, KeepsInsertionOrderAndNullDiffersFromMissing) {
  Record r;
  // Forty distinct keys run from kA past kZ into the characters that follow, each holding its own
  // position, so kZ holds 25.
  for (int i = 0; i < 40; ++i) r.set(u"k" + std::u16string(1, char16_t(u'A' + i)), i);
  // Overwriting with null keeps the entry, so has still finds it, while a missing key reads as
  // undefined.
  r.set(u"kB", nullptr);
  EXPECT_TRUE(r.has(u"kB"));
  EXPECT_TRUE(r.get(u"kB").isNull());
  EXPECT_FALSE(r.has(u"zz"));
  EXPECT_TRUE(r.get(u"zz").isUndefined());
  EXPECT_TRUE(r.remove(u"kA"));
  EXPECT_FALSE(r.remove(u"kA"));
  EXPECT_EQ(r.entries().front().first, u"kB");
  EXPECT_EQ(r.get(u"kZ").asInt(), 25);  // the index follows the removal
  // A key that was removed and set again goes to the end instead of its old place, and the count
  // is back at 40.
  r.set(u"kA", 7);
  EXPECT_EQ(r.entries().back().first, u"kA");
  EXPECT_EQ(r.size(), 40u);
}

// The arity comes from the callable's own parameter list. Surplus arguments are dropped and
// missing ones arrive as undefined, so a body need not check how many it was given.
TEST(Function, BodyGetsExactlyItsDeclaredArguments) {
  auto none = makeFunction([] { return Value(u"none"); });
  auto two = makeFunction([](const Value& a, const Value& b) { return Value(a.toString() + b.toString()); });
  int calls = 0;
  auto voidOne = makeFunction([&](Value) { ++calls; });
  EXPECT_EQ(none->arity(), 0);
  EXPECT_EQ(two->arity(), 2);
  EXPECT_EQ(none->call({1, 2, 3}).asString(), u"none");
  EXPECT_EQ(two->call({u"a", u"b", u"c"}).asString(), u"ab");
  EXPECT_EQ(two->call({u"a"}).asString(), u"aundefined");
  // The body runs even without an argument, and a callable that returns nothing yields undefined.
  EXPECT_TRUE(voidOne->call({}).isUndefined());
  EXPECT_EQ(calls, 1);

  // A hand-made body wider than any callable value still sees exactly its parameters.
  const Function five(5, [](std::span<const Value> args) {
    std::u16string seen;
    for (const Value& v : args) seen += v.toString() + u",";
    return Value(seen);
  });
  EXPECT_EQ(five.call({1, 2, 3, 4, 5, 6}).asString(), u"1,2,3,4,5,");
  EXPECT_EQ(five.call({1}).asString(), u"1,undefined,undefined,undefined,undefined,");
}

// Stands in for a native class. Its classPath repeats the path it is registered under, and hits
// shows that a method body reached this very object.
class Sample : public Instance {
 public:
  std::u16string classPath() const override { return u"orvo.test.Sample"; }
  int hits = 0;
};

// Changes nothing but its path, so a method or static found for it has to come from the base
// class.
class DerivedSample : public Sample {
 public:
  std::u16string classPath() const override { return u"orvo.test.DerivedSample"; }
};

TEST(ClassRegistry, FindsFactoriesStaticsAndInheritedMethods) {
  auto& reg = ClassRegistry::global();
  ClassInfo base;
  base.path = u"orvo.test.Sample";
  base.factory = [] { return std::make_shared<Sample>(); };
  base.statics[u"version"] = Value(u"1");
  // The body casts self and reads args[0] unchecked, so callers must pass a Sample and at least
  // one argument.
  base.methods[u"hit"] = Method{1, [](Instance& self, std::span<const Value> args) {
                                  static_cast<Sample&>(self).hits += args[0].toInt32();
                                  return Value();
                                }};
  reg.add(base);
  ClassInfo derived;
  derived.path = u"orvo.test.DerivedSample";
  // This path is the only link to the base entry. Derived lists no statics or methods, so version
  // and hit are found by following it.
  derived.basePath = u"orvo.test.Sample";
  derived.factory = [] { return std::make_shared<DerivedSample>(); };
  reg.add(derived);

  auto cls = reg.find(u"orvo.test.DerivedSample");
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->name(), u"DerivedSample");
  EXPECT_EQ(cls->packageName(), u"orvo.test");
  auto made = cls->factory();
  EXPECT_EQ(reg.classOf(*made)->path, u"orvo.test.DerivedSample");
  EXPECT_EQ(reg.findStatic(u"orvo.test.DerivedSample", u"version").asString(), u"1");
  EXPECT_EQ(Value(cls).get(u"version").asString(), u"1");
  const Method* hit = reg.findMethod(u"orvo.test.DerivedSample", u"hit");
  ASSERT_NE(hit, nullptr);
  Value arg(3);
  // The body is called directly, so the test supplies the declared argument itself. The span only
  // points at arg, which must outlive the call.
  hit->body(*made, std::span<const Value>(&arg, 1));
  EXPECT_EQ(std::static_pointer_cast<Sample>(made)->hits, 3);
  EXPECT_TRUE(reg.isA(u"orvo.test.DerivedSample", u"orvo.test.Sample"));
  EXPECT_FALSE(reg.isA(u"orvo.test.Sample", u"orvo.test.DerivedSample"));
  EXPECT_EQ(reg.findMethod(u"orvo.test.Missing", u"hit"), nullptr);

  Value v(made);
  EXPECT_TRUE(v.as<Sample>());
  EXPECT_EQ(v.toString(), u"[object DerivedSample]");
  // The registry outlives this test, so classes left in it would be seen by later ones.
  reg.remove(u"orvo.test.DerivedSample");
  reg.remove(u"orvo.test.Sample");
}

// A class that names itself as its base forms a cycle. Lookups that miss must still end, where a
// plain walk along basePath would go on forever.
TEST(ClassRegistry, SelfNamedBaseDoesNotLoop) {
  auto& reg = ClassRegistry::global();
  ClassInfo loop;
  loop.path = u"orvo.test.Loop";
  loop.basePath = u"orvo.test.Loop";
  reg.add(loop);
  EXPECT_EQ(reg.findMethod(u"orvo.test.Loop", u"x"), nullptr);
  EXPECT_FALSE(reg.isA(u"orvo.test.Loop", u"orvo.test.Other"));
  reg.remove(u"orvo.test.Loop");
}

TEST(Utf, RoundTripsAndReplacesInvalidInput) {
  std::u16string text = u"课堂 A \U0001F600";
  EXPECT_EQ(fromUtf8(toUtf8(text)), text);
  // A broken sequence gives one U+FFFD as a whole, here for two bytes, not one for each byte.
  EXPECT_EQ(fromUtf8("\xE4\xB8"), u"\uFFFD");      // truncated sequence
  EXPECT_EQ(fromUtf8("\xC0\x80"), u"\uFFFD");      // overlong NUL
  // The literal is split because \x takes in every hex digit that follows, and b is one.
  EXPECT_EQ(fromUtf8("a\x80" "b"), u"a\uFFFDb");  // stray continuation byte
  EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Json, ParsesAndWritesInOrder) {
  auto v = parseJson(u"{\"b\":1,\"a\":[true,null,2.5,\"中\"],\"big\":4294967296}");
  ASSERT_TRUE(v);
  auto r = v->asRecord();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->entries()[0].first, u"b");
  EXPECT_TRUE(r->get(u"b").isInt());
  // 4294967296 does not fit 32 bits, so it is kept as a double, yet it is written back below
  // without a fraction or exponent.
  EXPECT_TRUE(r->get(u"big").isDouble());
  EXPECT_EQ(toJson(*v), u"{\"b\":1,\"a\":[true,null,2.5,\"中\"],\"big\":4294967296}");
  EXPECT_EQ(toJson(Value(u"a\"\n\x01")), u"\"a\\\"\\n\\u0001\"");
  EXPECT_FALSE(parseJson(u"[1,"));
  EXPECT_FALSE(parseJson(u""));
}

TEST(Json, HostileInputFailsCleanly) {
  std::u16string deep(100000, u'[');
  EXPECT_FALSE(parseJson(deep));
  // This text is well-formed JSON, so it is refused for its depth alone: the limit lies below 1000
  // levels.
  std::u16string nested = std::u16string(1000, u'[') + std::u16string(1000, u']');
  EXPECT_FALSE(parseJson(nested));
  // A record that holds itself writes as null at the cycle instead of recursing.
  auto r = Record::make();
  r->set(u"self", Value(r));
  EXPECT_EQ(toJson(Value(r)), u"{\"self\":null}");
  r->clear();  // shared references never collect a cycle on their own
}

}  // namespace
