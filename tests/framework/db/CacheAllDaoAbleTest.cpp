/*
 * Exercises entity records whose stored fields are laid out by metadata from a server, together
 * with the DAO that builds them from arrays and maps. The fixture loads the Pupil metadata first,
 * and the tests then read records, reduce update maps to real changes, apply add, update and
 * delete, and query the metadata. Tutor stands for an entity whose metadata has not been loaded,
 * and Info for one whose DAO needs no load here. The last test builds an IndexInfo directly from a
 * record and a map of properties.
 */
#include "framework/db/CacheAllDaoAble.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "DaoServer.h"
#include "framework/ArrayList.h"
#include "framework/db/IndexInfo.h"
#include "framework/db/Info.h"
#include "framework/db/proprety/Property.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

namespace orvo::framework::db::test {
namespace {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

// Records of the pupil entity, its metadata loaded from the server.
class CacheAllDaoAbleTest : public ::testing::Test {
 protected:
  // The get serves to bring in the metadata, which pupil() needs to tell stored values from joined
  // ones. A failed wait is fatal here, so gtest skips the test body instead of running it without
  // metadata.
  void SetUp() override {
    Reply load;
    Pupil::dao()->get(Value(1), load.callback());
    ASSERT_TRUE(s.wait(load));
  }
  // [name, age, score, tags, org_id, auid, org_name, label]
  std::shared_ptr<Pupil> pupil(Value age = Value(7)) {
    // The order of the values matters, as they carry no names: five stored fields, then the auid,
    // then the two joined members.
    auto r = Pupil::dao()->getDaoAble(
        Value(Array::of({Value(u"小明"), age, Value(1.5), Value::null(), Value(u"1"), Value(17),
                         Value(u"演示"), Value(u"小明(7)")})));
    return std::dynamic_pointer_cast<Pupil>(r);
  }

  DaoServer s;
};

TEST_F(CacheAllDaoAbleTest, ARecordArrayGivesTheJoinedValuesFromTheEnd) {
  const auto p = pupil();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->auid(), 17);
  EXPECT_EQ(p->label(), u"小明(7)");
  EXPECT_EQ(p->org_name(), u"演示");
  EXPECT_EQ(p->getProperty(u"name").toString(), u"小明");
  // Of the eight values given, org_name and label moved into members, which leaves six in the
  // array: five stored fields and the auid. length() counts the fields alone, hence 5.
  EXPECT_EQ(p->array()->size(), 6u);
  EXPECT_EQ(p->length(), 5);
  // Names that are neither fields nor members read as null.
  EXPECT_EQ(p->getPropertyNoCopy(u"org_name").toString(), u"演示");
  EXPECT_TRUE(p->getPropertyNoCopy(u"password").isNull());
  EXPECT_TRUE(p->hasProperty(u"auid"));
  EXPECT_FALSE(p->hasProperty(u"password"));

