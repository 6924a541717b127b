/*
 * Exercises the DAO calls that succeed, from the app's side through the server to the table and
 * back. The tests compare three things: what the callback receives, which calls the recorder saw
 * with which arguments, and what the rows hold afterwards. A DAO loads its metadata before its
 * first call goes out, so tests that count calls clear the recorder once the loading is done.
 * Where a reply is checked without a wait, the DAO has answered by itself without asking the
 * server.
 */
#include "framework/db/Dao.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DaoServer.h"
#include "framework/ArrayList.h"
#include "framework/db/IndexInfo.h"
#include "framework/db/Info.h"
#include "framework/db/proprety/Property.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

namespace orvo::framework::db::test {
namespace {

using platform::debug::TraceCapture;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

// A new DaoServer for each test means unloaded DAOs, so the first call in each test also brings
// the metadata loading with it.
class DaoTest : public ::testing::Test {
 protected:
  DaoServer s;
};

// Three calls at three stages: nothing loaded, Info loaded but not the entity, and both loaded.
// They send 3, 2 and 1 requests.
TEST_F(DaoTest, TheFirstCallsLoadTheMetadataOnceInOrder) {
  Reply first;
  // No record has the id 999. The call still goes all the way to the server, and its answer is
  // null, not an error.
  Pupil::dao()->get(Value(999), first.callback());
  ASSERT_TRUE(s.wait(first));
  EXPECT_TRUE(first.value().isNull());
  // Info is an entity itself, so its own properties come first. They are needed to read the second
  // answer, the Info record of Pupil, which in turn is needed for the actual get.
  EXPECT_EQ(s.recorder.callsWithArguments(),
            (std::vector<std::string>{
                "orvo.framework.db.Info.getPropertiesByClassPathForFlash "
                "[\"orvo.framework.db.Info\"]",
                "orvo.framework.db.Dao.getUniqueForFlash "
                "[\"orvo.framework.db.Info\",\"daoAbleClassPath\",[\"orvo.test.Pupil\"]]",
                "orvo.framework.db.Dao.getForFlash [\"orvo.test.Pupil\",999]",
            }));

  s.recorder.clear();
  Reply second;
  Tutor::dao()->get(Value(1), second.callback());
  ASSERT_TRUE(s.wait(second));
  // Info's properties stay loaded from the first call, so only the Tutor's Info record is fetched
  // before the get.
  EXPECT_EQ(s.recorder.calls(), (std::vector<std::string>{"orvo.framework.db.Dao.getUniqueForFlash",
                                                          "orvo.framework.db.Dao.getForFlash"}));
  s.recorder.clear();
  Reply third;
  Pupil::dao()->get(Value(1), third.callback());
  ASSERT_TRUE(s.wait(third));
  EXPECT_EQ(s.recorder.calls(), (std::vector<std::string>{"orvo.framework.db.Dao.getForFlash"}));

  // The metadata as loaded: the stored fields in store order, the joined ones not stored.
  const auto& dao = *Pupil::dao();
  EXPECT_EQ(dao.name(), u"测试学生");
  EXPECT_TRUE(dao.inited());
  // Five of the seven fields: org_name and label belong to the metadata but are not stored.
  EXPECT_EQ(dao.numProprety(), 5);
  ASSERT_TRUE(dao.allProperties());
  std::u16string names;
  // Joins the names into one string with + for stored and - for not stored, so that a single
  // comparison covers both order and flag.
  for (const auto& p : *dao.allProperties()) names += p->name() + (p->store() ? u"+ " : u"- ");
  EXPECT_EQ(names, u"name+ age+ score+ tags+ org_id+ org_name- label- ");
  EXPECT_EQ(dao.getIndex(u"org_id"), 4);
  // -1 means not stored, which is not the same as unknown: hasProperty still finds org_name. Code
  // that uses the index as a position in a record array has to check for it.
  EXPECT_EQ(dao.getIndex(u"org_name"), -1);
  EXPECT_TRUE(dao.hasProperty(u"org_name"));
  EXPECT_FALSE(dao.hasProperty(u"password"));
  const auto index = dao.getIndexInfoByName(u"index");
  ASSERT_TRUE(index);
  EXPECT_TRUE(index->unique());
  ASSERT_EQ(index->propertyNum(), 2);
  // The first property is the first value of a key, so callers give the institution before the
  // name.
  EXPECT_EQ(index->properties()[0]->name(), u"org_id");
}

// Concurrent first calls do not share one load. Each of the two gets runs the full sequence of
// three requests, which makes six.
TEST_F(DaoTest, CallsMadeBeforeTheMetadataArrivedEachLoadItAndAllGoOut) {
  Reply a, b;
  Pupil::dao()->get(Value(1), a.callback());
  Pupil::dao()->get(Value(2), b.callback());
  ASSERT_TRUE(s.wait(a) && s.wait(b));
  auto calls = s.recorder.calls();
  // Sorted because the order in which the two sequences interleave is not part of what is tested;
  // only the number of each call counts.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "orvo.framework.db.Dao.getForFlash", "orvo.framework.db.Dao.getForFlash",
                       "orvo.framework.db.Dao.getUniqueForFlash",
                       "orvo.framework.db.Dao.getUniqueForFlash",
                       "orvo.framework.db.Info.getPropertiesByClassPathForFlash",
                       "orvo.framework.db.Info.getPropertiesByClassPathForFlash"}));
}

