/*
 * Scans the name and value pairs of the calling thread's /proc file for two counters and throws
 * unless both turn up.
 */
#include "testing/x11/ThreadWrites.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace ui::x11::testing {

WriteCount ThreadWrites() {
  std::ifstream io("/proc/thread-self/io");
  WriteCount count;
  // Separate flags, since a count of zero is a valid reading.
  bool calls = false, bytes = false;
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "syscw:") {
      count.calls = value;
      calls = true;
    } else if (name == "wchar:") {
      count.bytes = value;
      bytes = true;
    }
  }
  if (!calls || !bytes) throw std::runtime_error("no write counts in /proc/thread-self/io");
  return count;
}

}  // namespace ui::x11::testing
