#include "platform/memory/Allocator.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

constexpr long kMiB = 1 << 20;

// What the process holds in memory, in bytes.
long resident() {
  long pages = 0, residentPages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &residentPages);
  std::fclose(statm);
  return read == 2 ? residentPages * sysconf(_SC_PAGESIZE) : -1;
}

// Takes an 8 MiB block, writes all of it and frees it; answers how much more the process
// holds afterwards than before.
long keptAfterABlock() {
  constexpr size_t kBytes = size_t{8} << 20;
  const long before = resident();
  auto* block = static_cast<char*>(std::malloc(kBytes));
  if (!block) return -1;
  std::memset(block, 1, kBytes);
  // The block is used, so that the compiler cannot drop the writes along with it.
  asm volatile("" : : "r"(block) : "memory");
  std::free(block);
  return resident() - before;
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

TEST(Allocator, AFreedLargeBlockStaysForReuseUntilTheProgramTrims) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
  // By default the allocator hands a block this large back at once.
  EXPECT_EQ(inChild([] { return keptAfterABlock() < 2 * kMiB ? 0 : 1; }), 0);
  EXPECT_EQ(inChild([] {
              Allocator::keepFreedMemory();
              const long before = resident();
              if (keptAfterABlock() < 7 * kMiB) return 1;
              // Asked to, it gives the pages back.
              malloc_trim(0);
              return resident() - before < 2 * kMiB ? 0 : 2;
            }),
            0);
}

}  // namespace
}  // namespace orvo::platform::memory