TEST_F(DaoTest, TheRegistryFindsADaoByItsEntityClassPathAndLoadsIt) {
  // Compares the shared pointers, so the registry has to return the very same DAO and not an equal
  // one.
  EXPECT_EQ(Dao::getDaoByDaoAbleClassPath(Pupil::kClassPath), Pupil::dao());
  EXPECT_FALSE(Dao::getDaoByDaoAbleClassPath(u"orvo.test.Nobody"));
  Reply found, none, fields;
  // Unlike the plain lookup above, this variant hands over the DAO only after its metadata is
  // loaded, as the inited check below shows.
  Dao::getDaoByDaoAbleClassPath2(Pupil::kClassPath, found.callback());
  ASSERT_TRUE(s.wait(found));
  EXPECT_EQ(found.value().as<Dao>(), Pupil::dao());
  EXPECT_TRUE(Pupil::dao()->inited());
  Dao::getDaoByDaoAbleClassPath2(u"orvo.test.Nobody", none.callback());
  // There is no wait: for an unknown path there is nothing to load, so the callback has already
  // run with null.
  ASSERT_TRUE(none.arrived());
  EXPECT_TRUE(none.value().isNull());
  // Info's class is found by its path; its statics bring its DAO.
  Dao::loadStorePropertiesByDaoAbleClassPath(Info::kClassPath, fields.callback());
  ASSERT_TRUE(s.wait(fields));
  EXPECT_EQ(fields.value().as<ArrayList>()->length(), 7);
}

// Covers a batch in which no record differs from its map, where the DAO must answer without a
// request.
TEST_F(DaoTest, RecordBatchesWithoutChangesSendNothing) {
  Reply load;
  Pupil::dao()->get(Value(1), load.callback());
  ASSERT_TRUE(s.wait(load));
  // Built by position: name, age, score, tags and org_id, then the id 5, then the two joined
  // values. No such row has to exist, because nothing is sent.
  auto record =
      Pupil::dao()->getDaoAble(Value(Array::of({Value(u"甲"), Value(1), Value(0), Value::null(),
                                                Value(u"1"), Value(5), Value(u""), Value(u"")})));
  ASSERT_TRUE(record);
  s.recorder.clear();
  Reply none;
  // The two arrays belong together by position: the first map applies to the first record. Its
  // name equals the stored one, so nothing is left to update.
  Pupil::dao()->updateDaoAbles(Value(Array::of({Value(record)})),
                               Value(Array::of({Value(Record::make({{u"name", Value(u"甲")}}))})),
                               none.callback());
  ASSERT_TRUE(none.arrived());
  // Null is also the answer of a batch whose rows were all stored, so a caller sees no failure
  // here.
  EXPECT_TRUE(none.value().isNull());
  EXPECT_TRUE(s.recorder.calls().empty());
}

// A new record's map as the screens send it.
Value pupilMap(const char16_t* name, int age) {
  // The key order matters, because the add test compares the recorded arguments as text. org_id is
  // given as text, as the entity describes it.
  return Value(Record::make({{u"name", Value(name)},
                             {u"age", Value(age)},
                             {u"score", Value(1.5)},
                             {u"tags", Value(ArrayList::make(Value(Array::of({u"a", u"b"}))))},
                             {u"org_id", Value(u"1")}}));
}

// Adds through the DAO and not directly to the table, so the metadata is loaded afterwards.
// Returns null when no reply comes or when the answer is no Pupil; callers must assert the result.
std::shared_ptr<Pupil> added(DaoServer& s, const char16_t* name, int age) {
  Reply r;
  Pupil::dao()->add(pupilMap(name, age), r.callback());
  if (!s.wait(r)) return nullptr;
  return r.value().as<Pupil>();
}

