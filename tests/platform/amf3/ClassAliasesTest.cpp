#include "platform/amf3/ClassAliases.h"

#include <gtest/gtest.h>

using orvo::platform::amf3::ClassAliases;

namespace {

TEST(ClassAliases, MapsWireNamesAndClassPathsBothWays) {
  ClassAliases aliases;
  EXPECT_EQ(aliases.classPathFor(u"flex.messaging.io.ArrayCollection"), u"");
  aliases.registerClassAlias(u"flex.messaging.io.ArrayCollection", u"orvo.framework.ArrayList");
  EXPECT_EQ(aliases.classPathFor(u"flex.messaging.io.ArrayCollection"),
            u"orvo.framework.ArrayList");
  EXPECT_EQ(aliases.wireNameFor(u"orvo.framework.ArrayList"), u"flex.messaging.io.ArrayCollection");

  // A wire name registered again moves to the new class; the old class loses its name.
  aliases.registerClassAlias(u"flex.messaging.io.ArrayCollection", u"orvo.other.List");
  EXPECT_EQ(aliases.classPathFor(u"flex.messaging.io.ArrayCollection"), u"orvo.other.List");
  EXPECT_EQ(aliases.wireNameFor(u"orvo.framework.ArrayList"), u"");

  // A class under a second wire name reads under both and goes out under the latest.
  aliases.registerClassAlias(u"legacy.List", u"orvo.other.List");
  EXPECT_EQ(aliases.classPathFor(u"flex.messaging.io.ArrayCollection"), u"orvo.other.List");
  EXPECT_EQ(aliases.wireNameFor(u"orvo.other.List"), u"legacy.List");

  aliases.removeClassAlias(u"legacy.List");
  EXPECT_EQ(aliases.classPathFor(u"legacy.List"), u"");
  EXPECT_EQ(aliases.wireNameFor(u"orvo.other.List"), u"");
  EXPECT_EQ(aliases.classPathFor(u"flex.messaging.io.ArrayCollection"), u"orvo.other.List");
}

}  // namespace
