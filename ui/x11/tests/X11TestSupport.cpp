// Implements the helpers the X11 backend tests share.
#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

// Long enough for a loaded machine; the tests never depend on how fast events come.
constexpr int kQuietMs = 5000;

}  // namespace

// A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use platform without
// checking it.
void X11Test::SetUp() {
  ASSERT_NO_THROW(platform = OpenX11Platform()) << "the X11 tests need an X server in DISPLAY";
}

// The events of showing are already dropped on return, so a test that waits afterwards sees only
// what it caused itself. The visibility check is an EXPECT because ASSERT needs a function that
// returns void.
std::unique_ptr<NativeWindow> X11Test::ShowWindow(const WindowSpec& request) {
  auto window = platform->CreateWindow(request);
  window->Show();
  SyncAndDrain(*window);
  EXPECT_TRUE(window->Visible());
  return window;
}

void X11Test::SyncAndDrain(NativeWindow& window) {
  // Without a window manager the server maps at once, so the sync brings the map notification.
  XSync(XDisplayOf(window), False);
  // XSync was told False, so it left the queued events in place, and the platform gets to process
  // each one here before it is dropped.
  Event event;
  while (platform->WaitEvent(event, 0)) {
  }
}

// The time limit starts again with each event, so it bounds the silence, not the total wait.
// Events that accept refuses are lost to later calls; on success, event holds the accepted one.
bool X11Test::WaitFor(Event& event, const std::function<bool(const Event&)>& accept) {
  while (platform->WaitEvent(event, kQuietMs)) {
    if (accept(event)) return true;
  }
  return false;
}

WindowSpec SampleRequest() {
  // Left and top differ, as do width and height, so a mix-up shows in the tests. PaintingTest
  // probes pixels as far as x = 120 and y = 80, which must stay inside the 220 by 120 client area.
  return {"Sample window", "SampleApp", {40, 30, 220, 120}, true, {}, {}};
}

// The state is sent just as given: a keysym that needs Shift does not add it, so the caller passes
// the modifiers.
void SendKey(Display* display, Window window, unsigned long keysym, bool press, unsigned state) {
  XEvent event{};
  event.xkey.type = press ? KeyPress : KeyRelease;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.keycode = XKeysymToKeycode(display, keysym);
  event.xkey.state = state;
  event.xkey.same_screen = True;
  // With an empty event mask the server delivers to the client that created the window, whatever
  // events it selected. The sync after it makes sure the server has handled the request before the
  // caller goes on.
  XSendEvent(display, window, False, 0, &event);
  XSync(display, False);
}

// The point is relative to the window; the root coordinates and the modifier state are not filled
// in.
void SendButton(Display* display, Window window, unsigned button, bool press, Point at) {
  XEvent event{};
  event.xbutton.type = press ? ButtonPress : ButtonRelease;
  event.xbutton.display = display;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.button = button;
  event.xbutton.x = at.x;
  event.xbutton.y = at.y;
  event.xbutton.same_screen = True;
  XSendEvent(display, window, False, 0, &event);
  XSync(display, False);
}

// Only the notification is sent: the pixels on the screen stay as they were.
void SendExpose(Display* display, Window window, const Rect& area) {
  XEvent event{};
  event.xexpose.type = Expose;
  event.xexpose.display = display;
  event.xexpose.window = window;
  event.xexpose.x = area.left;
  event.xexpose.y = area.top;
  event.xexpose.width = area.width;
  event.xexpose.height = area.height;
  XSendEvent(display, window, False, 0, &event);
  XSync(display, False);
}

std::vector<long> LongsProperty(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  // Reads at most 64 items from the start and leaves the property in place, so a longer one comes
  // back cut.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      data) {
    if (format == 32) {
      // Xlib stores format-32 items as C longs even where a long has 64 bits, so stepping through
      // them as 32-bit integers would misread them.
      const long* items = reinterpret_cast<const long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

std::string StringProperty(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string value;
  // The length counts 4-byte units, so up to 4096 bytes are read.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      data) {
    // Taking count bytes keeps any null characters inside the value.
    if (format == 8) value.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return value;
}

// The pixels are copied once, here. Paints made later do not show in this object, so a test
// creates a new one after each paint.
ScreenPixels::ScreenPixels(Display* display, Window window, const Rect& area)
    : image_(XGetImage(display, window, area.left, area.top, area.width, area.height, AllPlanes,
                       ZPixmap)),
      area_(area) {}

ScreenPixels::~ScreenPixels() {
  if (image_) XDestroyImage(image_);
}

Color ScreenPixels::At(int x, int y) const {
  // Without an image every pixel is a default Color.
  if (!image_) return {};
  const unsigned long pixel = XGetPixel(image_, x - area_.left, y - area_.top);
  // Shifts mask and pixel together until the mask's lowest bit is at bit 0. For pixel 0x102030 and
  // mask 0x00ff00, 0x2000 becomes 0x20. Testing mask first keeps a zero mask from looping forever.
  auto channel = [pixel](unsigned long mask) {
    unsigned long value = pixel & mask;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      value >>= 1;
    }
    return static_cast<std::uint8_t>(value);
  };
  return {channel(image_->red_mask), channel(image_->green_mask), channel(image_->blue_mask)};
}

}  // namespace ui::x11::testing
