#include "platform/net/CurlEasyPool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvo::platform::net;

TEST(CurlEasyPoolTest, AHandleComesBackResetAndOnlyAFewAreKept) {
  CurlEasyPool pool;
  CurlEasy first = pool.take();
  ASSERT_TRUE(first);
  CURL* handle = first.get();
  int owner = 0;
  curl_easy_setopt(handle, CURLOPT_PRIVATE, &owner);
  pool.give(std::move(first));
  EXPECT_EQ(pool.idleCount(), 1u);

  CurlEasy again = pool.take();
  EXPECT_EQ(again.get(), handle);
  EXPECT_EQ(pool.idleCount(), 0u);
  void* kept = &owner;
  curl_easy_getinfo(handle, CURLINFO_PRIVATE, &kept);
  EXPECT_EQ(kept, nullptr) << "the options of the last use are gone";

  std::vector<CurlEasy> many;
  many.push_back(std::move(again));
  while (many.size() < CurlEasyPool::kKept + 3) many.push_back(pool.take());
  for (CurlEasy& e : many) pool.give(std::move(e));
  pool.give(CurlEasy());
  EXPECT_EQ(pool.idleCount(), CurlEasyPool::kKept);  // the others were cleaned up
}
