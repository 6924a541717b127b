/*
 * Checks that Cache stores one record per class path and name on disk and hands each reader a copy
 * of its own. addCache and getCache take the class path as text, addCache2 and getCache2 take a
 * class value, and both pairs reach the same entry. An entry is called path, slash, name in the
 * stores; the user service's "user" entry goes to the protected store, the others looked up here
 * to the local one. A read that finds nothing usable answers an empty record rather than null, and
 * a refused write answers false. The fixture gives each test a new data folder, so records do not
 * carry over.
 */
#include "framework/tools/Cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/debug/Trace.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/FileSizeCap.h"
#include "platform/storage/RecordStore.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"

namespace orvo::framework::tools {
namespace {

namespace fs = std::filesystem;
using platform::debug::TraceCapture;
using platform::storage::AppStorage;
using platform::storage::RecordStore;
using platform::value::Array;
using platform::value::Date;
using platform::value::Record;
using platform::value::Value;

constexpr char16_t kUserService[] = u"orvo.teacher.user.UserService";

std::u16string json(const std::shared_ptr<Record>& r) { return platform::value::toJson(Value(r)); }

class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place with a unique ending, so it needs a
    // writable string, and root_ may be taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "tavelo-cache-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    AppStorage::setDataFolder(root_);
  }
  void TearDown() override {
    // The storage is turned away from the folder before the folder is deleted. The error_code form
    // of remove_all keeps a failed deletion from throwing out of the teardown.
    AppStorage::setDataFolder({});
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // Works out where a store keeps an entry without reading it, so a test can ask whether the file
  // exists or damage it.
  static fs::path fileOf(const RecordStore& store, std::u16string_view entry) {
    return store.folder() / RecordStore::fileNameFor(entry);
  }
  fs::path root_;
};

TEST_F(CacheTest, EntryNeverWrittenReadsAsAnEmptyRecord) {
  auto got = Cache::getCache(Value(u"orvo.plim.dic"), Value(u"Dic"));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->empty());
}

TEST_F(CacheTest, ReadGivesAnEqualPrivateCopy) {
  auto list = Array::of({Value(1), Value(2)});
  auto data = Record::make({{u"a", Value(1)}, {u"b", Value(list)}});
  ASSERT_TRUE(Cache::addCache(Value(u"orvo.plim.dic"), Value(u"Dic"), Value(data)));
  // What was stored is what data held at the write.
  list->push(Value(3));

  auto first = Cache::getCache(Value(u"orvo.plim.dic"), Value(u"Dic"));
  EXPECT_EQ(json(first), u"{\"a\":1,\"b\":[1,2]}");
  // The change goes into the nested array as well as the top level, so a copy that shared its
  // inner values would show up in the second read.
  first->get(u"b").asArray()->push(Value(9));
  first->set(u"a", Value(5));
  auto second = Cache::getCache(Value(u"orvo.plim.dic"), Value(u"Dic"));
  EXPECT_EQ(json(second), u"{\"a\":1,\"b\":[1,2]}");
  EXPECT_NE(first.get(), second.get());
}

TEST_F(CacheTest, ValuesKeepTheirKinds) {
  auto nested = Record::make({{u"deep", Value(u"文本")}});
  auto data = Record::make({
      {u"text", Value(u"13800000000")},
      {u"int", Value(42)},
      {u"double", Value(2.5)},
      {u"yes", Value(true)},
      {u"when", Value(Date{1420070400000.0})},
      {u"nested", Value(nested)},
      {u"list", Value(Array::of({Value(u"x"), Value::null()}))},
      {u"none", Value::null()},
  });
  ASSERT_TRUE(Cache::addCache(Value(u"c.P"), Value(u"kinds"), Value(data)));
  auto got = Cache::getCache(Value(u"c.P"), Value(u"kinds"));
  // The keys are compared first, so a value dropped on the way is noticed even if no check below
  // asks for it.
  EXPECT_EQ(got->keys(), data->keys());
  EXPECT_EQ(got->get(u"text").asString(), u"13800000000");
  EXPECT_EQ(got->get(u"int").toNumber(), 42);
  EXPECT_EQ(got->get(u"double").asDouble(), 2.5);
  EXPECT_TRUE(got->get(u"yes").isBool() && got->get(u"yes").asBool());
  ASSERT_TRUE(got->get(u"when").isDate());
  EXPECT_EQ(got->get(u"when").asDate().time, 1420070400000.0);
  ASSERT_TRUE(got->get(u"nested").isRecord());
  EXPECT_EQ(got->get(u"nested").asRecord()->get(u"deep").asString(), u"文本");
  ASSERT_TRUE(got->get(u"list").isArray());
  EXPECT_EQ(got->get(u"list").asArray()->size(), 2u);
  // A null value has to keep its key, so has is asked as well as get.
  EXPECT_TRUE(got->has(u"none"));
  EXPECT_TRUE(got->get(u"none").isNull());
}

