#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  // Dates and collation are pinned for every test, whatever the caller's environment.
  setenv("TZ", "Asia/Shanghai", 1);
  setenv("LANG", "zh_CN.UTF-8", 1);
  tzset();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
