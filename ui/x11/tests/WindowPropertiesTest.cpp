// The properties a new window carries for the window manager, read back with Xlib.
#include <unistd.h>

#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

// The Motif hint bits the window asks for: move, minimize and close; border, title, menu and
// minimize button.
constexpr long kFunctionsAndDecorations = 1 | 2;
// These bits belong to the second item of the Motif property, and those on the next line to the
// third, so one number means different things: 8 is minimize here and title there. Resize (2) and
// maximize (16) stay out, which leaves 4 | 8 | 32 = 44.
constexpr long kMove = 4, kMinimize = 8, kClose = 32;
// Decorations, the third item: 2 | 8 | 16 | 32 = 58, without the resize handles (4) and the
// maximize button (64).
constexpr long kBorder = 2, kTitle = 8, kMenu = 16, kMinimizeButton = 32;

using WindowPropertiesTest = X11Test;

TEST_F(WindowPropertiesTest, TitleAndClassNameTheWindow) {
  // The second title mixes Japanese and German letters, so it passes only if no character is lost
  // on the way into either title property.
  for (const std::string title : {"Sample window", "テスト — Größe"}) {
    WindowSpec request = SampleRequest();
    request.title = title;
    auto window = platform->CreateWindow(request);
    Display* display = XDisplayOf(*window);
    const Window id = XWindowOf(*window);

    EXPECT_EQ(StringProperty(display, id, "_NET_WM_NAME"), title);
    XTextProperty name{};
    ASSERT_TRUE(XGetWMName(display, id, &name));
    char** list = nullptr;
    int count = 0;
    // A positive result would count characters that could not be converted, so asking for Success
    // also rules out a title with substitutes in it.
    ASSERT_EQ(Xutf8TextPropertyToTextList(display, &name, &list, &count), Success);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(list[0]), title);
    // The list and the property's bytes are separate allocations, each with its own release call.
    XFreeStringList(list);
    XFree(name.value);

    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(display, id, &hint));
    // The instance name is the class name "SampleApp" in lower case. Xlib allocates the two
    // strings separately, hence the two XFree calls below.
    EXPECT_STREQ(hint.res_name, "sampleapp");
    EXPECT_STREQ(hint.res_class, "SampleApp");
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
}

TEST_F(WindowPropertiesTest, FixedSizeSetsEqualMinMaxAndMotifHints) {
  for (const bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed size" : "resizable");
    WindowSpec request = SampleRequest();
    request.fixedSize = fixed;
    auto window = platform->CreateWindow(request);
    Display* display = XDisplayOf(*window);
    const Window id = XWindowOf(*window);

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, id, &hints, &supplied));
    // Both flags must be there. They tell a window manager that the position was chosen, so that
    // it does not place the window itself.
    EXPECT_EQ(hints.flags & (PPosition | USPosition), PPosition | USPosition);
    // A resizable window must lack both limits, not merely carry different ones, so the flags are
    // compared with fixed in both rounds.
    EXPECT_EQ((hints.flags & PMinSize) != 0, fixed);
    EXPECT_EQ((hints.flags & PMaxSize) != 0, fixed);
    const std::vector<long> motif = LongsProperty(display, id, "_MOTIF_WM_HINTS");
    if (fixed) {
      EXPECT_EQ(hints.min_width, request.bounds.width);
      EXPECT_EQ(hints.max_width, request.bounds.width);
      EXPECT_EQ(hints.min_height, request.bounds.height);
      EXPECT_EQ(hints.max_height, request.bounds.height);
      // Stops the test before motif[2] could be read past the end of a shorter property. The items
      // are flags, functions and decorations, in that order.
      ASSERT_GE(motif.size(), 3u);
      EXPECT_EQ(motif[0], kFunctionsAndDecorations);
      EXPECT_EQ(motif[1], kMove | kMinimize | kClose);
      EXPECT_EQ(motif[2], kBorder | kTitle | kMenu | kMinimizeButton);
    } else {
      // LongsProperty returns nothing for a missing property: a resizable window leaves its frame
      // to the window manager's defaults.
      EXPECT_TRUE(motif.empty());
    }
  }
}