// Follows one pupil through add, get, gets and the unique read, checking both the request that
// goes out and the record that comes back.
TEST_F(DaoTest, AddGetsAndUniqueReadsSendTheGenericCallsAndReadBackTheRows) {
  const auto ming = added(s, u"小明", 7);
  ASSERT_TRUE(ming);
  EXPECT_GT(ming->auid(), 0);
  EXPECT_EQ(ming->name(), u"小明");
  // Neither org_name nor label was sent. Both come from the server's answer, so the add returns a
  // complete record and not just the id.
  EXPECT_EQ(ming->org_name(), u"演示培训学校");
  EXPECT_EQ(ming->label(), u"小明(7)");
  // rows() joins the columns of a row with |, and the tags list is stored as JSON text.
  EXPECT_EQ(s.rows("SELECT org_id, name, age, score, tags FROM test_pupils", 5),
            (std::vector<std::string>{"1|小明|7|1.5|[\"a\",\"b\"]"}));
  const std::string id = std::to_string(ming->auid());
  // Looks only at the last call, because the metadata requests of this first call come before it.
  EXPECT_EQ(s.recorder.callsWithArguments().back(),
            "orvo.framework.db.Dao.addReturnData [\"orvo.test.Pupil\",{\"name\":\"小明\",\"age\":7,"
            "\"score\":1.5,\"tags\":[\"a\",\"b\"],\"org_id\":\"1\"}]");

  s.recorder.clear();
  Reply one;
  Pupil::dao()->get(Value(ming->auid()), one.callback());
  ASSERT_TRUE(s.wait(one));
  auto got = one.value().as<Pupil>();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->label(), u"小明(7)");
  // The list went out as JSON and has to come back as an ArrayList, not as the text in the column.
  EXPECT_EQ(got->getProperty(u"tags").as<ArrayList>()->getItemAt(1).toString(), u"b");

  // A missing id in the middle stands as null, whatever removeNull says.
  const auto hong = added(s, u"小红", 6);
  ASSERT_TRUE(hong);
  s.recorder.clear();
  Reply many;
  // The id 9999 does not exist and stands between two that do, so a dropped or shifted entry would
  // show in the positions checked below.
  Pupil::dao()->gets(Value(ArrayList::make(Value(
                         Array::of({Value(ming->auid()), Value(9999), Value(hong->auid())})))),
                     many.callback(), false);
  ASSERT_TRUE(s.wait(many));
  const auto list = many.value().as<ArrayList>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->length(), 3);
  EXPECT_EQ(list->getItemAt(0).as<Pupil>()->name(), u"小明");
  EXPECT_TRUE(list->getItemAt(1).isNull());
  EXPECT_EQ(list->getItemAt(2).as<Pupil>()->name(), u"小红");
  // All ids travel in a single request, as a list in the place where get sends one id, followed by
  // the flag.
  EXPECT_EQ(s.recorder.callsWithArguments().back(),
            "orvo.framework.db.Dao.getForFlash [\"orvo.test.Pupil\",[" + id + ",9999," +
                std::to_string(hong->auid()) + "],false]");

  // Nothing goes out for a null list.
  s.recorder.clear();
  Reply none;
  Pupil::dao()->gets(Value::null(), none.callback());
  // The empty list is there at once, so callers get a list to work with even for null input.
  ASSERT_TRUE(none.arrived());
  EXPECT_EQ(none.value().as<ArrayList>()->length(), 0);
  EXPECT_TRUE(s.recorder.calls().empty());

  Reply unique;
  // The key value "1" is text while the column is an integer, and the row is found all the same.
  Pupil::dao()->getUnique_Array(u"index", Value(Array::of({u"1", u"小红"})), unique.callback());
  ASSERT_TRUE(s.wait(unique));
  ASSERT_TRUE(unique.value().as<Pupil>());
  EXPECT_EQ(unique.value().as<Pupil>()->auid(), hong->auid());
  Reply nobody;
  Pupil::dao()->getUnique_Array(u"index", Value(Array::of({u"1", u"小刚"})), nobody.callback());
  ASSERT_TRUE(s.wait(nobody));
  EXPECT_TRUE(nobody.value().isNull());
  EXPECT_EQ(
      s.recorder.callsWithArguments().back(),
      "orvo.framework.db.Dao.getUniqueForFlash [\"orvo.test.Pupil\",\"index\",[\"1\",\"小刚\"]]");
}

