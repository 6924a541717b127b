#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
  // Dates and collation are pinned for every test, whatever the caller's environment.
  setenv("TZ", "Asia/Shanghai", 1);
  setenv("LANG", "zh_CN.UTF-8", 1);
  tzset();
  // Every program gets folders and a server address of its own before any test (or any
  // setting) is read; they go when the program exits, also through exit().
  orvo::tests::TestEnvironment::setUp(argc > 0 ? std::filesystem::path(argv[0]).filename().string()
                                               : "tests");
  std::atexit([] { orvo::tests::TestEnvironment::tearDown(); });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