TEST_F(WindowPropertiesTest, ProtocolsAndProcessId) {
  auto window = platform->CreateWindow(SampleRequest());
  Display* display = XDisplayOf(*window);
  const Window id = XWindowOf(*window);

  Atom* protocols = nullptr;
  int count = 0;
  ASSERT_TRUE(XGetWMProtocols(display, id, &protocols, &count));
  // Copied first, because the array belongs to Xlib and is gone after XFree.
  const std::vector<Atom> list(protocols, protocols + count);
  XFree(protocols);
  // The whole list is compared, so announcing a further protocol fails here too.
  EXPECT_EQ(list, std::vector<Atom>{XInternAtom(display, "WM_DELETE_WINDOW", False)});

  EXPECT_EQ(LongsProperty(display, id, "_NET_WM_PID"), std::vector<long>{getpid()});
  // The host name differs between machines, so only its presence is checked.
  EXPECT_FALSE(StringProperty(display, id, "WM_CLIENT_MACHINE").empty());
}

// Every size of the icon, each as width, height and pixels, is there before the window is
// mapped, so the window manager finds it when it first frames the window.
TEST_F(WindowPropertiesTest, IconSizesAreSetBeforeTheWindowIsMapped) {
  // The two icons differ in shape, 2 by 1 and 1 by 2, so swapping width and height would show.
  // Their pixels include values with the top bit set, which arrive sign-extended.
  const std::uint32_t twoByOne[] = {0xff102030, 0x80405060};
  const std::uint32_t oneByTwo[] = {0x00000000, 0xffffffff};
  WindowSpec request = SampleRequest();
  request.icons = {{2, 1, twoByOne}, {1, 2, oneByTwo}};
  auto window = platform->CreateWindow(request);
  // Xlib hands out the 32-bit items in longs, sign-extended: only the low 32 bits count.
  std::vector<std::uint32_t> items;
  // With 64-bit longs, 0xff102030 arrives as 0xffffffffff102030, and the cast brings back
  // 0xff102030.
  for (long item : LongsProperty(XDisplayOf(*window), XWindowOf(*window), "_NET_WM_ICON"))
    items.push_back(static_cast<std::uint32_t>(item));
  // Two icons of two header items and two pixels each make 8 items, well within the 64 that
  // LongsProperty reads.
  const std::vector<std::uint32_t> expected{2, 1, 0xff102030, 0x80405060,
                                            1, 2, 0x00000000, 0xffffffff};
  EXPECT_EQ(items, expected);

  // A request without icons must leave the property out altogether.
  auto plain = platform->CreateWindow(SampleRequest());
  EXPECT_TRUE(LongsProperty(XDisplayOf(*plain), XWindowOf(*plain), "_NET_WM_ICON").empty());
}

TEST_F(WindowPropertiesTest, ShownAtItsPositionWithItsClientSize) {
  const WindowSpec request = SampleRequest();
  auto window = ShowWindow(request);
  Display* display = XDisplayOf(*window);
  Window root = None, child = None;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  // The x and y from this call are relative to the parent window. Only the size and the root are
  // used, and the translation below overwrites both coordinates.
  ASSERT_TRUE(
      XGetGeometry(display, XWindowOf(*window), &root, &x, &y, &width, &height, &border, &depth));
  EXPECT_EQ(static_cast<int>(width), request.bounds.width);
  EXPECT_EQ(static_cast<int>(height), request.bounds.height);
  // No window manager runs under the test server, so nothing moves the window.
  ASSERT_TRUE(XTranslateCoordinates(display, XWindowOf(*window), root, 0, 0, &x, &y, &child));
  // The window's own corner 0, 0, translated to the root, must be the requested 40, 30.
  EXPECT_EQ(x, request.bounds.left);
  EXPECT_EQ(y, request.bounds.top);
}

}  // namespace
}  // namespace ui::x11::testing
