// The metadata the server describes the five entities with, as their DAOs load it.
#include <gtest/gtest.h>

#include "CourseServer.h"
#include "backstage/course/Classroom.h"
#include "backstage/course/Clazz.h"
#include "backstage/course/Course.h"
#include "backstage/course/CoursePlan.h"
#include "backstage/course/SignUp.h"
#include "framework/db/CacheAllDao.h"
#include "framework/db/IndexInfo.h"
#include "framework/db/proprety/Property.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::plim::backstage::course::test {
namespace {

using platform::value::Value;

// Loads each entity's metadata from the server and compares it with the table below. The counts,
// the first and last names and the order of the properties are fixed here, so a field added to or
// moved in an entity needs its row changed too.
TEST(EntityInfo, TheFiveEntitiesListTheirStoredFieldsThenTheirJoinedOnes) {
  CourseServer s;
  struct Case {
    std::shared_ptr<framework::db::CacheAllDao> dao;
    int stored;
    int joined;
    const char16_t* firstStored;
    const char16_t* lastJoined;
    bool uniqueName;
  };
  // Stored and joined fields are counted apart: CoursePlan has 15 + 16, so its property list must
  // have 31 entries.
  const std::vector<Case> cases = {
      {CoursePlan::dao(), 15, 16, u"attend_time", u"teacher_name", false},
      {Course::dao(), 29, 6, u"type_id", u"typeName", false},
      {Clazz::dao(), 6, 2, u"name", u"org_name", true},
      {Classroom::dao(), 8, 2, u"name", u"creatorName", true},
      {SignUp::dao(), 18, 6, u"baby_id", u"organization_name", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::value::toUtf8(c.dao->daoAbleClassPath()));
    Reply loaded;
    // The fixture has unloaded the DAOs, so this call has to load the metadata. It must answer the
    // same DAO object that dao() returns, because the checks below read the metadata through
    // c.dao.
    framework::db::Dao::getDaoByDaoAbleClassPath2(c.dao->daoAbleClassPath(), loaded.callback());
    ASSERT_TRUE(s.wait(loaded));
    ASSERT_EQ(loaded.value().as<framework::db::Dao>(), c.dao);
    // numProprety counts the stored fields only, while allProperties holds the joined ones as
    // well.
    EXPECT_EQ(c.dao->numProprety(), c.stored);
    const auto& all = *c.dao->allProperties();
    ASSERT_EQ(static_cast<int>(all.size()), c.stored + c.joined);
    EXPECT_EQ(all.front()->name(), c.firstStored);
    EXPECT_EQ(all.back()->name(), c.lastJoined);
    // Stored first, in store order, then the joined ones, each a member of the record (the
    // stored ones are read by name; the sign-up's "tag" is read by no screen).
    const auto record = c.dao->getDaoAbleFromMap(Value(platform::value::Record::make()));
    ASSERT_TRUE(record);
    for (size_t i = 0; i < all.size(); ++i) {
      // Position alone decides what is expected: for Clazz, indices 0 to 5 are stored and 6 and 7
      // are joined.
      const bool stored = static_cast<int>(i) < c.stored;
      EXPECT_EQ(all[i]->store(), stored) << platform::value::toUtf8(all[i]->name());
      if (stored) {
        EXPECT_EQ(all[i]->storeIndex(), static_cast<int>(i));
      }
      EXPECT_TRUE(stored || record->hasMember(all[i]->name()))
          << platform::value::toUtf8(all[i]->name());
    }
    // Just the entities marked uniqueName have an index called "index", and the lookup gives null
    // for the others. Its properties come in a fixed order, org_id before name.
    const auto index = c.dao->getIndexInfoByName(u"index");
    EXPECT_EQ(index != nullptr, c.uniqueName);
    if (index) {
      ASSERT_EQ(index->propertyNum(), 2);
      EXPECT_EQ(index->properties()[0]->name(), u"org_id");
      EXPECT_EQ(index->properties()[1]->name(), u"name");
    }
  }
}

}  // namespace
}  // namespace orvo::plim::backstage::course::test
