// Canvas on a memory DC: one clip region (the paint area narrowed by ClipTo), solid fills with
// the DC brush, transparent text, and the system's inverting focus rectangle. Fonts are selected
// only while text is drawn, so that a font can be deleted whenever its owner lets go of it.
#include "ui/win32/Win32Canvas.h"

#include "ui/Exception.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32Font.h"

namespace ui::win32 {
namespace {

COLORREF ColorRefOf(Color color) {
  return RGB(color.r, color.g, color.b);
}

RECT RectOf(const Rect& r) {
  return {r.left, r.top, r.Right(), r.Bottom()};
}

}  // namespace

Win32Canvas::Win32Canvas(HDC target) : dc_(target), region_(CreateRectRgn(0, 0, 0, 0)) {
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

Win32Canvas::~Win32Canvas() {
  SelectClipRgn(dc_, nullptr);
  DeleteObject(region_);
}

void Win32Canvas::Begin(const Rect& area) {
  area_ = area;
  SetClip(area_);
}

void Win32Canvas::ClipTo(const Rect& r) {
  SetClip(area_.Intersect(r));
}

void Win32Canvas::ResetClip() {
  SetClip(area_);
}

void Win32Canvas::SetClip(const Rect& r) {
  clip_ = r;
  // An empty region clips everything away, which is right for an empty clip.
  if (r.Empty()) {
    SetRectRgn(region_, 0, 0, 0, 0);
  } else {
    SetRectRgn(region_, r.left, r.top, r.Right(), r.Bottom());
  }
  SelectClipRgn(dc_, region_);  // the DC keeps a copy
}

void Win32Canvas::FillRect(const Rect& r, Color color) {
  if (r.Empty()) return;
  SetDCBrushColor(dc_, ColorRefOf(color));
  const RECT rect = RectOf(r);
  ::FillRect(dc_, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Win32Canvas::DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) {
  const auto* win32Font = dynamic_cast<const Win32Font*>(&font);
  if (!win32Font) throw Exception("the font was not opened by the Win32 backend");
  const std::wstring text = WideFromUtf8(utf8);
  const HGDIOBJ previous = SelectObject(dc_, win32Font->Handle());
  SetTextColor(dc_, ColorRefOf(color));
  ExtTextOutW(dc_, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  SelectObject(dc_, previous);
}

void Win32Canvas::DrawFocusRect(const Rect& r) {
  if (r.Empty()) return;
  const RECT rect = RectOf(r);
  ::DrawFocusRect(dc_, &rect);
}

}  // namespace ui::win32
