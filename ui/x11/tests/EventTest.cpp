// X events reaching the program as ui::Event: keys, buttons, exposures, close requests, map
// state, broken grabs, a window destroyed by another client and the zero timeout. The events are
// sent through the platform's own connection and synchronised, so they are queued before
// WaitEvent looks.
#include <functional>

#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

class EventTest : public X11Test {
 protected:
  // The display and the id are read from the window, so it has to be shown before they are set.
  void SetUp() override {
    X11Test::SetUp();
    window = ShowWindow(SampleRequest());
    display = XDisplayOf(*window);
    id = XWindowOf(*window);
  }

  // Waits for an event of the given type and checks that it names this test's window. The checks
  // do not stop the test, since a fatal assertion cannot be used in a function that returns a
  // value; the caller goes on with whatever the event holds.
  Event Next(Event::Type type) {
    Event event;
    EXPECT_TRUE(WaitFor(event, [&](const Event& e) { return e.type == type; }));
    EXPECT_EQ(event.window, window.get());
    return event;
  }

  std::unique_ptr<NativeWindow> window;
  Display* display = nullptr;
  Window id = None;
};

TEST_F(EventTest, KeysMapToTheirKeyAndShiftAndCtrlState) {
  struct Case {
    KeySym keysym;
    unsigned state;
    Key key;
  };
  // Both Enter keys give the same Key. Letters show the limit of the mapping: A arrives with or
  // without Ctrl, while Ctrl+B has no Key of its own and arrives as Other, as F5 does.
  const Case cases[] = {
      {XK_Tab, 0, Key::Tab},
      {XK_Tab, ShiftMask, Key::Tab},
      {XK_Return, 0, Key::Enter},
      {XK_KP_Enter, 0, Key::Enter},
      {XK_space, 0, Key::Space},
      {XK_Escape, 0, Key::Escape},
      {XK_Left, 0, Key::Left},
      {XK_Right, ShiftMask, Key::Right},
      {XK_Up, 0, Key::Up},
      {XK_Down, 0, Key::Down},
      {XK_Home, 0, Key::Home},
      {XK_End, 0, Key::End},
      {XK_Prior, 0, Key::PageUp},
      {XK_Next, 0, Key::PageDown},
      {XK_a, 0, Key::A},
      {XK_F5, 0, Key::Other},
      {XK_c, ControlMask, Key::C},
      {XK_a, ControlMask, Key::A},
      {XK_b, ControlMask, Key::Other},
      {XK_Right, ControlMask | ShiftMask, Key::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(XKeysymToString(c.keysym));
    SendKey(display, id, c.keysym, true, c.state);
    // The release also ends the key's down state. Without it the second Tab case, which follows
    // the first directly, would count as a repeat.
    SendKey(display, id, c.keysym, false, c.state);
    const Event down = Next(Event::Type::KeyDown);
    EXPECT_EQ(down.key, c.key);
    EXPECT_EQ(down.shift, (c.state & ShiftMask) != 0);
    EXPECT_EQ(down.ctrl, (c.state & ControlMask) != 0);
    EXPECT_FALSE(down.repeat);
    EXPECT_EQ(Next(Event::Type::KeyUp).key, c.key);
  }
}

TEST_F(EventTest, PressOfAKeyAlreadyDownIsARepeat) {
  // The second round shows that a release resets the repeat state: its first press is again no
  // repeat.
  for (int round = 0; round < 2; ++round) {
    SendKey(display, id, XK_Up, true, 0);
    SendKey(display, id, XK_Up, true, 0);
    SendKey(display, id, XK_Up, true, 0);
    SendKey(display, id, XK_Up, false, 0);
    EXPECT_FALSE(Next(Event::Type::KeyDown).repeat);
    EXPECT_TRUE(Next(Event::Type::KeyDown).repeat);
    EXPECT_TRUE(Next(Event::Type::KeyDown).repeat);
    EXPECT_EQ(Next(Event::Type::KeyUp).key, Key::Up);
  }
}

TEST_F(EventTest, ButtonsOneToThreeArriveAndTheWheelDoesNot) {
  struct Case {
    unsigned button;
    MouseButton expected;
  };
  const Case cases[] = {{1, MouseButton::Left}, {2, MouseButton::Middle}, {3, MouseButton::Right}};
  for (const Case& c : cases) {
    // The position differs for each button (x is 6, 7 and 8), so an event left from an earlier
    // case cannot match.
    const Point at{5 + static_cast<int>(c.button), 7};
    SendButton(display, id, Button4, true, at);  // a wheel step is skipped
    SendButton(display, id, Button4, false, at);
    SendButton(display, id, c.button, true, at);
    SendButton(display, id, c.button, false, at);
    Event event;
    // Only exposures are passed over, as the server may send them at any time. A wheel step that
    // got through would be taken here and fail the button check below.
    ASSERT_TRUE(WaitFor(event, [](const Event& e) { return e.type != Event::Type::AreaExposed; }));
    EXPECT_EQ(event.type, Event::Type::MouseDown);
    EXPECT_EQ(event.button, c.expected);
    EXPECT_EQ(event.at.x, at.x);
    EXPECT_EQ(event.at.y, at.y);
    ASSERT_TRUE(WaitFor(event, [](const Event& e) { return e.type != Event::Type::AreaExposed; }));
    EXPECT_EQ(event.type, Event::Type::MouseUp);
    EXPECT_EQ(event.button, c.expected);
  }
}

TEST_F(EventTest, ExposeAndCloseReachTheirWindow) {
  const Rect area{3, 4, 50, 20};
  SendExpose(display, id, area);
  Event event;
  // Matched by area, so an exposure the server sends for another part of the window is not
  // mistaken for this one; the type is checked afterwards.
  ASSERT_TRUE(WaitFor(event, [&](const Event& e) { return e.area == area; }));
  EXPECT_EQ(event.type, Event::Type::AreaExposed);
  EXPECT_EQ(event.window, window.get());

  SendCloseRequest(display, id);
  Next(Event::Type::Close);
}

TEST_F(EventTest, ZeroTimeoutReturnsQueuedEventsThenFalse) {
  Event event;
  // The limit ends the test if events keep coming, rather than letting the loop run on.
  int drained = 0;
  while (platform->WaitEvent(event, 0)) ASSERT_LT(++drained, 100);
  SendExpose(display, id, {1, 2, 3, 4});
  ASSERT_TRUE(platform->WaitEvent(event, 0));
  EXPECT_EQ(event.area, (Rect{1, 2, 3, 4}));
  EXPECT_FALSE(platform->WaitEvent(event, 0));
}

TEST_F(EventTest, UnmappingClearsVisible) {
  // Unmapped directly through Xlib, not through the NativeWindow, so the window can learn of it
  // only from the server's event, which the drain handles.
  XUnmapWindow(display, id);
  SyncAndDrain(*window);
  EXPECT_FALSE(window->Visible());
  window->Show();
  SyncAndDrain(*window);
  EXPECT_TRUE(window->Visible());
}

// A crossing as the server reports it when a grab starts or ends elsewhere.
void SendCrossing(Display* display, Window window, int type, int mode) {
  // With an empty event mask XSendEvent delivers to the client that created the window, whatever
  // events that client selected.
  XEvent event{};
  event.xcrossing.type = type;
  event.xcrossing.display = display;
  event.xcrossing.window = window;
  event.xcrossing.root = DefaultRootWindow(display);
  event.xcrossing.mode = mode;
  event.xcrossing.detail = NotifyAncestor;
  event.xcrossing.same_screen = True;
  XSendEvent(display, window, False, 0, &event);
  XSync(display, False);
}

// Three ways of losing a grab are tried, each on a newly captured pointer.
TEST_F(EventTest, ABrokenGrabIsReportedOnceAndOnlyWhileTheWindowHoldsOne) {
  // Grab changes while the window holds no grab are none of its business.
  SendCrossing(display, id, LeaveNotify, NotifyGrab);
  Event event;
  EXPECT_FALSE(WaitFor(event, [](const Event& e) { return e.type == Event::Type::CaptureLost; }));

  const struct {
    const char* what;
    std::function<void()> send;
  } breaks[] = {
      {"another client's grab", [&] { SendCrossing(display, id, LeaveNotify, NotifyGrab); }},
      {"the grab ended by the server",
       [&] { SendCrossing(display, id, EnterNotify, NotifyUngrab); }},
      {"the window unmapped", [&] { XUnmapWindow(display, id); }},
  };
  for (const auto& b : breaks) {
    SCOPED_TRACE(b.what);
    // X refuses a pointer grab on a window that is not viewable, so it is shown and its map events
    // are handled before the capture. This also keeps the cases independent of their order, as one
    // of them unmaps the window.
    window->Show();
    SyncAndDrain(*window);
    window->CapturePointer(true);
    // A crossing in normal mode has nothing to do with grabs, so it must add nothing to the count.
    SendCrossing(display, id, LeaveNotify, NotifyNormal);  // the pointer merely moving out
    b.send();
    // Broken a second time while the grab is already lost: the count must stay at 1, not reach 2.
    b.send();
    XSync(display, False);
    // Every event is read until 50 ms pass without one, so a late second report would still be
    // counted.
    int lost = 0;
    while (platform->WaitEvent(event, 50)) lost += event.type == Event::Type::CaptureLost;
    EXPECT_EQ(lost, 1);
    window->CapturePointer(false);
  }
}

TEST_F(EventTest, PaintsOnTheirWayToAWindowAnotherClientDestroysAreNoErrorsOfTheProgram) {
  // Another client destroys the window and holds the server, so that what the program paints
  // before it has read of the destruction reaches the server only afterwards, and fails there.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const int errorsBefore = ProtocolErrorCount();
  XDestroyWindow(other, id);
  XGrabServer(other);
  XSync(other, False);
  const Rect area{0, 0, 20, 20};
  window->BeginPaint(area).FillRect(area, colors::SkyBlue);
  window->EndPaint();
  Next(Event::Type::Destroyed);
  XUngrabServer(other);
  XCloseDisplay(other);
  XSync(display, False);
  EXPECT_EQ(ProtocolErrorCount(), errorsBefore);

  // What the program sends the window from now on is its own fault, and reported.
  XMapWindow(display, id);
  XSync(display, False);
  EXPECT_EQ(ProtocolErrorCount(), errorsBefore + 1);
}

}  // namespace
}  // namespace ui::x11::testing
