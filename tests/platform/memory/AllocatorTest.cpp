#include "platform/memory/Allocator.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace orvo::platform::memory {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The page faults of taking an 8 MiB block and writing all of it.
long faultsOfAFreshBlock() {
  constexpr size_t kBytes = size_t{8} << 20;
  const long before = minorFaults();
  auto* block = static_cast<char*>(std::malloc(kBytes));
  if (!block) return -1;
  std::memset(block, 1, kBytes);
  // The block is used, so that the compiler cannot drop the writes along with it.
  asm volatile("" : : "r"(block) : "memory");
  const long faults = minorFaults() - before;
  std::free(block);
  return faults;
}

// Runs check in a child process, as the allocator's settings are the whole process's; answers
// the child's exit code.
template <class Check>
int inChild(Check check) {
  const pid_t child = fork();
  if (child == 0) _exit(check());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(Allocator, AFreedLargeBlockIsReusedWithoutFreshPagesUntilTheProgramTrims) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
  // 8 MiB is 2,048 pages: a block written afresh faults on nearly every one of them.
  constexpr long kFresh = 1000;
  constexpr long kReused = 100;
  // By default the allocator hands a block this large back at once (and only later learns to
  // keep such blocks).
  EXPECT_EQ(inChild([] {
              faultsOfAFreshBlock();
              return faultsOfAFreshBlock() > kFresh ? 0 : 1;
            }),
            0);
  EXPECT_EQ(inChild([] {
              Allocator::keepFreedMemory();
              faultsOfAFreshBlock();
              if (faultsOfAFreshBlock() > kReused) return 1;
              // Asked to, it gives the pages back, and the next block is fresh again.
              malloc_trim(0);
              return faultsOfAFreshBlock() > kFresh ? 0 : 2;
            }),
            0);
}

}  // namespace
}  // namespace orvo::platform::memory