// A write does not merge: after a and b, writing only a leaves no b behind.
TEST_F(CacheTest, WriteReplacesTheWholeRecord) {
  const Value cls(u"c.P"), name(u"n");
  ASSERT_TRUE(Cache::addCache(cls, name, Value(Record::make({{u"a", 0}, {u"b", 2}}))));
  ASSERT_TRUE(Cache::addCache(cls, name, Value(Record::make({{u"a", 1}}))));
  EXPECT_EQ(json(Cache::getCache(cls, name)), u"{\"a\":1}");

  // Null, a default Value and an empty record all count as valid data that empties the entry, so
  // the write answers true.
  for (const Value& empty : {Value::null(), Value(), Value(Record::make())}) {
    // The entry is filled again in each round, so that its being empty afterwards is the work of
    // this round's write.
    ASSERT_TRUE(Cache::addCache(cls, name, Value(Record::make({{u"a", 1}}))));
    EXPECT_TRUE(Cache::addCache(cls, name, empty));
    auto got = Cache::getCache(cls, name);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->empty());
  }
}

TEST_F(CacheTest, ClassFormReachesTheSameEntryAsItsClassPath) {
  platform::value::ClassInfo info;
  info.path = kUserService;
  // The class has to be registered before find can answer it. The registry is global, so the test
  // takes the class out again at its end.
  platform::value::ClassRegistry::global().add(info);
  Value userService(platform::value::ClassRegistry::global().find(kUserService));

  auto login = Record::make({{u"username", Value(u"13800000000")},
                             {u"password", Value(u"e14fcd72fc01736928c70c08a0328de5")}});
  // Written through the class and read through the path, then the other way round, to show that
  // both forms build the same entry name.
  ASSERT_TRUE(Cache::addCache2(userService, Value(u"user"), Value(login)));
  EXPECT_EQ(json(Cache::getCache(Value(kUserService), Value(u"user"))), json(login));
  ASSERT_TRUE(Cache::addCache(Value(kUserService), Value(u"user"), Value(Record::make())));
  EXPECT_TRUE(Cache::getCache2(userService, Value(u"user"))->empty());

  // A value that is no class has no class path.
  EXPECT_FALSE(Cache::addCache2(Value(u"not a class"), Value(u"user"), Value(login)));
  EXPECT_FALSE(Cache::addCache(Value::null(), Value(u"user"), Value(login)));
  EXPECT_TRUE(Cache::getCache2(Value(42), Value(u"user"))->empty());
  platform::value::ClassRegistry::global().remove(kUserService);
}

