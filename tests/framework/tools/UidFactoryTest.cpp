/*
 * Checks that a UidFactory counts up from 2, separately for each instance.
 */
#include "framework/tools/UidFactory.h"

#include <gtest/gtest.h>

using orvo::framework::tools::UidFactory;

namespace {

// Holds only if nothing else in the process has drawn from globa before.
TEST(UidFactory, SharedInstanceStartsAtTwo) {
  EXPECT_EQ(UidFactory::globa.auid(), 2);
  EXPECT_EQ(UidFactory::globa.auid(), 3);
  EXPECT_EQ(UidFactory::globa.auid(), 4);
}

TEST(UidFactory, EachInstanceCountsOnItsOwn) {
  UidFactory a, b;
  EXPECT_EQ(a.auid(), 2);
  EXPECT_EQ(a.auid(), 3);
  EXPECT_EQ(b.auid(), 2);
}

}  // namespace