// Updates change the caller's own maps. A batch calls back with null when each row was stored, and
// otherwise with one boolean per row.
TEST_F(DaoTest, UpdatesMergeTheStoredFieldsAndReportTheRowsThatWereNotStored) {
  const auto ming = added(s, u"小明", 7);
  const auto hong = added(s, u"小红", 6);
  ASSERT_TRUE(ming && hong);

  // One record: the answered stored fields come back into the caller's map.
  const Value change = Value(Record::make({{u"age", Value(u"8")}, {u"org_name", Value(u"改名")}}));
  Reply one;
  Pupil::dao()->update(Value(ming->auid()), change, one.callback());
  ASSERT_TRUE(s.wait(one));
  EXPECT_TRUE(one.value().asBool());
  EXPECT_EQ(change.get(u"age").toInt32(), 8);
  // The map held no name and no auid before, so both come from the answered record.
  EXPECT_EQ(change.get(u"name").toString(), u"小明");
  EXPECT_EQ(change.get(u"auid").toInt32(), ming->auid());
  // A joined field is no column: it was ignored.
  EXPECT_EQ(s.rows("SELECT name, age FROM test_pupils ORDER BY auid", 2),
            (std::vector<std::string>{"小明|8", "小红|6"}));

  // A missing id in the middle: only the rows that exist change.
  auto rows = ArrayList::make();
  // Each row carries its own auid, which tells the server what record it is for; a single update
  // passes the id separately.
  rows->addItem(Value(Record::make({{u"auid", Value(ming->auid())}, {u"age", Value(9)}})));
  rows->addItem(Value(Record::make({{u"auid", Value(9999)}, {u"age", Value(1)}})));
  rows->addItem(Value(Record::make({{u"auid", Value(hong->auid())}, {u"age", Value(5)}})));
  Reply batch;
  Pupil::dao()->updates(Value(rows), batch.callback());
  ASSERT_TRUE(s.wait(batch));
  const auto results = batch.value().as<ArrayList>();
  ASSERT_TRUE(results);
  // The flags stand in the order of the rows sent, so the false in the middle belongs to 9999. The
  // other two rows are stored despite it.
  EXPECT_EQ(results->join(u","), u"true,false,true");
  EXPECT_EQ(rows->getItemAt(0).get(u"name").toString(), u"小明");
  // Only stored rows are merged. The map of the missing record gets no name, which lets a caller
  // keep its input for another try.
  EXPECT_TRUE(rows->getItemAt(1).get(u"name").isUndefined());
  EXPECT_EQ(s.rows("SELECT name, age FROM test_pupils ORDER BY auid", 2),
            (std::vector<std::string>{"小明|9", "小红|5"}));

  // Every row stored: null.
  auto both = ArrayList::make();
  both->addItem(Value(Record::make({{u"auid", Value(ming->auid())}, {u"score", Value(2)}})));
  Reply all;
  Pupil::dao()->updates(Value(both), all.callback());
  ASSERT_TRUE(s.wait(all));
  // Null means success here, unlike the next block, where the server's null means that nothing was
  // stored.
  EXPECT_TRUE(all.value().isNull());

  // A batch answered null as a whole: every row failed.
  Reply nothing;
  // DaoServer answers this batch with null instead of a list. The DAO turns that into one false
  // for each of the two rows sent.
  Tutor::dao()->updates(
      Value(ArrayList::make(Value(Array::of({Value(Record::make({{u"auid", Value(1)}})),
                                             Value(Record::make({{u"auid", Value(2)}}))})))),
      nothing.callback());
  ASSERT_TRUE(s.wait(nothing));
  ASSERT_TRUE(nothing.value().as<ArrayList>());
  EXPECT_EQ(nothing.value().as<ArrayList>()->join(u","), u"false,false");

  // No record of that id: false, the caller's map as it was.
  const Value lost = Value(Record::make({{u"age", Value(3)}}));
  Reply missing;
  Pupil::dao()->update(Value(9999), lost, missing.callback());
  ASSERT_TRUE(s.wait(missing));
  EXPECT_FALSE(missing.value().asBool());
  // Still only the age that was passed in, so a failed update leaves nothing behind in the map.
  EXPECT_EQ(lost.asRecord()->size(), 1u);
}

