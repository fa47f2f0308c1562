// The write system calls that the calling thread has made and the bytes they wrote, as the
// kernel counts them, so that a test can count a program's writes to its display connection.
#pragma once

#include <cstdint>

namespace ui::x11::testing {

struct WriteCount {
  std::uint64_t calls = 0;  // write, writev and the like, each once however much it wrote
  std::uint64_t bytes = 0;
};

// Reads /proc/thread-self/io. Throws std::runtime_error where the kernel keeps no such count.
WriteCount ThreadWrites();

// Whether the count holds the program's own writes only. The sanitizers' runtime writes to a pipe
// of its own to probe memory (UndefinedBehaviorSanitizer on a miss of its type cache, say), on
// whichever thread it checks, so in a build with them the count says nothing exact.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kThreadWritesExact = false;
#else
constexpr bool kThreadWritesExact = true;
#endif

}  // namespace ui::x11::testing
