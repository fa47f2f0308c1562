// Canvas on a back buffer pixmap. Both graphics contexts and the Xft draw share one clip
// rectangle: the paint area, narrowed by ClipTo.
#include "ui/x11/X11Canvas.h"

#include <algorithm>

#include "ui/x11/X11Font.h"

namespace ui::x11 {
namespace {

// Widens 8-bit channels to Render's 16 bits: 257 is 65535 / 255, so 255 becomes 65535 and 128
// becomes 32896. Alpha is fully opaque.
XRenderColor RenderColorOf(Color color) {
  return {static_cast<unsigned short>(color.r * 257), static_cast<unsigned short>(color.g * 257),
          static_cast<unsigned short>(color.b * 257), 0xffff};
}

// A checkerboard: inverting through it gives the dotted line of a focus rectangle.
Pixmap CreateCheckerStipple(Display* display, Drawable drawable) {
  // The least significant bit is the leftmost pixel, so row 0 sets x = 0 and row 1 sets x = 1: the
  // pixels where x + y is even.
  char bits[] = {0x01, 0x02};
  return XCreateBitmapFromData(display, drawable, bits, 2, 2);
}

}  // namespace

X11Canvas::X11Canvas(const Connection& connection, Pixmap target)
    : connection_(connection), textThroughMask_(connection.visual->c_class != TrueColor) {
  Display* display = connection.display;
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = XCreateGC(display, target, GCGraphicsExposures, &values);

  Pixmap stipple = CreateCheckerStipple(display, target);
  // GXinvert flips the destination's bits and ignores the foreground, so drawing the same shape
  // again restores the pixels. The stipple origin is fixed at the buffer's corner, which keeps the
  // dots in the same places for each drawing.
  values.function = GXinvert;
  values.fill_style = FillStippled;
  values.stipple = stipple;
  values.ts_x_origin = 0;
  values.ts_y_origin = 0;
  invertGc_ = XCreateGC(display, target,
                        GCGraphicsExposures | GCFunction | GCFillStyle | GCStipple |
                            GCTileStipXOrigin | GCTileStipYOrigin,
                        &values);
  XFreePixmap(display, stipple);  // the GC keeps its own reference

  draw_ = XftDrawCreate(display, target, connection.visual, connection.colormap);
}

// The mask's Xft draw goes before the pixmap it draws on. The target pixmap is not freed here and
// stays the caller's to free. The connection must still be open, since each release goes through
// its display.
X11Canvas::~X11Canvas() {
  if (maskDraw_ != nullptr) XftDrawDestroy(maskDraw_);
  if (maskGc_ != nullptr) XFreeGC(connection_.display, maskGc_);
  if (stippleGc_ != nullptr) XFreeGC(connection_.display, stippleGc_);
  if (mask_ != None) XFreePixmap(connection_.display, mask_);
  for (auto& entry : colors_)
    XftColorFree(connection_.display, connection_.visual, connection_.colormap, &entry.second);
  XftDrawDestroy(draw_);
  XFreeGC(connection_.display, invertGc_);
  XFreeGC(connection_.display, gc_);
}

// Records the area without a request to the server; the clip is sent by the next drawing call that
// needs it.
void X11Canvas::Begin(const Rect& area) {
  area_ = area;
  clip_ = area_;
}

// The drawing calls take their target from draw_, so changing it redirects rectangles as well as
// text. The graphics contexts are not tied to one pixmap and keep their clips, provided the new
// target has the same depth and screen. The text clip is marked unknown so that it is sent again.
void X11Canvas::Retarget(Pixmap target) {
  XftDrawChange(draw_, target);
  textClip_ = {};
}

// Intersects with the paint area and not with the current clip, so a second call replaces the
// first instead of nesting in it.
void X11Canvas::ClipTo(const Rect& r) {
  clip_ = area_.Intersect(r);
}

void X11Canvas::ResetClip() {
  clip_ = area_;
}

namespace {

XRectangle XRectangleOf(const Rect& r) {
  return {static_cast<short>(r.left), static_cast<short>(r.top),
          static_cast<unsigned short>(r.width), static_cast<unsigned short>(r.height)};
}

}  // namespace

// An empty rectangle list clips everything away, which is right for an empty clip.
void X11Canvas::ApplyClip(AppliedClip& applied, GC gc) {
  // The record matches the server only as long as this context's clip is set nowhere else. A
  // record not yet known forces the first request.
  if (applied.known && applied.rect == clip_) return;
  XRectangle rect = XRectangleOf(clip_);
  XSetClipRectangles(connection_.display, gc, 0, 0, &rect, clip_.Empty() ? 0 : 1, Unsorted);
  applied = {true, clip_};
}

// The Xft draw keeps a clip of its own, apart from those of the graphics contexts, hence a
// separate record that Retarget can reset.
void X11Canvas::ApplyTextClip() {
  if (textClip_.known && textClip_.rect == clip_) return;
  XRectangle rect = XRectangleOf(clip_);
  XftDrawSetClipRectangles(draw_, 0, 0, &rect, clip_.Empty() ? 0 : 1);
  textClip_ = {true, clip_};
}

// The reference points into a vector, so it holds only until another new colour is added. Use it
// at once, as the callers here do, and do not keep it across a second lookup.
const XftColor& X11Canvas::XftColorOf(Color color) {
  for (const auto& entry : colors_)
    if (entry.first == color) return entry.second;
  XftColor xftColor{};
  const XRenderColor render = RenderColorOf(color);
  XftColorAllocValue(connection_.display, connection_.visual, connection_.colormap, &render,
                     &xftColor);
  colors_.emplace_back(color, xftColor);
  return colors_.back().second;
}

void X11Canvas::FillRect(const Rect& r, Color color) {
  if (r.Empty()) return;
  ApplyClip(gcClip_, gc_);
  XSetForeground(connection_.display, gc_, XftColorOf(color).pixel);
  XFillRectangle(connection_.display, XftDrawDrawable(draw_), gc_, r.left, r.top, r.width,
                 r.height);
}

// y is the top of the line, while Xft wants the baseline: y = 10 with an ascent of 12 draws at 22.
void X11Canvas::DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) {
  // Every font on this platform comes from its OpenFont.
  const auto& x11Font = static_cast<const X11Font&>(font);
  if (textThroughMask_) {
    DrawTextThroughMask(x11Font, x, y, utf8, color);
    return;
  }
  ApplyTextClip();
  DrawGlyphs(draw_, XftColorOf(color), x11Font, x, y + x11Font.Ascent(), utf8);
}

