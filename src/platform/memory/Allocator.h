#pragma once

namespace orvo::platform::memory {

// How a program's allocator treats what is freed.
class Allocator {
 public:
  // Has the allocator keep what is freed for reuse instead of handing it back to the system
  // at each free, from the start: the limits it would otherwise reach only after a large
  // block has come and gone. A long reply's buffers and values then reuse pages already
  // mapped rather than taking fresh ones (each a page fault) every time; what is kept goes
  // back when the program asks for it (malloc_trim), as the app does on request and the
  // server does once its last client has gone. Called first thing by a program.
  static void keepFreedMemory();
};

}  // namespace orvo::platform::memory
