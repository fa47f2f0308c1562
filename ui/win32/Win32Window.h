// A top-level window with a back buffer bitmap that follows its client size; its window
// procedure queues the class library's events on the desktop and answers screen readers through
// its bridge.
#pragma once

#include <memory>
#include <vector>

#include "ui/Platform.h"
#include "ui/win32/Desktop.h"
#include "ui/win32/Win32Canvas.h"
#include "ui/win32/WindowsHeaders.h"
#include "ui/win32/uia/AccessibleBridge.h"

namespace ui::win32 {

// The styles of a window: a fixed one has a single border, the system menu and the minimize
// box; one that can be resized adds the sizing border and the maximize box.
DWORD StyleFor(const WindowSpec& request);

class Win32Window : public NativeWindow {
 public:
  // Throws ui::PlatformError when the window cannot be created.
  Win32Window(std::shared_ptr<Desktop> desktop, const WindowSpec& request);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void Show() override;
  bool Visible() const override;
  Win32Canvas& BeginPaint(const Rect& area) override;
  void EndPaint() override;
  void Flush() override;
  void SetCursor(PointerShape shape) override;
  void CapturePointer(bool capture) override;
  int PixelsPerInch() const override;
  void ResizeClient(int width, int height) override;
  void WaitUntilOnScreen() override;
  bool FocusCuesVisible() const override { return focusCues_; }
  void ShowFocusCues() override;
  bool AccessibleListening() const override;
  void PublishAccessible(const AccessibleUpdate& update) override;

  HWND Handle() const { return window_; }
  const std::shared_ptr<AccessibleBridge>& Bridge() const { return bridge_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void FreeBuffer();
  // Makes the back buffer as large as the client area, keeping what it holds.
  void FollowClientSize(int width, int height);
  // Takes the rectangle Windows suggests for the new density and tells the form.
  void DensityChanged(int pixelsPerInch, const RECT& suggested);
  void Exposed();
  void CopyToScreen(HDC screen, const Rect& area);
  void ApplyCursor();
  void Queue(Event::Type type);
  // Follows the system's WM_UPDATEUISTATE for the focus rectangles.
  void UpdateFocusCues(WPARAM wParam);
  void SetIcons(const std::vector<IconImage>& icons);

  std::shared_ptr<Desktop> desktop_;
  Rect client_;
  HWND window_ = nullptr;
  HDC bufferDc_ = nullptr;
  HBITMAP buffer_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  std::unique_ptr<Win32Canvas> canvas_;
  Rect paintArea_;
  PointerShape cursor_ = PointerShape::Arrow;
  bool captured_ = false;  // the window holds the mouse capture it asked for
  bool shown_ = false;
  bool minimized_ = false;  // as the last WM_SIZE told
  bool focusCues_ = false;  // focus rectangles show: the system's UI state
  std::shared_ptr<AccessibleBridge> bridge_;
  HICON smallIcon_ = nullptr;
  HICON largeIcon_ = nullptr;
};

}  // namespace ui::win32
