// Draws into a window's back buffer: core Xlib for rectangles and inversion, Xft for text.
#pragma once

#include <X11/Xft/Xft.h>

#include <utility>
#include <vector>

#include "ui/Platform.h"
#include "ui/x11/Connection.h"

namespace ui::x11 {

class X11Canvas : public Canvas {
 public:
  X11Canvas(const Connection& connection, Pixmap target);
  ~X11Canvas() override;
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;

  // Sets the paint rectangle that every call is clipped to until the next Begin.
  void Begin(const Rect& area);
  // Draws into target from now on: the back buffer was made anew for another size.
  void Retarget(Pixmap target);

  void ClipTo(const Rect& r) override;
  void ResetClip() override;
  Rect Clip() const override { return clip_; }
  void FillRect(const Rect& r, Color color) override;
  void DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) override;
  void DrawFocusRect(const Rect& r) override;

 private:
  // A clip as one of the three drawing paths last told the server, so that each is told again
  // only when it changes: a frame repainted at the same place sends no clip requests at all.
  struct AppliedClip {
    bool known = false;
    Rect rect;
  };
  void ApplyClip(AppliedClip& applied, GC gc);
  void ApplyTextClip();
  // The colour as Xft and the server know it, allocated once per colour and kept.
  const XftColor& XftColorOf(Color color);
  // Draws the glyphs of utf8 on draw, with the baseline at baseline.
  void DrawGlyphs(XftDraw* draw, const XftColor& color, const class X11Font& font, int x,
                  int baseline, std::string_view utf8);
  // Text on a visual other than TrueColor: the glyphs go into a one-bit mask, which stipples the
  // colour's pixel into the buffer with core requests, as every visual and colormap understands.
  void DrawTextThroughMask(const class X11Font& font, int x, int y, std::string_view utf8,
                           Color color);
  void EnsureMask(int width, int height);

  const Connection& connection_;
  GC gc_;
  GC invertGc_;
  XftDraw* draw_;
  Rect area_;
  Rect clip_;
  AppliedClip gcClip_, invertClip_, textClip_;
  std::vector<std::pair<Color, XftColor>> colors_;
  std::vector<XftGlyphFontSpec> glyphs_;  // kept to spare an allocation per text
  // Render draws straight into the buffer only where pixels are colour values (TrueColor);
  // elsewhere it would read and write colormap indices as if they were colours.
  const bool textThroughMask_;
  Pixmap mask_ = None;
  int maskWidth_ = 0, maskHeight_ = 0;
  GC maskGc_ = nullptr;     // clears the mask
  GC stippleGc_ = nullptr;  // fills the buffer through the mask
  XftDraw* maskDraw_ = nullptr;
};

}  // namespace ui::x11
