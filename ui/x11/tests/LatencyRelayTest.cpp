// The latency relay of the tests and benchmarks: its exact count of the server's replies, from a
// made-up byte stream and from a real server; its delay; and the display number it takes and
// gives back.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "testing/x11/LatencyRelay.h"
#include "testing/x11/ServerStream.h"
#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

using namespace std::chrono_literals;

// Builds what a server sends, in either byte order. Every body is filled with ones, which read
// as reply headers where a parser loses its place.
class StreamWriter {
 public:
  explicit StreamWriter(bool bigEndian) : bigEndian_(bigEndian) {}

  void SetupAnswer(std::uint8_t status, std::uint16_t extraUnits) {
    std::vector<std::uint8_t> header(8, 0);
    header[0] = status;
    Put16(header, 6, extraUnits);
    Append(header, extraUnits);
  }
  // A reply, an error, an event or a generic event: type, then 32 bytes and the extra units.
  void Message(std::uint8_t type, std::uint32_t extraUnits = 0) {
    std::vector<std::uint8_t> header(32, 0);
    header[0] = type;
    if (extraUnits > 0) Put32(header, 4, extraUnits);
    Append(header, extraUnits);
  }
  std::vector<std::uint8_t> bytes;

 private:
  void Put16(std::vector<std::uint8_t>& to, std::size_t at, std::uint32_t value) {
    to[at + (bigEndian_ ? 1 : 0)] = static_cast<std::uint8_t>(value);
    to[at + (bigEndian_ ? 0 : 1)] = static_cast<std::uint8_t>(value >> 8);
  }
  void Put32(std::vector<std::uint8_t>& to, std::size_t at, std::uint32_t value) {
    Put16(to, at + (bigEndian_ ? 2 : 0), value & 0xffff);
    Put16(to, at + (bigEndian_ ? 0 : 2), value >> 16);
  }
  void Append(const std::vector<std::uint8_t>& header, std::uint32_t extraUnits) {
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), 4u * extraUnits, 1);
  }
  bool bigEndian_;
};

TEST(ServerStream, TellsRepliesErrorsAndEventsApartInEitherByteOrderAndAnyPieces) {
  for (const bool bigEndian : {false, true}) {
    StreamWriter server(bigEndian);
    server.SetupAnswer(1, 3);
    server.Message(1, 3);      // a reply with 12 more bytes
    server.Message(12);        // an event (Expose)
    server.Message(0);         // an error
    server.Message(1);         // a reply of 32 bytes
    server.Message(35, 2);     // a generic event with 8 more bytes
    server.Message(0x80 | 2);  // an event that a client sent
    server.Message(1, 70000);  // a reply longer than a 16-bit length could say
    server.Message(35 | 0x80, 1);
    server.Message(1, 1);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{31},
                                    std::size_t{32}, std::size_t{4096}, server.bytes.size()}) {
      ServerStream stream;
      stream.SetClientByteOrder(bigEndian ? 'B' : 'l');
      for (std::size_t at = 0; at < server.bytes.size(); at += piece) {
        stream.Feed(server.bytes.data() + at, std::min(piece, server.bytes.size() - at));
      }
      const auto& seen = stream.Messages();
      EXPECT_EQ(seen.replies, 4u) << "big endian " << bigEndian << ", pieces of " << piece;
      EXPECT_EQ(seen.errors, 1u) << "big endian " << bigEndian << ", pieces of " << piece;
      EXPECT_EQ(seen.events, 4u) << "big endian " << bigEndian << ", pieces of " << piece;
    }
  }
}

TEST(ServerStream, ARefusedConnectionHasNoMessages) {
  StreamWriter server(false);
  server.SetupAnswer(0, 5);  // failed, with its reason
  ServerStream stream;
  stream.SetClientByteOrder('l');
  stream.Feed(server.bytes.data(), server.bytes.size());
  EXPECT_EQ(stream.Messages().replies + stream.Messages().errors + stream.Messages().events, 0u);
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

TEST(LatencyRelay, CountsExactlyTheRepliesOfARealServer) {
  LatencyRelay relay(0us);
  Display* display = XOpenDisplay(relay.Display().c_str());
  ASSERT_NE(display, nullptr);
  std::uint64_t expected = relay.Replies();
  const Window root = DefaultRootWindow(display);

  XSync(display, False);
  EXPECT_EQ(relay.Replies(), expected += 1) << "a sync";

  char* names[] = {const_cast<char*>("VELTRUM_RELAY_A"), const_cast<char*>("VELTRUM_RELAY_B"),
                   const_cast<char*>("VELTRUM_RELAY_C")};
  Atom atoms[3];
  XInternAtoms(display, names, 3, False, atoms);
  EXPECT_EQ(relay.Replies(), expected += 3) << "three atoms in one batch";

  XImage* image = XGetImage(display, root, 0, 0, 200, 200, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  XDestroyImage(image);
  EXPECT_EQ(relay.Replies(), expected += 1) << "an image: one reply with a long body";

  const Window window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
  XSelectInput(display, window, StructureNotifyMask);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 32;
  XSendEvent(display, window, False, StructureNotifyMask, &event);
  XMapWindow(display, window);  // a MapNotify
  XSync(display, False);
  EXPECT_EQ(relay.Replies(), expected += 1) << "events are not replies";

  const XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
  XMapWindow(display, window + 1000);
  XSync(display, False);
  XSetErrorHandler(previous);
  EXPECT_EQ(relay.Replies(), expected += 1) << "errors are not replies";
  XCloseDisplay(display);
}

TEST(LatencyRelay, HoldsEachDirectionBackByItsDelay) {
  LatencyRelay relay(0us);
  Display* display = XOpenDisplay(relay.Display().c_str());
  ASSERT_NE(display, nullptr);
  relay.SetDelay(20ms);
  const auto begin = std::chrono::steady_clock::now();
  XSync(display, False);
  EXPECT_GE(std::chrono::steady_clock::now() - begin, 40ms) << "a round trip crosses it twice";
  XCloseDisplay(display);
}

TEST(LatencyRelay, TakesAFreeDisplayNumberAndGivesItBack) {
  std::string first;
  {
    LatencyRelay relay(0us);
    LatencyRelay other(0us);
    first = relay.Display();
    EXPECT_NE(other.Display(), first);
    struct stat info {};
    EXPECT_EQ(stat(("/tmp/.X11-unix/X" + first.substr(1)).c_str(), &info), 0);
    EXPECT_EQ(stat(("/tmp/.X" + first.substr(1) + "-lock").c_str(), &info), 0);
  }
  EXPECT_NE(access(("/tmp/.X11-unix/X" + first.substr(1)).c_str(), F_OK), 0);
  EXPECT_NE(access(("/tmp/.X" + first.substr(1) + "-lock").c_str(), F_OK), 0);
  EXPECT_EQ(XOpenDisplay(first.c_str()), nullptr) << "nothing listens there any more";
}

}  // namespace
}  // namespace ui::x11::testing
