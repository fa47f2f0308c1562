// Draws into a window's back buffer, a memory DC, with GDI.
#pragma once

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

class Win32Canvas : public Canvas {
 public:
  explicit Win32Canvas(HDC target);
  ~Win32Canvas() override;
  Win32Canvas(const Win32Canvas&) = delete;
  Win32Canvas& operator=(const Win32Canvas&) = delete;

  // Sets the paint rectangle that every call is clipped to until the next Begin.
  void Begin(const Rect& area);

  void ClipTo(const Rect& r) override;
  void ResetClip() override;
  Rect Clip() const override { return clip_; }
  void FillRect(const Rect& r, Color color) override;
  void DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) override;
  void DrawFocusRect(const Rect& r) override;

 private:
  void SetClip(const Rect& r);

  HDC dc_;
  HRGN region_;  // the clip, reused for every change
  Rect area_;
  Rect clip_;
};

}  // namespace ui::win32
