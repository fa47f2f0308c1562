/*
 * Draws numbered 4 by 4 grids of numbers into a window of its own with plain Xlib and Xft calls.
 * The constructor opens the connection and prepares the window, GC, font and colours in one state
 * object, which Draw then reuses for every frame. Draw flushes after each frame and waits for the
 * server once at the end. The destructor frees the resources while the connection is still open
 * and closes it last.
 */
#include "testing/x11/BareFrames.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <stdexcept>
#include <string>

namespace ui::x11::testing {

// Kept out of the header so that code including it sees no X types or macros.
struct BareFrames::State {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XftDraw* draw = nullptr;
  XftFont* font = nullptr;
  XftColor black{};
  // Raw pixel values in 0xRRGGBB form, used without asking the server for colours; they fit a
  // visual with that channel layout.
  unsigned long white = 0, silver = 0, skyBlue = 0;
};

BareFrames::BareFrames(const std::string& displayName) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (s.display == nullptr) throw std::runtime_error("cannot open the display");
  const int screen = DefaultScreen(s.display);
  // Xft would keep the closed font until the display closes and free it then, which leaves
  // stale Render state behind for the next connection at the same address; freed at once, it
  // leaves none (as in the backend's Connection).
  FcPattern* defaults = FcPatternCreate();
  XftDefaultSubstitute(s.display, screen, defaults);
  // Adding to a pattern appends to the values already there, and the first one would still win, so
  // the old value is removed before 0 is added.
  FcPatternDel(defaults, XFT_MAX_UNREF_FONTS);
  FcPatternAddInteger(defaults, XFT_MAX_UNREF_FONTS, 0);
  // Xft keeps the pattern as the display's defaults from here on, so it is not destroyed here.
  XftDefaultSet(s.display, defaults);
  s.window = XCreateSimpleWindow(s.display, RootWindow(s.display, screen), 200, 112, 158, 193, 0, 0,
                                 0xFFFBF0);
  XMapWindow(s.display, s.window);
  s.gc = XCreateGC(s.display, s.window, 0, nullptr);
  Visual* visual = DefaultVisual(s.display, screen);
  const Colormap colormap = DefaultColormap(s.display, screen);
  s.draw = XftDrawCreate(s.display, s.window, visual, colormap);
  s.font = XftFontOpen(s.display, screen, XFT_FAMILY, XftTypeString, "IPAPGothic", XFT_PIXEL_SIZE,
                       XftTypeDouble, 12.0, XFT_ANTIALIAS, XftTypeBool, False, nullptr);
  XftColorAllocName(s.display, visual, colormap, "black", &s.black);
  s.white = 0xFFFFFF;
  s.silver = 0xC0C0C0;
  s.skyBlue = 0xA6CAF0;
  // Waits until the server has handled the setup, so that its cost does not fall into the first
  // Draw.
  XSync(s.display, False);
}

BareFrames::~BareFrames() {
  State& s = *state_;
  XftColorFree(s.display, DefaultVisual(s.display, DefaultScreen(s.display)),
               DefaultColormap(s.display, DefaultScreen(s.display)), &s.black);
  XftFontClose(s.display, s.font);
  XftDrawDestroy(s.draw);
  XFreeGC(s.display, s.gc);
  XDestroyWindow(s.display, s.window);
  XCloseDisplay(s.display);
}

void BareFrames::Draw(const std::vector<std::array<std::int32_t, 16>>& squares) {
  State& s = *state_;
  // The grid has 4 columns of 25 pixels and 4 rows of 17, which gives the 100 by 68 area filled
  // below.
  const int gridLeft = 29, gridTop = 53;
  for (std::size_t n = 0; n < squares.size(); ++n) {
    XSetForeground(s.display, s.gc, s.white);
    XFillRectangle(s.display, s.window, s.gc, gridLeft, gridTop, 100, 68);
    XSetForeground(s.display, s.gc, s.silver);
    for (int k = 1; k <= 4; ++k) {
      // Each line takes the last pixel of its column or row: for k = 1 the vertical one is at x =
      // 29 + 25 - 1 = 53, for k = 4 at 128, the last pixel of the white area.
      XFillRectangle(s.display, s.window, s.gc, gridLeft + 25 * k - 1, gridTop, 1, 68);
      XFillRectangle(s.display, s.window, s.gc, gridLeft, gridTop + 17 * k - 1, 100, 1);
    }
    for (int cell = 0; cell < 16; ++cell) {
      const std::string text = std::to_string(squares[n][cell]);
      // Cells run row by row: cell 6 is column 2, row 1, so its text starts at x = 29 + 50 + 2 =
      // 81 and its top is at y = 53 + 17 + 2 = 72. Xft places text by its baseline, hence the
      // added ascent.
      XftDrawStringUtf8(s.draw, &s.black, s.font, gridLeft + 25 * (cell % 4) + 2,
                        gridTop + 17 * (cell / 4) + 2 + s.font->ascent,
                        reinterpret_cast<const FcChar8*>(text.data()),
                        static_cast<int>(text.size()));
    }
    const std::string index = "N= " + std::to_string(n + 1);
    XSetForeground(s.display, s.gc, s.skyBlue);
    // Painting the background again wipes the previous frame's number before the new one is drawn.
    XFillRectangle(s.display, s.window, s.gc, 24, 37, 40, 12);
    XftDrawStringUtf8(s.draw, &s.black, s.font, 24, 37 + s.font->ascent,
                      reinterpret_cast<const FcChar8*>(index.data()),
                      static_cast<int>(index.size()));
    // Sends this frame's requests without waiting for the server; without it Xlib would gather
    // several frames in its buffer.
    XFlush(s.display);
  }
  XSync(s.display, False);
}

}  // namespace ui::x11::testing