void X11Canvas::DrawGlyphs(XftDraw* draw, const XftColor& color, const X11Font& font, int x,
                           int baseline, std::string_view utf8) {
  // Plain ASCII goes out as one string in the main font. Other text is laid out into glyphs first,
  // where each entry names its own font and position, so one call can mix fonts.
  if (font.PlainAscii(utf8)) {
    XftDrawStringUtf8(draw, &color, font.Handle(), x, baseline,
                      reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()));
    return;
  }
  glyphs_.clear();
  font.Layout(utf8, x, baseline, &glyphs_);
  XftDrawGlyphFontSpec(draw, &color, glyphs_.data(), static_cast<int>(glyphs_.size()));
}

void X11Canvas::DrawTextThroughMask(const X11Font& font, int x, int y, std::string_view utf8,
                                    Color color) {
  // The line box with room around it for glyphs that reach beyond their advance or the line.
  const int lineHeight = font.LineHeight();
  // With a line height of 16, text 50 wide at (20, 10) gets a box at (4, 2) of 82 by 32: 16 spare
  // pixels on each side, 8 above and 8 below. Cutting it to the clip keeps the mask small and the
  // fill inside the clip.
  const Rect box = Rect{x - lineHeight, y - lineHeight / 2, font.TextWidth(utf8) + 2 * lineHeight,
                        2 * lineHeight}
                       .Intersect(clip_);
  if (box.Empty()) return;
  EnsureMask(box.width, box.height);
  Display* display = connection_.display;
  // The mask may be larger than the box and hold ink from earlier text. Clearing the box's part is
  // enough, because the final fill covers no more than the box.
  XFillRectangle(display, mask_, maskGc_, 0, 0, box.width, box.height);
  XftColor ink{};
  ink.pixel = 1;
  ink.color.alpha = 0xffff;
  // Shifts the text from buffer to mask coordinates, so the box's corner falls on the mask's (0,
  // 0). The stipple origin set next undoes the shift.
  DrawGlyphs(maskDraw_, ink, font, x - box.left, y + font.Ascent() - box.top, utf8);
  // The stipple paints the colour where the mask has ink and leaves the rest; the box lies
  // inside the clip already, so the stipple's context needs no clip of its own.
  XSetTSOrigin(display, stippleGc_, box.left, box.top);
  XSetForeground(display, stippleGc_, XftColorOf(color).pixel);
  XFillRectangle(display, XftDrawDrawable(draw_), stippleGc_, box.left, box.top, box.width,
                 box.height);
}