// A delete by list is all or nothing. The counts go from 3 to 3 after the failed list, and to 0
// once two and then one record are deleted.
TEST_F(DaoTest, DeletesAnswerWhetherEveryNamedRecordWentAndARecordMarksItselfDeleted) {
  const auto ming = added(s, u"小明", 7);
  const auto hong = added(s, u"小红", 6);
  const auto gang = added(s, u"小刚", 5);
  ASSERT_TRUE(ming && hong && gang);

  // A list naming a missing record deletes nothing.
  Reply partly;
  // The first id exists and would be deletable by itself, so the count of 3 below shows that it
  // was spared because of the second.
  Pupil::dao()->dels(Value(ArrayList::make(Value(Array::of({Value(ming->auid()), Value(9999)})))),
                     partly.callback());
  ASSERT_TRUE(s.wait(partly));
  EXPECT_FALSE(partly.value().asBool());
  EXPECT_EQ(s.rows("SELECT COUNT(*) FROM test_pupils", 1), (std::vector<std::string>{"3"}));

  Reply two;
  Pupil::dao()->dels(
      Value(ArrayList::make(Value(Array::of({Value(ming->auid()), Value(hong->auid())})))),
      two.callback());
  ASSERT_TRUE(s.wait(two));
  EXPECT_TRUE(two.value().asBool());
  EXPECT_EQ(s.recorder.callsWithArguments().back(),
            "orvo.framework.db.Dao.delete [\"orvo.test.Pupil\",[" + std::to_string(ming->auid()) +
                "," + std::to_string(hong->auid()) + "]]");

  Reply own;
  // The record deletes itself through its own DAO and needs no id from the caller.
  gang->del(own.callback());
  ASSERT_TRUE(s.wait(own));
  EXPECT_TRUE(own.value().asBool());
  // An id of 0 marks the record as deleted while the object itself lives on. It is set after the
  // server has confirmed, so hold no copy of the id past this point.
  EXPECT_EQ(gang->auid(), 0);
  EXPECT_EQ(s.rows("SELECT COUNT(*) FROM test_pupils", 1), (std::vector<std::string>{"0"}));

  Reply again;
  // This id went with the list above. Deleting it again is no error, just false.
  Pupil::dao()->del(Value(hong->auid()), again.callback());
  ASSERT_TRUE(s.wait(again));
  EXPECT_FALSE(again.value().asBool());
}

// An update through the record compares the map with the record's values first and removes what
// need not be sent. Unlike the DAO's update, it calls the entity's own class and refreshes the
// record.
TEST_F(DaoTest, ARecordStoresOnlyItsChangedFieldsThroughItsOwnClass) {
  const auto ming = added(s, u"小明", 7);
  ASSERT_TRUE(ming);
  s.recorder.clear();

  // Equal values ("7" for 7) and names the entity lacks go before anything is sent.
  const Value same = Value(Record::make({{u"age", Value(u"7")}, {u"password", Value(u"x")}}));
  Reply unchanged;
  ming->update(same, unchanged.callback());
  ASSERT_TRUE(unchanged.arrived());
  // An update with nothing left to store counts as a success, and the caller's map ends up empty.
  EXPECT_TRUE(unchanged.value().asBool());
  EXPECT_TRUE(same.asRecord()->empty());
  EXPECT_TRUE(s.recorder.calls().empty());

  // Only the name really changes. The age equals the stored one and is dropped, while auid stays
  // although it is equal too, because the server needs it to find the row.
  const Value change = Value(Record::make(
      {{u"name", Value(u"小明明")}, {u"age", Value(7)}, {u"auid", Value(ming->auid())}}));
  Reply changed;
  ming->update(change, changed.callback());
  ASSERT_TRUE(s.wait(changed));
  EXPECT_TRUE(changed.value().asBool());
  EXPECT_EQ(change.asRecord()->keys(), (std::vector<std::u16string>{u"name", u"auid"}));
  // The request carries no class path argument, since it goes to the entity's own class and not to
  // the generic Dao.
  EXPECT_EQ(
      s.recorder.callsWithArguments(),
      (std::vector<std::string>{"orvo.test.Pupil.updateReturnData [{\"name\":\"小明明\",\"auid\":" +
                                std::to_string(ming->auid()) + "}]"}));
  EXPECT_EQ(ming->name(), u"小明明");
  // The record takes over the joined values of the answer as well; otherwise the label would still
  // show the old name.
  EXPECT_EQ(ming->label(), u"小明明(7)");
  EXPECT_EQ(s.rows("SELECT name FROM test_pupils", 1), (std::vector<std::string>{"小明明"}));
}

}  // namespace
}  // namespace orvo::framework::db::test