  const auto row = p->getData();
  // Stored fields come first in metadata order, followed by the joined members. The auid is left
  // out unless getData is called with true.
  EXPECT_EQ(row->keys(), (std::vector<std::u16string>{u"name", u"age", u"score", u"tags", u"org_id",
                                                      u"org_name", u"label"}));
  EXPECT_FALSE(row->has(u"auid"));
  EXPECT_EQ(p->getData(true)->get(u"auid").toInt32(), 17);
}

TEST_F(CacheAllDaoAbleTest, ChangeDetectionKeepsOnlyWhatDiffersLoosely) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Value held;
    Value given;
    bool equal;
  };
  // One list is used on both sides of its row, because lists compare by identity: the same list
  // equals itself, while two separate empty lists differ.
  const auto list = Value(ArrayList::make());
  const std::vector<Case> cases = {
      {"a number and its text", Value(5), Value(u"5"), true},
      {"blank text and 0", Value(0), Value(u" "), true},
      {"true and 1", Value(1), Value(true), true},
      {"false and \"\"", Value(u""), Value(false), true},
      {"\"true\" and true", Value(u"true"), Value(true), false},
      {"null and a missing value", Value::null(), Value(), true},
      {"null and 0", Value::null(), Value(0), false},
      {"NaN and NaN", Value(nan), Value(nan), false},
      {"a list and itself", list, list, true},
      {"a list and its text", Value(ArrayList::make(Value(Array::of({1})))), Value(u"1"), false},
      {"two equal lists", Value(ArrayList::make()), Value(ArrayList::make()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table follows loose comparison as in ECMAScript: text and truth values are turned into
    // numbers before comparing, so " " equals 0, but "true" becomes NaN and does not equal true.
    // Null equals only a missing value, not 0.
    EXPECT_EQ(CacheAllDaoAble::looselyEqual(c.held, c.given), c.equal);
  }

  const auto p = pupil(Value(0));
  const Value map = Value(Record::make({{u"auid", Value(17)},
                                        {u"age", Value(u"")},
                                        {u"name", Value(u"小红")},
                                        {u"org_name", Value(u"别处")},
                                        {u"password", Value(u"x")}}));
  // The map is trimmed in place, and the result tells whether a change is left. Age goes because
  // "" loosely equals the held 0; org_name goes although its text differs, as it is joined and not
  // stored; password is no field. Name differs and stays, and auid stays though it equals the held
  // 17.
  EXPECT_TRUE(p->_beginUpdate(map));
  EXPECT_EQ(map.asRecord()->keys(), (std::vector<std::u16string>{u"auid", u"name"}));
  const Value same = Value(Record::make({{u"age", Value(u"0")}}));
  // The text "0" matches the held 0, so nothing is left to update and the caller's map ends up
  // empty.
  EXPECT_FALSE(p->_beginUpdate(same));
  EXPECT_TRUE(same.asRecord()->empty());
}

TEST_F(CacheAllDaoAbleTest, MapsFillNewRecordsAndJoinedMembers) {
  auto fromMap = [](Value map) {
    return std::dynamic_pointer_cast<Pupil>(Pupil::dao()->getDaoAbleFromMap(map));
  };
  const auto text =
      fromMap(Value(Record::make({{u"auid", Value(u"12")}, {u"name", Value(u"甲")}})));
  // An auid given as text is not converted: "12" leaves the id at 0, whereas the number 12 below
  // is taken.
  EXPECT_EQ(text->auid(), 0);
  EXPECT_EQ(text->name(), u"甲");
  const auto whole = fromMap(Value(
      Record::make({{u"auid", Value(12)}, {u"org_name", Value(u"乙校")}, {u"age", Value(u"8")}})));
  EXPECT_EQ(whole->auid(), 12);
  EXPECT_EQ(whole->org_name(), u"乙校");
  // A map's stored values go in unchanged; _add converts them by their kinds.
  EXPECT_TRUE(whole->getPropertyNoCopy(u"age").isString());
  // A null source gives no record at all, not an empty one, so callers have to check the pointer.
  EXPECT_FALSE(Pupil::dao()->getDaoAbleFromMap(Value::null()));
  EXPECT_FALSE(Pupil::dao()->getDaoAble(Value::null()));

  auto added = std::make_shared<Pupil>();
  added->_add(30, Value(Record::make({{u"age", Value(u"7.9")}, {u"score", Value(u"2")}})));
  EXPECT_EQ(added->auid(), 30);
  // Unlike the map route above, _add converts: the text "7.9" becomes the whole number 7, and
  // strictEquals proves that it is no longer text.
  EXPECT_TRUE(added->getPropertyNoCopy(u"age").strictEquals(Value(7)));
  EXPECT_EQ(added->getPropertyNoCopy(u"score").toNumber(), 2);
  // An update converts too, so the number 5 is stored as the text "5". It also reaches the joined
  // member label, and an unknown name such as nope raises no error.
  added->_update(
      Value(Record::make({{u"name", Value(5)}, {u"label", Value(u"新")}, {u"nope", Value(1)}})));
  EXPECT_EQ(added->name(), u"5");
  EXPECT_EQ(added->label(), u"新");
  added->_del();
  // Deleting resets the id to 0, the same value a record without a usable auid has.
  EXPECT_EQ(added->auid(), 0);

  // Readers of the list helpers.
  auto records = Pupil::dao()->daoAbleToMapData(
      Value(ArrayList::make(Value(Array::of({Value(pupil()), Value(3)})))));
  // The 3 in the list is no record and is passed over, so the result can be shorter than the
  // input.
  ASSERT_EQ(records->length(), 1);
  EXPECT_EQ(records->getItemAt(0).get(u"name").toString(), u"小明");
  EXPECT_EQ(Pupil::dao()
                ->mapDataToDaoAble(Value(Array::of({Value::null(), Value(Record::make())})))
                ->length(),
            1);
}

TEST_F(CacheAllDaoAbleTest, TheMetadataReadersBeforeAndAfterTheLoad) {
  const auto& loaded = *Pupil::dao();
  EXPECT_EQ(loaded.propertyChineseToEnglish()->get(u"机构名称").toString(), u"org_name");
  EXPECT_EQ(loaded.getDataGridHeadProvider()->length(), 6) << "all but the list";
  EXPECT_TRUE(loaded.defaultValue()->empty());

  // Nothing here loads Tutor, so every reader below must cope with absent metadata: counts are 0,
  // lookups give -1, false or null, and the two collection readers at the end give empty
  // collections instead of null.
  const auto& fresh = *Tutor::dao();
  EXPECT_FALSE(fresh.inited());
  EXPECT_EQ(fresh.name(), u"orvo.test.Tutor");
  EXPECT_EQ(fresh.numProprety(), 0);
  EXPECT_FALSE(fresh.storeProperties() || fresh.allProperties() || fresh.indexs());
  EXPECT_EQ(fresh.getIndex(u"name"), -1);
  EXPECT_FALSE(fresh.hasProperty(u"name"));
  EXPECT_FALSE(fresh.getIndexInfoByName(u"index"));
  EXPECT_TRUE(fresh.propertyChineseToEnglish()->empty());
  EXPECT_EQ(fresh.getDataGridHeadProvider()->length(), 0);

  // Info's own DAO holds Info's fields, every one stored, and no indexes.
  const auto& info = *Info::dao();
  EXPECT_EQ(info.name(), u"数据库信息");
  EXPECT_EQ(info.numProprety(), 7);
  EXPECT_FALSE(info.indexs());
  auto record = std::dynamic_pointer_cast<Info>(Info::dao()->getDaoAble(
      Value(Array::of({Value(u"学生"), Value(u"orvo.test.Pupil"), Value::null(), Value::null(),
                       Value(u"true"), Value(true), Value(1), Value(3)}))));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name().toString(), u"学生");
  EXPECT_FALSE(record->enabled()) << "a text is no truth value";
  EXPECT_TRUE(record->editable());
  EXPECT_FALSE(record->loggerEnabled());
  // Each call hands out a list of its own, so adding to or removing from one result does not alter
  // the next.
  EXPECT_NE(Info::propertyTypes().get(), Info::propertyTypes().get());
  EXPECT_EQ(Info::propertyTypes()->length(), 19);
}