// The mask only grows, each side by itself: one of 100 by 20 asked for 60 by 30 becomes 100 by 30.
// It is never smaller than the box, so the stipple does not repeat within it. A new pixmap's
// contents are undefined, so the caller must clear it before drawing.
void X11Canvas::EnsureMask(int width, int height) {
  if (width <= maskWidth_ && height <= maskHeight_) return;
  Display* display = connection_.display;
  if (maskDraw_ != nullptr) XftDrawDestroy(maskDraw_);
  if (mask_ != None) XFreePixmap(display, mask_);
  maskWidth_ = std::max(width, maskWidth_);
  maskHeight_ = std::max(height, maskHeight_);
  mask_ = XCreatePixmap(display, XftDrawDrawable(draw_), maskWidth_, maskHeight_, 1);
  XGCValues values{};
  values.graphics_exposures = False;
  if (maskGc_ == nullptr) {
    values.foreground = 0;
    // Made once and kept for later masks, since a context fits any pixmap of the same depth and
    // screen, here one bit.
    maskGc_ = XCreateGC(display, mask_, GCForeground | GCGraphicsExposures, &values);
  }
  if (stippleGc_ == nullptr) {
    values.fill_style = FillStippled;
    values.stipple = mask_;
    stippleGc_ = XCreateGC(display, XftDrawDrawable(draw_),
                           GCGraphicsExposures | GCFillStyle | GCStipple, &values);
  } else {
    // The context still refers to the old mask, so it has to be given the new one.
    XSetStipple(display, stippleGc_, mask_);
  }
  maskDraw_ = XftDrawCreateBitmap(display, mask_);
}

void X11Canvas::DrawFocusRect(const Rect& r) {
  if (r.Empty()) return;
  ApplyClip(invertClip_, invertGc_);
  Display* display = connection_.display;
  const Drawable target = XftDrawDrawable(draw_);
  // Four strips that do not overlap, so no pixel is inverted twice.
  XFillRectangle(display, target, invertGc_, r.left, r.top, r.width, 1);
  // The height checks keep the strips apart on thin rectangles. A height of 1 draws the top row
  // alone and 2 adds the bottom row. A 10 by 5 rectangle gets two rows of 10 and two sides of 3.
  if (r.height > 1) XFillRectangle(display, target, invertGc_, r.left, r.Bottom() - 1, r.width, 1);
  if (r.height > 2) {
    XFillRectangle(display, target, invertGc_, r.left, r.top + 1, 1, r.height - 2);
    if (r.width > 1) {
      XFillRectangle(display, target, invertGc_, r.Right() - 1, r.top + 1, 1, r.height - 2);
    }
  }
}

}  // namespace ui::x11
