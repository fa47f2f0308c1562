// The modal error box, driven by a helper thread with its own connection: it finds the box,
// reads its properties, sends input to the main window (dropped) and an exposure (kept for
// later), and dismisses the box in one of the ways a user can.

#include <chrono>
#include <thread>

#include "ui/errorbox/ErrorBoxLayout.h"
#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

enum class Dismissal { Enter, Space, Escape, CloseRequest, ClickOnOk };

struct BoxSeen {
  bool found = false;
  std::string title;
  std::vector<long> windowType;
  Atom dialogType = None;
  bool fixedSize = false;
  Rect client;
};

// The top-level window transient for owner, or None while there is none yet.
Window FindBox(Display* display, Window owner) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  Window box = None;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && box == None; ++i) {
      Window transientFor = None;
      if (XGetTransientForHint(display, children[i], &transientFor) && transientFor == owner) {
        box = children[i];
      }
    }
    XFree(children);
  }
  return box;
}

class ErrorBoxTest : public X11Test, public ::testing::WithParamInterface<Dismissal> {};

const Rect kKeptExposure{3, 4, 50, 20};

void DriveBox(Window owner, Point okCentre, Dismissal dismissal, BoxSeen& seen) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  Window box = None;
  for (int tries = 0; tries < 1000 && box == None; ++tries) {
    box = FindBox(display, owner);
    if (box == None) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (box != None) {
    seen.found = true;
    seen.title = StringProperty(display, box, "_NET_WM_NAME");
    seen.windowType = LongsProperty(display, box, "_NET_WM_WINDOW_TYPE");
    seen.dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(display, box, &hints, &supplied);
    seen.fixedSize = (hints.flags & PMinSize) && (hints.flags & PMaxSize) &&
                     hints.min_width == hints.max_width && hints.min_height == hints.max_height;
    seen.client = {0, 0, hints.min_width, hints.min_height};

    // A key that does not dismiss the box, then input and an exposure for the main window.
    SendKey(display, box, XK_Tab, true, 0);
    SendKey(display, box, XK_Tab, false, 0);
    SendButton(display, owner, Button1, true, {5, 5});
    SendKey(display, owner, XK_Down, true, 0);
    SendKey(display, owner, XK_Down, false, 0);
    SendExpose(display, owner, kKeptExposure);
    switch (dismissal) {
      case Dismissal::Enter:
        SendKey(display, box, XK_Return, true, 0);
        break;
      case Dismissal::Space:
        SendKey(display, box, XK_space, true, 0);
        break;
      case Dismissal::Escape:
        SendKey(display, box, XK_Escape, true, 0);
        break;
      case Dismissal::CloseRequest:
        SendCloseRequest(display, box);
        break;
      case Dismissal::ClickOnOk:
        SendButton(display, box, Button1, true, okCentre);
        SendButton(display, box, Button1, false, okCentre);
        break;
    }
  }
  XCloseDisplay(display);
}

TEST_P(ErrorBoxTest, DismissedAndOtherWindowsKeepOnlyTheirExposures) {
  auto owner = ShowWindow(SampleRequest());
  const std::string caption = "Sample error";
  const std::string text = "The value is out of range.";
  auto font = platform->OpenFont(errorbox::ErrorBoxFont());
  const errorbox::ErrorBoxLayout layout = errorbox::LayOutErrorBox(*font, text);
  const Point okCentre{layout.button.left + layout.button.width / 2,
                       layout.button.top + layout.button.height / 2};

  BoxSeen seen;
  std::thread driver(DriveBox, XWindowOf(*owner), okCentre, GetParam(), std::ref(seen));
  platform->ShowErrorBox(caption, text);
  driver.join();

  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.title, caption);
  EXPECT_EQ(seen.windowType, std::vector<long>{static_cast<long>(seen.dialogType)});
  EXPECT_TRUE(seen.fixedSize);
  EXPECT_EQ(seen.client, layout.client);

  // The kept exposure comes, and around it only exposures (the box uncovering the owner), never
  // the input sent to the owner while the box was up.
  Event event;
  bool keptExposureSeen = false;
  while (platform->WaitEvent(event, keptExposureSeen ? 0 : 5000)) {
    EXPECT_EQ(event.type, Event::Type::AreaExposed);
    EXPECT_EQ(event.window, owner.get());
    keptExposureSeen = keptExposureSeen || event.area == kKeptExposure;
  }
  EXPECT_TRUE(keptExposureSeen);
}

std::string DismissalName(const ::testing::TestParamInfo<Dismissal>& info) {
  const char* names[] = {"Enter", "Space", "Escape", "CloseRequest", "ClickOnOk"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(AllWays, ErrorBoxTest,
                         ::testing::Values(Dismissal::Enter, Dismissal::Space, Dismissal::Escape,
                                           Dismissal::CloseRequest, Dismissal::ClickOnOk),
                         DismissalName);

}  // namespace
}  // namespace ui::x11::testing