TEST(IndexInfo, TakesItsFieldsByNameAndTheFlagsByTheirTruth) {
  auto p = [](const char16_t* name) {
    return proprety::Property::createProperty(
        0, 0, Value(Record::make({{u"type", Value(u"字符串")}, {u"name", Value(name)}})));
  };
  // Only two properties are known by name, so the third name in the index's slash-separated list,
  // "nothing", finds no match.
  IndexInfo::PropertyMap byName{{u"org_id", p(u"org_id")}, {u"name", p(u"name")}};
  const IndexInfo index(Value(Record::make({{u"name", Value(u"index")},
                                            {u"unique", Value(u"false")},
                                            {u"properties", Value(u"org_id/name/nothing")}})),
                        byName);
  EXPECT_EQ(index.name(), u"index");
  EXPECT_TRUE(index.unique()) << "any text but the empty one";
  EXPECT_FALSE(index.search());
  EXPECT_FALSE(index.cascadeView());
  // An unmatched name keeps its place as a null entry: three names give three slots, with the last
  // one empty. Code that walks properties() must check each pointer, and hasProperty has to step
  // over the gap.
  ASSERT_EQ(index.propertyNum(), 3);
  EXPECT_EQ(index.properties()[0]->name(), u"org_id");
  EXPECT_FALSE(index.properties()[2]);
  EXPECT_TRUE(index.hasProperty(u"name"));
  EXPECT_FALSE(index.hasProperty(u"nothing"));
  // A record without a properties entry gives an index with no fields.
  EXPECT_EQ(IndexInfo(Value(Record::make({{u"name", Value(u"x")}})), byName).propertyNum(), 0);
}

}  // namespace
}  // namespace orvo::framework::db::test