TEST_F(CacheTest, CachedSignInLivesOnlyInTheProtectedStore) {
  const std::u16string entry = std::u16string(kUserService) + u"/user";
  auto login = Record::make({{u"username", Value(u"13800000000")},
                             {u"password", Value(u"e14fcd72fc01736928c70c08a0328de5")}});
  // The capture starts before the write, so the checks on the trace cover the write as well as the
  // failed read.
  TraceCapture trace;
  ASSERT_TRUE(Cache::addCache(Value(kUserService), Value(u"user"), Value(login)));
  EXPECT_TRUE(fs::exists(fileOf(RecordStore::protectedStore(), entry)));
  EXPECT_FALSE(fs::exists(fileOf(RecordStore::local(), entry)));
  // Not even the local store's folder may appear, so nothing was written there on the way to the
  // protected one.
  EXPECT_FALSE(fs::exists(RecordStore::local().folder()));

  // A damaged sign-in reads as none, and neither its digest nor its number reaches the trace.
  fs::path file = fileOf(RecordStore::protectedStore(), entry);
  // Cutting off the last four bytes leaves a file that exists but is incomplete. The read must
  // then answer an empty record and name the entry in the trace without quoting its content.
  fs::resize_file(file, fs::file_size(file) - 4);
  EXPECT_TRUE(Cache::getCache(Value(kUserService), Value(u"user"))->empty());
  EXPECT_TRUE(trace.contains(u"UserService/user"));
  EXPECT_FALSE(trace.contains(u"e10adc"));
  EXPECT_FALSE(trace.contains(u"13800000000"));

  // Other entries stay in the ordinary store.
  ASSERT_TRUE(Cache::addCache(Value(kUserService), Value(u"other"), Value(login)));
  EXPECT_TRUE(fs::exists(fileOf(RecordStore::local(), std::u16string(kUserService) + u"/other")));
}

TEST_F(CacheTest, UndecodableStoredRecordReadsAsEmpty) {
  // A record file with a valid frame whose content is not AMF3 of a record.
  for (const std::vector<uint8_t>& content :
       {std::vector<uint8_t>{0x0A, 0x0B}, std::vector<uint8_t>{0xFF, 0x00, 0x13},
        std::vector<uint8_t>{0x06, 0x07, 'a', 'b', 'c'}, std::vector<uint8_t>{}}) {
    // RecordStore writes the bytes itself, so the file is intact and getCache fails only when it
    // decodes the content. Each round has its own capture, so each failure has to name the entry
    // anew.
    ASSERT_TRUE(RecordStore::local().write(u"c.P/bad", content));
    TraceCapture trace;
    auto got = Cache::getCache(Value(u"c.P"), Value(u"bad"));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->empty());
    EXPECT_TRUE(trace.contains(u"c.P/bad"));
  }
}

TEST_F(CacheTest, FailedWriteAnswersFalseAndKeepsThePreviousRecord) {
  const Value cls(u"c.P"), name(u"n");
  ASSERT_TRUE(Cache::addCache(cls, name, Value(Record::make({{u"kept", true}}))));
  {
    // The cap of 1024 bytes is far too small for 20000 characters. It is held in a block so that
    // it is lifted before the earlier record is read back.
    platform::storage::FileSizeCap cap(1024);
    auto big = Record::make({{u"text", Value(std::u16string(20000, u'x'))}});
    EXPECT_FALSE(Cache::addCache(cls, name, Value(big)));
  }
  EXPECT_EQ(json(Cache::getCache(cls, name)), u"{\"kept\":true}");
  // So are a value the stored form cannot carry and data of the wrong kind.
  auto withFunction = Record::make({{u"f", Value(platform::value::makeFunction([] {}))}});
  EXPECT_FALSE(Cache::addCache(cls, name, Value(withFunction)));
  EXPECT_FALSE(Cache::addCache(cls, name, Value(u"text")));
  // An array is refused although it can be stored inside a record, because an entry itself must be
  // a record.
  EXPECT_FALSE(Cache::addCache(cls, name, Value(Array::of({Value(1)}))));
  EXPECT_EQ(json(Cache::getCache(cls, name)), u"{\"kept\":true}");
}

// The test registers nothing itself: the functions are found under Cache::kClassPath and called
// with Value arguments, as a caller does that knows only the names. Their results come back as a
// Value too, here a boolean and a record.
TEST_F(CacheTest, StaticsAreReachableByClassPath) {
  auto& registry = platform::value::ClassRegistry::global();
  auto add = registry.findStatic(Cache::kClassPath, u"addCache").asFunction();
  auto get = registry.findStatic(Cache::kClassPath, u"getCache").asFunction();
  ASSERT_TRUE(add && get);
  EXPECT_TRUE(add->call({Value(u"c.P"), Value(u"n"), Value(Record::make({{u"a", 1}}))}).asBool());
  EXPECT_EQ(platform::value::toJson(get->call({Value(u"c.P"), Value(u"n")})), u"{\"a\":1}");
}

}  // namespace
}  // namespace orvo::framework::tools
