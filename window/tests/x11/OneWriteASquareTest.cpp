// How often a run writes to the display: the program's connection goes through a relay without
// delay, which counts the bytes the program sends the X server, and the kernel counts the write
// system calls of the thread that runs it. Each square's two repaints, the grid and the index
// line, go out in one write.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "testing/x11/ThreadWrites.h"
#include "window/tests/x11/FormOverARelay.h"

namespace {

using ui::x11::testing::ThreadWrites;
using ui::x11::testing::WriteCount;

class OneWriteASquare : public FormOverARelay {
 protected:
  OneWriteASquare() : FormOverARelay(std::chrono::microseconds(0)) {}
};

TEST_F(OneWriteASquare, ARunWritesToTheDisplayOnceASquare) {
  if (!ui::x11::testing::kThreadWritesExact) {
    GTEST_SKIP() << "the sanitizers' own writes are counted too";
  }
  // The Start command as the button runs it.
  const WriteCount before = ThreadWrites();
  const std::uint64_t bytesBefore = relay.ClientBytes();
  Form1->Button1Click(&Form1->Button1);
  const WriteCount after = ThreadWrites();
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");

  // The run waited for the server before its end, so the relay has read all it was sent.
  EXPECT_EQ(after.bytes - before.bytes, relay.ClientBytes() - bytesBefore)
      << "every byte the run wrote went to the display";
  const std::uint64_t writes = after.calls - before.calls;
  RecordProperty("writes", static_cast<int>(writes));
  // The two captions, 880 squares, and the wait for the server at the end; 1,763 when each of
  // the 1,762 repaints went out on its own.
  EXPECT_LE(writes, 880u + 4u) << "writes to the display during one run";
  // Nor do squares wait for one another: each one goes out as its step ends.
  EXPECT_GE(writes, 880u) << "writes to the display during one run";
}

}  // namespace
