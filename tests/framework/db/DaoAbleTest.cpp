/*
 * Pins down the base class of entity records through two small subclasses. Pupil supplies field
 * and member access, which is enough for getProperty and getProperty2 to work and shows when a
 * value is copied. Bare supplies only its class path, so calls that depend on a subclass must
 * raise the same IllegalOperationError.
 */
#include "framework/db/DaoAble.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Array.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"

namespace orvo::framework::db {
namespace {

using platform::value::Array;
using platform::value::IllegalOperationError;
using platform::value::Record;
using platform::value::Value;

// A record of pupils: stored fields held by name, and the class name the server joins to
// the record published as a declared member.
class Pupil : public DaoAble {
 public:
  std::u16string classPath() const override { return u"orvo.test.Pupil"; }
  // Stored fields are looked up first, then declared members, and any other name gives null. It
  // returns the held value itself; the copying is left to getProperty in the base, which this
  // class does not override.
  Value getPropertyNoCopy(std::u16string_view field) const override {
    if (const Value* v = fields->find(field)) return *v;
    if (hasMember(field)) return getMember(field);
    return Value::null();
  }
  bool hasMember(std::u16string_view name) const override { return name == u"className"; }
  Value getMember(std::u16string_view name) const override {
    return name == u"className" ? className : Value::null();
  }

  // Kept public so that the tests can compare the identity of a held value with that of the one
  // handed out.
  std::shared_ptr<Record> fields = Record::make(
      {{u"name", u"小明"}, {u"age", 7}, {u"address", Record::make({{u"city", u"杭州"}})}});
  Value className = Value(Array::of({u"一班", u"二班"}));
};

// Supplies nothing.
class Bare : public DaoAble {
 public:
  std::u16string classPath() const override { return u"orvo.test.Bare"; }
};

TEST(DaoAble, GetPropertyAnswersACopyOfAFieldOrMemberAndNullForAnythingElse) {
  Pupil p;
  EXPECT_EQ(p.getProperty(u"name").toString(), u"小明");
  EXPECT_EQ(p.getProperty(u"age").toInt32(), 7);
  EXPECT_TRUE(p.getProperty(u"phone").isNull());

  // A held record comes out as a copy: changing it leaves the record as it was.
  const Value address = p.getProperty(u"address");
  // Fatal on purpose: the set below needs a record to write into.
  ASSERT_TRUE(address.isRecord());
  address.set(u"city", u"上海");
  EXPECT_EQ(p.fields->get(u"address").get(u"city").toString(), u"杭州");
  EXPECT_NE(address.identity(), p.fields->get(u"address").identity());

  const Value copied = p.getProperty(u"className");
  EXPECT_NE(copied.identity(), p.className.identity());
  // The array is a different object with the same content, so index 1 still reads the second class
  // name.
  EXPECT_EQ(copied.at(1).toString(), u"二班");
  // getProperty2 hands the member out as it is.
  EXPECT_EQ(p.getProperty2(u"className").identity(), p.className.identity());
  EXPECT_EQ(p.getProperty2(u"name").toString(), u"小明");

  // Dynamic code reads a record through the same access.
  auto shared = std::make_shared<Pupil>();
  // The record is wrapped as a plain Value here, so get() has to find its way to the entity's own
  // property access.
  EXPECT_EQ(Value(shared).get(u"name").toString(), u"小明");
  EXPECT_EQ(shared->dataGridGroupLevel, -1);
  EXPECT_FALSE(shared->dataGridSelected);
  EXPECT_TRUE(shared->dataGridGroupValue.isNull());
}

TEST(DaoAble, WhatSubclassesSupplyFailsOnTheBaseWithTheSystemsMessage) {
  Bare b;
  Pupil p;
  // Each call is wrapped in a function so that one loop can check them all; SCOPED_TRACE prints
  // the index of the one that failed.
  const std::vector<std::function<void()>> calls = {
      [&] { (void)b.auid(); },
      [&] { (void)b.getPropertyNoCopy(u"name"); },
      [&] { (void)b.getProperty(u"name"); },
      [&] { (void)b.getProperty2(u"name"); },
      [&] { (void)b.equals(u"name", Value(1)); },
      [&] { b.setPropreties(Array::make()); },
      [&] { b.setMapPropreties(Value(Record::make())); },
      [&] { b.setProperty(u"name", Value(1)); },
      [&] { (void)b.getData(); },
      [&] { (void)b.getDao(); },
      [&] { (void)b.length(); },
      [&] { b._add(1, Value(Record::make())); },
      [&] { b._update(Value(Record::make())); },
      [&] { b._del(); },
      // No record class supplies expressions.
      [&] { (void)p.getValueByExpression(Value(u"name")); },
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      // Reached only when the call returns normally. An exception of another type is not caught
      // here and fails the test through gtest.
      ADD_FAILURE() << "no error";
    } catch (const IllegalOperationError& e) {
      EXPECT_EQ(e.message(), u"请重载");
    }
  }
  // These two have working defaults in the base, no member and null, so a subclass without joined
  // members need not override them.
  EXPECT_FALSE(b.hasMember(u"name"));
  EXPECT_TRUE(b.getMember(u"name").isNull());
}

}  // namespace
}  // namespace orvo::framework::db
